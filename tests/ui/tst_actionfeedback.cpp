#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "aplistdlg.h"
#include "apsettingdlg.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "setupdlg.h"
#include "statusline.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// What the window says once an action on one player has succeeded, walked
// through the device page and its dialogs as a person would: a sentence in
// the status line naming the player, and the network where there is one,
// with no box to click away.
class TestActionFeedback : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void successIsSaidInTheStatusLine_data();
    void successIsSaidInTheStatusLine();

private:
    void Perform(int action);

    std::unique_ptr<CMainWindowFixture> m_pFixture;
};

namespace {

// Reuses the fixture's timeout so waits here and inside the fixture share one bound.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// Key for the simulated player's received requests; the same address appears in every expected
// status line.
const QString KITCHEN = QStringLiteral("127.0.0.3");
// Only the first two demo players are started; WaitForDevices and WaitForNewSearch both wait for
// this many.
constexpr int PLAYERS = 2;

// Data rows store these as int and Perform switches on them.
enum EAction
{
    RENAME,
    RENAME_THEN_WIFI_OFF,
    WIFI_OFF,
    CONNECT_LISTED,
    CONNECT_OTHER_OPEN,
    REMOVE_SAVED,
    REMOVE_CONNECTED,
    LAN_STORED,
    WIFI_STORED_AND_REBOOTED,
    REBOOT
};

template <typename T> T *Child(const QWidget *parent, int id)
{
    return CTemplateBuilder::Control<T>(parent, id);
}

// Quality is fixed at "50" and the connected flag is left at CSimAccessPoint's default, so only
// ESSID, key and saved vary per call.
CSimAccessPoint AccessPoint(const QString &essid, const QString &key, bool saved)
{
    CSimAccessPoint accessPoint;
    accessPoint.m_strEssid = essid;
    accessPoint.m_strEncryptionKey = key;
    accessPoint.m_strQuality = QStringLiteral("50");
    accessPoint.m_saved = saved;
    return accessPoint;
}

} // namespace

void TestActionFeedback::init()
{
    // players[1] is the player selected as Kitchen below; both appended networks go to it, and
    // "Cafe" is saved so REMOVE_SAVED has a row to remove.
    QList<CSimPlayerConfig> players = CMainWindowFixture::DemoPlayers().mid(0, PLAYERS);
    // Kitchen knows a network it is not connected to and sees an open one.
    players[1].m_state.m_accessPoints.append(
        AccessPoint(QStringLiteral("Cafe"), QStringLiteral("WPA"), true));
    players[1].m_state.m_accessPoints.append(
        AccessPoint(QStringLiteral("Square"), QStringLiteral("OPEN"), false));
    // A fresh fixture per data row, reset in cleanup, so one row's rename or restart never leaks
    // into the next.
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QString error;
    // Start fills error on failure, and the message becomes the failure text.
    QVERIFY2(m_pFixture->Start(players, &error), qPrintable(error));
    m_pFixture->ShortenRestarts();
    QVERIFY(m_pFixture->WaitForDevices(PLAYERS));
    // Perform looks up controls on MainView, so Kitchen's page must be showing before any row
    // runs.
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
}

void TestActionFeedback::cleanup()
{
    m_pFixture.reset();
}

