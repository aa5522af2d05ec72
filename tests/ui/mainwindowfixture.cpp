/*
 * Sets up and drives a real main window in front of CSimNetwork's simulated players. Start has to
 * come first, because every other member that touches the window dereferences m_pWindow. The wait
 * members poll with QTest::qWaitFor for at most WAIT_MS and report a timeout as false rather than
 * failing the test themselves. Waiting is shortened by running the window's wait function and
 * search at REFRESH_SPEEDUP.
 */
#include "mainwindowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include "aplistdlg.h"
#include "busyrunner.h"
#include "templatebuilder.h"

CMainWindowFixture::CMainWindowFixture() = default;

// This undoes Start in reverse order: the window goes before the players it was talking to are
// stopped.
CMainWindowFixture::~CMainWindowFixture()
{
    m_pWindow.reset();
    m_network.Stop();
}

CSimPlayerConfig CMainWindowFixture::Player(const QString &address, const QString &model,
                                            const QString &name)
{
    CSimPlayerConfig player = CSimPlayerConfig::ForAddress(address);
    player.m_strModel = model;
    player.m_strName = name;
    // The name serves both as the configured name and as the device name the player reports, so
    // the device list shows it and Line(name) can find it.
    player.m_state.m_strDeviceName = name;
    return player;
}

QList<CSimPlayerConfig> CMainWindowFixture::DemoPlayers()
{
    return {
        Player(QStringLiteral("127.0.0.2"), QStringLiteral("KS-210"),
               QStringLiteral("Living Room")),
        Player(QStringLiteral("127.0.0.3"), QStringLiteral("KS-210"), QStringLiteral("Kitchen")),
        Player(QStringLiteral("127.0.0.5"), QStringLiteral("KS-100"), QStringLiteral("Hall")),
        Player(QStringLiteral("127.0.0.6"), QStringLiteral("KS-200"), QStringLiteral("Porch")),
        Player(QStringLiteral("127.0.0.7"), QStringLiteral("KS-300"), QStringLiteral("Studio"))};
}

bool CMainWindowFixture::Start(const QList<CSimPlayerConfig> &players, QString *error)
{
    // An empty list starts no players but still opens the window; error is only written by the
    // network's Start.
    if (!players.isEmpty() && !m_network.Start(players, error))
        return false;
    m_pWindow = std::make_unique<CHalvorinSetup101Dlg>();
    // With adapters set, the checker sees only the fake records, which the test may change later
    // through the shared pointer.
    if (m_pAdapters) {
        // No host name either: only the given adapters can be swept.
        m_pWindow->Manager().SetNetworkChecker(
            CNetworkChecker(std::make_unique<CFakeAdapterSource>(m_pAdapters),
                            [] { return QList<QHostAddress>(); }));
    }
    m_pWindow->Manager().SetWaitFunction([](int milliseconds) {
        // Each wait the window asks for is divided by the speedup: a 1000 ms wait sleeps 100 ms,
        // with integer division rounding down.
        QThread::msleep(static_cast<unsigned long>(milliseconds / REFRESH_SPEEDUP));
    });
    m_pWindow->SetSearchSpeedup(REFRESH_SPEEDUP);
    if (m_pScreen) {
        // Placed, or it would open on the screen under the mouse pointer.
        m_pWindow->setScreen(m_pScreen);
        m_pWindow->move(m_pScreen->availableGeometry().topLeft());
    }
    m_pWindow->show();
    return true;
}

bool CMainWindowFixture::WaitForDevices(int count) const
{
    QListWidget *list = DeviceList();
    // Exactly count lines are required, so a list that has overshot also fails.
    if (!QTest::qWaitFor([list, count] { return list->count() == count; }, WAIT_MS))
        return false;
    // Each player's announcement was posted before its line could show.
    QCoreApplication::sendPostedEvents(m_pWindow.get());
    // Settling first means a search started by a late announcement has finished before the
    // overview's reads are awaited.
    return Settle() && WaitForOverviewReads();
}

bool CMainWindowFixture::Settle() const
{
    const CHalvorinSetup101Dlg *window = m_pWindow.get();
    return QTest::qWaitFor(
        [window] {
            // All three must hold together: no busy operation, no held messages, and no search
            // running.
            return !CBusyRunner::IsBusy() && !window->HasHeldMessages() && !window->IsSearching();
        },
        WAIT_MS);
}

bool CMainWindowFixture::WaitForOverviewReads() const
{
    const COverviewModel &model = m_pWindow->OverviewModel();
    return QTest::qWaitFor([&model] { return model.ReadsPending() == 0; }, WAIT_MS);
}

QListWidget *CMainWindowFixture::DeviceList() const
{
    return CTemplateBuilder::Control<QListWidget>(m_pWindow.get(),
                                                  CHalvorinSetup101Dlg::IDC_DEVICE_LIST);
}

QComboBox *CMainWindowFixture::AdapterList() const
{
    return CTemplateBuilder::Control<QComboBox>(m_pWindow.get(),
                                                CHalvorinSetup101Dlg::IDC_ADAPTER_LIST);
}

int CMainWindowFixture::Line(const QString &name) const
{
    const QList<QListWidgetItem *> items = DeviceList()->findItems(name, Qt::MatchExactly);
    // An exact, case-sensitive match is used; if two lines share the name, the first is returned.
    return items.isEmpty() ? -1 : DeviceList()->row(items.first());
}

void CMainWindowFixture::ClickLine(int line)
{
    QListWidget *list = DeviceList();
    const QRect rect = list->visualItemRect(list->item(line));
    // The click lands on the item's centre in viewport coordinates, as a real click would, instead
    // of setting the selection directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

bool CMainWindowFixture::SelectAndWaitForPage(const QString &name, bool devicePage)
{
    const int line = Line(name);
    if (line < 0)
        return false;
    ClickLine(line);
    // devicePage picks the device page; otherwise the web page is expected.
    QWidget *page = devicePage ? static_cast<QWidget *>(&m_pWindow->MainView())
                               : static_cast<QWidget *>(&m_pWindow->WebView());
    return QTest::qWaitFor([page] { return page->isVisible(); }, WAIT_MS);
}

namespace {

// Short beside every wait of a test, long enough for a restart to be seen.
constexpr int RESTART_AWAY_MS = 100;
constexpr int RESTART_SEARCH_DELAY_MS = 300;

} // namespace

void CMainWindowFixture::ShortenRestarts()
{
    // Needs Start first, because the delay is set on the window.
    m_network.SetUnreachableTime(RESTART_AWAY_MS);
    m_pWindow->SetDelayedRefreshMs(RESTART_SEARCH_DELAY_MS);
}

void CMainWindowFixture::ClickPageButton(int id)
{
    CTemplateBuilder::Control<QAbstractButton>(&m_pWindow->MainView(), id)->click();
}

bool CMainWindowFixture::WaitForNewSearch(int count)
{
    const QWidget *page = &m_pWindow->MainView();
    // The old page must hide first, so that a search still showing the earlier list is not taken
    // as the new one.
    return QTest::qWaitFor([page] { return !page->isVisible(); }, WAIT_MS) && WaitForDevices(count);
}

void CMainWindowFixture::ClickAccessPoint(QDialog *list, const QString &essid)
{
    auto *view = CTemplateBuilder::Control<QTreeWidget>(list, CAPListDlg::IDC_AP_LIST);
    const QList<QTreeWidgetItem *> rows = view->findItems(essid, Qt::MatchExactly);
    if (rows.isEmpty()) {
        // Ending the dialog keeps a modal list from blocking the test when the network is not
        // shown.
        list->done(0);
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(rows.first()).center());
}