void TestActionFeedback::Perform(int action)
{
    QWidget *page = &m_pFixture->Window().MainView();
    // Handlers run in the order Expect was called, one per modal dialog; Pending counts the ones
    // never used and is checked at the end.
    CModalWatcher watcher;
    // Queued before the page button is clicked because the list and setting dialogs are modal: the
    // click does not return until the handlers have closed them.
    const auto connectListed = [&watcher](const QString &essid, const QString &password) {
        watcher.Expect(
            [essid](QDialog *list) { CMainWindowFixture::ClickAccessPoint(list, essid); });
        watcher.Expect([password](QDialog *setting) {
            Child<QLineEdit>(setting, CAPSettingDlg::IDC_PASSWORD)->setText(password);
            Child<QPushButton>(setting, CAPSettingDlg::IDC_CONNECT)->click();
        });
    };
    // The confirmation question after Remove is a message box, answered by the test's
    // CMessageBoxRecorder (yes is true for both removal rows), not by the watcher.
    const auto remove = [&watcher](const QString &essid) {
        watcher.Expect(
            [essid](QDialog *list) { CMainWindowFixture::ClickAccessPoint(list, essid); });
        watcher.Expect([](QDialog *setting) {
            Child<QPushButton>(setting, CAPSettingDlg::IDC_REMOVE)->click();
        });
    };
    // Accepts the set-up dialog unchanged with OK, so what is stored is whatever the dialog was
    // opened with.
    const auto storeSetup = [&watcher] {
        watcher.Expect(
            [](QDialog *setup) { Child<QPushButton>(setup, CModalDialog::IDOK)->click(); });
    };
    // The rename and Wi-Fi off cases return before the Pending check because they queue no
    // handlers.
    switch (action) {
    case RENAME:
    case RENAME_THEN_WIFI_OFF:
        Child<QLineEdit>(page, CSetupMainView::IDC_NEW_NAME)->setText(QStringLiteral("Den"));
        m_pFixture->ClickPageButton(CSetupMainView::IDC_APPLY);
        // A second action after the rename, so the expected line must name the player by its new
        // name, "Den".
        if (action == RENAME_THEN_WIFI_OFF)
            m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_OFF);
        return;
    case WIFI_OFF:
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_OFF);
        return;
    case CONNECT_LISTED:
        connectListed(QStringLiteral("Neighbour"), QStringLiteral("pw"));
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
        break;
    case CONNECT_OTHER_OPEN:
        watcher.Expect(
            [](QDialog *list) { Child<QPushButton>(list, CAPListDlg::IDC_OTHER_AP)->click(); });
        watcher.Expect([](QDialog *setting) {
            Child<QLineEdit>(setting, CAPSettingDlg::IDC_ESSID)->setText(QStringLiteral("Guest"));
            Child<QPushButton>(setting, CAPSettingDlg::IDC_CONNECT)->click();
        });
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
        break;
    case REMOVE_SAVED:
        remove(QStringLiteral("Cafe"));
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
        break;
    case REMOVE_CONNECTED:
        remove(QStringLiteral("Kestavon Home"));
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
        break;
    case LAN_STORED:
        storeSetup();
        m_pFixture->ClickPageButton(CSetupMainView::IDC_LAN_SETUP);
        break;
    case WIFI_STORED_AND_REBOOTED:
        storeSetup();
        m_pFixture->ClickPageButton(CSetupMainView::IDC_WIFI_SETUP);
        break;
    case REBOOT:
        m_pFixture->ClickPageButton(CSetupMainView::IDC_REBOOT);
        break;
    default:
        // QFAIL only returns from Perform; the test function checks currentTestFailed afterwards.
        QFAIL("no such action");
    }
    // A non-zero count means a dialog the action was expected to open never appeared.
    QCOMPARE(watcher.Pending(), 0);
}

void TestActionFeedback::successIsSaidInTheStatusLine_data()
{
    QTest::addColumn<int>("action");
    // Every message box in the row gets this answer; removals and reboots need Yes, the others
    // never ask a question that matters.
    QTest::addColumn<bool>("yes"); // the answer to every question
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("operation"); // the player's last request
    QTest::addColumn<bool>("restarts");

    // Name and address as the status line quotes them, shared by every row whose player keeps its
    // name.
    const QString kitchen = QStringLiteral("'Kitchen' (127.0.0.3)");
    QTest::newRow("rename") << int(RENAME) << false
                            << kitchen + QStringLiteral(" is now called 'Den'.")
                            << QStringLiteral("setDeviceName") << false;
    QTest::newRow("Wi-Fi off, named as its line reads after a rename")
        << int(RENAME_THEN_WIFI_OFF) << false
        << QStringLiteral("'Den' (127.0.0.3) switched its Wi-Fi off.")
        << QStringLiteral("setWifiOnOff") << false;
    QTest::newRow("Wi-Fi off") << int(WIFI_OFF) << false
                               << kitchen + QStringLiteral(" switched its Wi-Fi off.")
                               << QStringLiteral("setWifiOnOff") << false;
    QTest::newRow("connect from the list")
        << int(CONNECT_LISTED) << false
        << kitchen + QStringLiteral(" connected to the Wi-Fi network 'Neighbour'.")
        << QStringLiteral("connectAp") << false;
    QTest::newRow("connect to another, open network")
        << int(CONNECT_OTHER_OPEN) << false
        << kitchen + QStringLiteral(" connected to the Wi-Fi network 'Guest'.")
        << QStringLiteral("connectAp") << false;
    QTest::newRow("remove a saved network")
        << int(REMOVE_SAVED) << true
        << kitchen + QStringLiteral(" no longer keeps the Wi-Fi network 'Cafe'.")
        << QStringLiteral("deleteProfile") << false;
    // Removing the connected network sends resetRender rather than deleteProfile and leaves the
    // player restarting, so restarts is true.
    QTest::newRow("remove the connected network")
        << int(REMOVE_CONNECTED) << true
        << kitchen + QStringLiteral(" forgot the Wi-Fi network 'Kestavon Home' and is restarting.")
        << QStringLiteral("resetRender") << true;
    QTest::newRow("LAN set-up stored without a reboot")
        << int(LAN_STORED) << false
        << kitchen + QStringLiteral(" stored its new LAN set-up; it takes effect at the next "
                                    "restart.")
        << QStringLiteral("setLanSetup") << false;
    QTest::newRow("Wi-Fi set-up stored and rebooted")
        << int(WIFI_STORED_AND_REBOOTED) << true
        << kitchen + QStringLiteral(" stored its new Wi-Fi set-up and is restarting with it.")
        << QStringLiteral("rebootDevice") << true;
    // A plain reboot shares rebootDevice with the Wi-Fi set-up row, and only the status line tells
    // them apart.
    QTest::newRow("reboot") << int(REBOOT) << true << kitchen + QStringLiteral(" is restarting.")
                            << QStringLiteral("rebootDevice") << true;
}

void TestActionFeedback::successIsSaidInTheStatusLine()
{
    QFETCH(int, action);
    QFETCH(bool, yes);
    QFETCH(QString, line);
    QFETCH(QString, operation);
    QFETCH(bool, restarts);
    // Installed before Perform so every box the action raises is answered immediately and
    // recorded.
    CMessageBoxRecorder boxes(yes ? QMessageBox::Yes : QMessageBox::No);
    // Requests already received before the action; the search below starts after these, so
    // requests from init cannot satisfy it.
    const qsizetype before = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    Perform(action);
    // A failed QVERIFY or QFAIL inside Perform leaves this function running, so it must stop here.
    if (QTest::currentTestFailed())
        return;

    // Said before any new search replaces it.
    CStatusLine &status = m_pFixture->Window().StatusLine();
    QCOMPARE(status.Text(), line);
    QVERIFY(!status.IsBusy());
    // Questions only: nothing to click away.
    for (const CMessageBox::SRequest &request : boxes.Requests())
        QVERIFY2(request.m_buttons != CMessageBox::EButtons::Ok, qPrintable(request.m_strText));
    // Sent without waiting for an answer: the player may still be reading it.
    // The overview may read the player again after the action.
    const auto sent = [this, before, &operation] {
        const auto requests = m_pFixture->Network().ReceivedRequests(KITCHEN).mid(before);
        return std::any_of(requests.begin(), requests.end(), [&operation](const QByteArray &r) {
            // Matched as a substring of the raw request; for RENAME the bytes must contain
            // operation="setDeviceName".
            return r.contains("operation=\"" + operation.toLatin1() + '"');
        });
    };
    // Polled until WAIT_MS, since the request may still be on its way when the status line already
    // shows success.
    QTRY_VERIFY_WITH_TIMEOUT(sent(), WAIT_MS);
    // Restarting actions make the window search again for all PLAYERS devices; otherwise the
    // device page must still be visible.
    if (restarts)
        QVERIFY(m_pFixture->WaitForNewSearch(PLAYERS));
    else
        QVERIFY(m_pFixture->Window().MainView().isVisible());
}

KESTAVON_UI_TEST_MAIN(TestActionFeedback)
#include "tst_actionfeedback.moc"
