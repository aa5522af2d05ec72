/*
 * Each test builds its own CMainWindowFixture and starts it with a list of simulated players, or
 * with none. It then drives the main window through widget clicks, key clicks, posted messages and
 * synthetic window-system events. It checks the widgets, the manager's state and what the
 * simulated network recorded. CMessageBoxRecorder captures the message boxes the window raises so
 * they can be compared as text. CBusyRunner::Run stands for a long operation during which the
 * window must hold its posted messages. Start must succeed before anything else, and
 * WaitForDevices must fill the list before a player can be chosen.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QSet>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include "aboutdlg.h"
#include "artwork.h"
#include "busyrunner.h"
#include "devicediscover.h"
#include "fileuploader.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "postedmessage.h"
#include "overviewpage.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The main window in front of simulated players: start-up, searching,
// choosing adapters and players, and the keys it must ignore.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each private slot is a test case that QTest runs in declaration order; a slot ending in
    // _data supplies the rows for the slot of the same name without that suffix.
    void startUpFillsTheAdapterAndDeviceLists();
    void classTwoPlayerShowsTheDevicePageWithItsValues();
    void otherClassesShowTheWebViewAtTheirAddress_data();
    void otherClassesShowTheWebViewAtTheirAddress();
    void samePlayerAgainDoesNothingUntilTheListIsRefilled();
    void enterOnAButtonDoesNothingAndEscapeGoesBackToTheOverview();
    void failedRefreshSaysSo();
    void heldAnnouncementPortIsNamedAtOnce();
    void adapterChangeClearsAndSearchesAgain();
    void adapterWithTwoAddressesOffersEach();
    void refreshReadsTheAdaptersAgain();
    void messagesDuringAnOperationAreHandledAfterItInOrder();
    void delayedRefreshWaitsThenSearchesAgain();
    void clickDuringTheDelayedRefreshSelectsNothing();
    void failedSelectionShowsEachTextOnALine();
    void linesOfTheSameNameDifferInTheirTooltips();
    void quittingDuringAFirmwareDownloadAsksFirst();
    void aboutBoxFromF1AndFromTheWindowMenu();
    void artworkIsDrawnForTheScreensPixelRatio_data();
    void artworkIsDrawnForTheScreensPixelRatio();
    void logoIsPaintedInItsFrame();
};

namespace {

// What a tooltip shows: markup is drawn, plain text is shown as it is.
QString ShownText(const QString &tip)
{
    // Renders the tip the way a tooltip would: Qt::mightBeRichText picks HTML or plain text, and
    // toPlainText drops the markup, so a tip holding "<b>KS-100</b>" compares as "KS-100".
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    return shown.toPlainText();
}

// Taken from the fixture so every QTRY timeout here uses the same limit as the fixture's constant.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// The number of players CMainWindowFixture::DemoPlayers() must give; the start-up test checks five
// names against it.
constexpr int DEMO_PLAYERS = 5;

// Copies each line's text in display order, so comparing QStringLists checks order as well as
// content; an empty list gives an empty QStringList.
QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int line = 0; line < list->count(); ++line)
        lines.append(list->item(line)->text());
    return lines;
}

// The same for a combo box, used here for the adapter list.
QStringList Lines(const QComboBox *list)
{
    QStringList lines;
    for (int line = 0; line < list->count(); ++line)
        lines.append(list->itemText(line));
    return lines;
}

// The players answer on 127.0.0.0/24; 127.0.5.0/24 and 127.0.7.0/24 are
// networks where nobody does.
const QString kPlayersNet = QStringLiteral("127.0.0.1");
// Given to fake adapters so the sweep targets a network where no simulated player answers.
const QString kEmptyNet = QStringLiteral("127.0.5.1");
const QString kOtherEmptyNet = QStringLiteral("127.0.7.1");

QString AddressLine(const QString &adapter, const QString &address)
{
    return adapter + QStringLiteral(" \u2014 ") + address + QStringLiteral("/24");
}

// Reads the text of the label that CTemplateBuilder::Control finds on the page under control id
// id.
QString LabelText(QWidget *page, int id)
{
    return CTemplateBuilder::Control<QLabel>(page, id)->text();
}

// Closes the next modal window that opens, remembering its caption.
void CloseNextModal(QObject *context, QString *caption)
{
    // A zero-delay single shot runs once the event loop turns again, which is inside the modal's
    // own loop once one is open. If no modal window is up yet, it re-arms itself and polls on each
    // pass until one appears. The timer is tied to context, so it stops if context goes away.
    QTimer::singleShot(0, context, [context, caption] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // No modal yet: try again on the next pass instead of giving up.
            CloseNextModal(context, caption);
            return;
        }
        *caption = modal->windowTitle();
        // Closing ends the modal's loop, so the key click or trigger that opened it can return.
        modal->close();
    });
}

} // namespace

void TestMainWindow::startUpFillsTheAdapterAndDeviceLists()
{
    CMainWindowFixture fixture;
    QString error;
    // Start returns false and puts the reason in error; qPrintable turns that reason into the
    // failure message.
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));

    // The adapter list is filled before the window shows, first line chosen.
    QComboBox *adapters = fixture.AdapterList();
    // The combo holds exactly one line per adapter description the manager reports, and its
    // current line is the manager's chosen adapter.
    QVERIFY(adapters->count() > 0);
    QCOMPARE(adapters->count(), fixture.Window().Manager().GetAdapterDescriptions().size());
    QCOMPARE(adapters->currentIndex(), 0);
    QCOMPARE(adapters->currentText(), fixture.Window().Manager().GetAdapterDescription());
    // Neither the device page nor the web view shows before a player is chosen.
    QVERIFY(!fixture.Window().MainView().isVisible());
    QVERIFY(!fixture.Window().WebView().isVisible());

    // The first search follows on its own and finds every player.
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // The lines are compared as sets first, so the names are checked whatever their order; the
    // loop below then ties each line to the manager's list.
    const QStringList lines = Lines(fixture.DeviceList());
    QCOMPARE(
        QSet<QString>(lines.begin(), lines.end()),
        (QSet<QString>{QStringLiteral("Living Room"), QStringLiteral("Kitchen"),
                       QStringLiteral("Hall"), QStringLiteral("Porch"), QStringLiteral("Studio")}));
    // Line i is the manager's player i.
    const QList<CDeviceSummary> devices = fixture.Window().Manager().GetDevices();
    for (int line = 0; line < DEMO_PLAYERS; ++line)
        QCOMPARE(lines[line], devices[line].name);
}

void TestMainWindow::classTwoPlayerShowsTheDevicePageWithItsValues()
{
    QList<CSimPlayerConfig> players = CMainWindowFixture::DemoPlayers();
    players[1].m_state.m_strFirmVersion = QStringLiteral("3.1.4");
    players[1].m_state.m_strSerialNumber = QStringLiteral("SN-KITCHEN");
    players[1].m_state.m_strWifiIp = QStringLiteral("127.0.0.33");
    // With Wi-Fi off, the checkbox checked below must be ticked.
    players[1].m_state.m_wifiOn = false;
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(players, &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));

    // The second argument picks the page to wait for: true waits for the device page and false for
    // the web view, as every call in this file uses it.
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    QWidget *page = &fixture.Window().MainView();
    // The state is read back from the simulated network, so values the test did not set, such as
    // the LAN addresses, are compared with what the player holds.
    const CSimPlayerState state = fixture.Network().State(QStringLiteral("127.0.0.3"));
    QVERIFY(!fixture.Window().WebView().isVisible());
    // Labels 1013 to 1019, in order, must show the name, LAN address, Wi-Fi address, LAN MAC,
    // Wi-Fi MAC, firmware and serial number.
    QCOMPARE(LabelText(page, 1013), QStringLiteral("Kitchen"));
    QCOMPARE(LabelText(page, 1014), state.m_strLanIp);
    QCOMPARE(LabelText(page, 1015), QStringLiteral("127.0.0.33"));
    QCOMPARE(LabelText(page, 1016), state.m_strLanMac);
    QCOMPARE(LabelText(page, 1017), state.m_strWifiMac);
    QCOMPARE(LabelText(page, 1018), QStringLiteral("3.1.4"));
    QCOMPARE(LabelText(page, 1019), QStringLiteral("SN-KITCHEN"));
    // Ticked means off.
    QVERIFY(CTemplateBuilder::Control<QCheckBox>(page, 1007)->isChecked());
    // Guards the MAC comparison above, since two empty strings would also have compared equal.
    QVERIFY(!state.m_strLanMac.isEmpty());

    // Another class-2 player with Wi-Fi on replaces the values.
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Living Room"), true));
    // QTRY because the labels may change after the selection returns; it gives up after WAIT_MS.
    QTRY_COMPARE_WITH_TIMEOUT(LabelText(page, 1013), QStringLiteral("Living Room"), WAIT_MS);
    QVERIFY(!CTemplateBuilder::Control<QCheckBox>(page, 1007)->isChecked());
    QCOMPARE(LabelText(page, 1014), QStringLiteral("127.0.0.2"));
}

void TestMainWindow::otherClassesShowTheWebViewAtTheirAddress_data()
{
    // Hall, Porch and Studio are the demo players of classes 0, 1 and 3, at these addresses; QTest
    // runs the test once per row.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("class 0") << QStringLiteral("Hall") << QStringLiteral("127.0.0.5");
    QTest::newRow("class 1") << QStringLiteral("Porch") << QStringLiteral("127.0.0.6");
    QTest::newRow("class 3") << QStringLiteral("Studio") << QStringLiteral("127.0.0.7");
}

void TestMainWindow::otherClassesShowTheWebViewAtTheirAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // Nothing of the browser exists until it is needed.
    QVERIFY(!fixture.Window().WebView().Explorer().View());

    // false: wait for the web view, not the device page.
    QVERIFY(fixture.SelectAndWaitForPage(name, false));
    QVERIFY(!fixture.Window().MainView().isVisible());
    QCOMPARE(fixture.Window().WebView().CurrentAddress(), address);
    QCOMPARE(fixture.Window().WebView().Explorer().LocationUrl(),
             QUrl(QStringLiteral("http://") + address));
    QVERIFY(fixture.Window().WebView().Explorer().View());
    // Such players are not asked anything over the command port.
    QVERIFY(fixture.Network().ReceivedRequests(address).isEmpty());
}

void TestMainWindow::samePlayerAgainDoesNothingUntilTheListIsRefilled()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // Kitchen's address in the simulated network, whose received requests are counted.
    const QString kitchen = QStringLiteral("127.0.0.3");
    // The overview's reads came before any selection.
    const qsizetype beforeFirst = fixture.Network().ReceivedRequests(kitchen).size();

    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    const qsizetype afterFirst = fixture.Network().ReceivedRequests(kitchen).size();
    // The requests one selection sends are measured, not hard-coded, so the later checks count in
    // whole selections.
    const qsizetype perSelection = afterFirst - beforeFirst;
    QVERIFY(perSelection > 0);

    // The selection runs to its end inside the click, so what it would have
    // sent has arrived when the click returns.
    fixture.DeviceList()->clearSelection();
    fixture.ClickLine(fixture.Line(QStringLiteral("Kitchen")));
    // An equal count shows that choosing the same player again sent nothing.
    QCOMPARE(fixture.Network().ReceivedRequests(kitchen).size(), afterFirst);

    // An announcement refills the list: the same line is a new choice again.
    CPostedMessage::Post(&fixture.Window(), WM_DEVICE_LIST_CHANGED);
    // Both the list's selection and the manager's chosen address must clear before the next click,
    // or that click would again be a repeat.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.DeviceList()->selectedItems().isEmpty(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Window().Manager().GetSelectedDeviceIp().isEmpty(), WAIT_MS);
    fixture.ClickLine(fixture.Line(QStringLiteral("Kitchen")));
    // Exactly one more selection's worth of requests reached Kitchen.
    QCOMPARE(fixture.Network().ReceivedRequests(kitchen).size(), afterFirst + perSelection);
}

void TestMainWindow::enterOnAButtonDoesNothingAndEscapeGoesBackToTheOverview()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    const QString kitchen = QStringLiteral("127.0.0.3");
    // Request count after the selection; the final check proves the keys below caused no new
    // reads.
    const qsizetype requests = fixture.Network().ReceivedRequests(kitchen).size();

    // On the Refresh button, Enter would search again and hide the page.
    auto *refresh = CTemplateBuilder::Control<QPushButton>(&fixture.Window(), 1002);
    refresh->setFocus();
    // Return and Enter are distinct keys, so both are tried.
    QTest::keyClick(refresh, Qt::Key_Return);
    QTest::keyClick(refresh, Qt::Key_Enter);
    // Delivers whatever the keys may have queued before the page is checked.
    QCoreApplication::processEvents();
    QVERIFY(fixture.Window().MainView().isVisible());
    QCOMPARE(fixture.DeviceList()->selectedItems().first()->text(), QStringLiteral("Kitchen"));

    // Escape would close the window; it goes back to the overview instead,
    // from the list and from the window alike.
    QTest::keyClick(fixture.DeviceList(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(fixture.Window().isVisible());
    QVERIFY(!fixture.Window().MainView().isVisible());
    QVERIFY(fixture.Window().Overview().isVisible());
    // Going back to the overview also drops the list's selection.
    QVERIFY(fixture.DeviceList()->selectedItems().isEmpty());
    // The second Escape goes to the window itself and must not close it either.
    QTest::keyClick(&fixture.Window(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(fixture.Window().isVisible());
    QVERIFY(fixture.Window().Overview().isVisible());
    // The list keeps its players and Kitchen gets no further requests, so Escape started no search
    // and no read.
    QCOMPARE(fixture.DeviceList()->count(), DEMO_PLAYERS);
    QCOMPARE(fixture.Network().ReceivedRequests(kitchen).size(), requests);
}

void TestMainWindow::failedRefreshSaysSo()
{
    CMainWindowFixture fixture;
    QString error;
    // Without players the search finds nothing, which the window reports as a failed discovery.
    QVERIFY(fixture.Start({}, &error));
    CMessageBoxRecorder boxes;
    CTemplateBuilder::Control<QPushButton>(&fixture.Window(), 1002)->click();
    // The search waits without holding the window.
    QVERIFY(fixture.Window().IsSearching());
    // Searching while CBusyRunner is not busy: the search waits in the background instead of
    // inside an operation, so the box only comes later.
    QVERIFY(!CBusyRunner::IsBusy());
    QVERIFY(boxes.Texts().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("failed device discovery")},
                              WAIT_MS);
    // The recorder keeps the icon, buttons and caption the box was asked for: a warning with a
    // single OK button, captioned tst_mainwindow.
    QCOMPARE(boxes.Requests().first().m_icon, QMessageBox::Warning);
    QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::Ok);
    QCOMPARE(boxes.Requests().first().m_strCaption, QStringLiteral("tst_mainwindow"));
    QCOMPARE(fixture.DeviceList()->count(), 0);
}

// Another program on the port players answer to: the window says so, with
// the port and the program, before any search waits; once the port is free,
// Refresh searches again.
void TestMainWindow::heldAnnouncementPortIsNamedAtOnce()
{
    // The holder listens on the announce port on every IPv4 address. NoProxy keeps Qt from routing
    // the listen through an application proxy.
    QTcpServer holder;
    holder.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(holder.listen(QHostAddress::AnyIPv4, CDeviceDiscover::ANNOUNCE_PORT));
    CMessageBoxRecorder boxes;
    CMainWindowFixture fixture;
    QString error;
    QVERIFY(fixture.Start({}, &error));
    // The expected text names the port, the holding program and its pid, which here is this test
    // process itself.
    const QString held =
        QStringLiteral("No player can be found: TCP port 10014, to which players answer a "
                       "search, is held by tst_mainwindow (pid %1).\nClose it, then press "
                       "Refresh.")
            .arg(QCoreApplication::applicationPid());

    // The first search, due a moment after the window shows.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{held}, WAIT_MS);
    auto *refresh = CTemplateBuilder::Control<QPushButton>(&fixture.Window(), 1002);
    // While the port is held, Refresh reports at once: the second text is there when click
    // returns, and no search is left running.
    refresh->click();
    QCOMPARE(boxes.Texts(), (QStringList{held, held}));
    QVERIFY(!fixture.Window().IsSearching());

    // Once the port is free, Refresh starts a real search, which finds no players and ends in the
    // usual failure box.
    holder.close();
    refresh->click();
    QVERIFY(fixture.Window().IsSearching());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts().last(), QStringLiteral("failed device discovery"),
                              WAIT_MS);
    // After that search the manager is left listening for announcements.
    QVERIFY(fixture.Window().Manager().IsDiscoveryListening());
}

void TestMainWindow::adapterChangeClearsAndSearchesAgain()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    QComboBox *adapters = fixture.AdapterList();
    const QString loopback = adapters->currentText();

    // Choosing the adapter already chosen changes nothing.
    emit adapters->activated(adapters->currentIndex());
    QCOMPARE(fixture.DeviceList()->count(), DEMO_PLAYERS);
    QVERIFY(fixture.Window().MainView().isVisible());

    // An adapter with no players behind it: the list empties and stays empty.
    adapters->addItem(QStringLiteral("Adapter without players"));
    adapters->setFocus();
    // End makes the last line current, as a user choosing it from the keyboard would.
    QTest::keyClick(adapters, Qt::Key_End);
    QCOMPARE(fixture.Window().Manager().GetAdapterDescription(),
             QStringLiteral("Adapter without players"));
    // The change is handled inside the key click: the list is already empty and both pages hidden
    // when it returns.
    QCOMPARE(fixture.DeviceList()->count(), 0);
    QVERIFY(!fixture.Window().MainView().isVisible());
    QVERIFY(!fixture.Window().WebView().isVisible());

    // Back to the first adapter: its players are found again.
    QTest::keyClick(adapters, Qt::Key_Home);
    QCOMPARE(fixture.Window().Manager().GetAdapterDescription(), loopback);
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
}

void TestMainWindow::adapterWithTwoAddressesOffersEach()
{
    const QString lab0 = QStringLiteral("lab0");
    CMainWindowFixture fixture;
    // Set before Start, so the adapter list built at start-up comes from these records.
    fixture.SetAdapters(std::make_shared<CFakeAdapterSource::Records>(
        CFakeAdapterSource::Records{CFakeAdapterSource::Adapter(lab0, {kPlayersNet, kEmptyNet})}));
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    CSetupManager &manager = fixture.Window().Manager();

    // One line per address. The adapter's last address, which stood for the
    // adapter alone, is chosen at first.
    QComboBox *adapters = fixture.AdapterList();
    QCOMPARE(Lines(adapters),
             (QStringList{AddressLine(lab0, kPlayersNet), AddressLine(lab0, kEmptyNet)}));
    // Index 1 is kEmptyNet, the last address, so no player answers until the first line is chosen.
    QCOMPARE(adapters->currentIndex(), 1);
    QCOMPARE(manager.GetLocalIp(), kEmptyNet);

    // The chosen line's address is the one swept.
    adapters->setFocus();
    QTest::keyClick(adapters, Qt::Key_Home);
    QCOMPARE(manager.GetAdapterDescription(), AddressLine(lab0, kPlayersNet));
    // The discoverer sweeps the network of the chosen line's address.
    QCOMPARE(manager.GetDiscover()->SweepAddress(), kPlayersNet);
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));

    QTest::keyClick(adapters, Qt::Key_End);
    QCOMPARE(manager.GetDiscover()->SweepAddress(), kEmptyNet);
    // Settle must succeed before the count is read, so the empty list is checked only once the
    // window has settled.
    QVERIFY(fixture.Settle());
    QCOMPARE(fixture.DeviceList()->count(), 0);
}

void TestMainWindow::refreshReadsTheAdaptersAgain()
{
    const QString lab0 = QStringLiteral("lab0");
    const QString lab1 = QStringLiteral("lab1");
    // A shared pointer, so the test can replace the records after start and the next Refresh reads
    // the new ones.
    auto adapters = std::make_shared<CFakeAdapterSource::Records>(
        CFakeAdapterSource::Records{CFakeAdapterSource::Adapter(lab0, {kEmptyNet})});
    CMainWindowFixture fixture;
    fixture.SetAdapters(adapters);
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    CSetupManager &manager = fixture.Window().Manager();
    QComboBox *list = fixture.AdapterList();
    // A single address gives a bare adapter-name line with no address shown.
    QCOMPARE(Lines(list), QStringList{lab0});
    auto *refresh = CTemplateBuilder::Control<QPushButton>(&fixture.Window(), 1002);

    // The chosen adapter's address changed and another adapter came.
    *adapters = {CFakeAdapterSource::Adapter(lab0, {kPlayersNet}),
                 CFakeAdapterSource::Adapter(lab1, {kOtherEmptyNet})};
    // Created here so any box either refresh raises makes the last check fail.
    CMessageBoxRecorder boxes;
    refresh->click();
    // lab0 stays chosen by name though its address changed, and the manager now uses the new
    // address.
    QCOMPARE(Lines(list), (QStringList{lab0, lab1}));
    QCOMPARE(list->currentText(), lab0);
    QCOMPARE(manager.GetLocalIp(), kPlayersNet);
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));

    // The chosen adapter took a second address: its plain line is gone, and
    // the address that stands for the adapter is chosen.
    *adapters = {CFakeAdapterSource::Adapter(lab0, {kEmptyNet, kPlayersNet}),
                 CFakeAdapterSource::Adapter(lab1, {kOtherEmptyNet})};
    refresh->click();
    // Two address lines for lab0 and a bare line for lab1; index 1 is kPlayersNet, lab0's last
    // address, so the players are found again.
    QCOMPARE(Lines(list),
             (QStringList{AddressLine(lab0, kEmptyNet), AddressLine(lab0, kPlayersNet), lab1}));
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(manager.GetDiscover()->SweepAddress(), kPlayersNet);
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // Neither refresh raised a message box.
    QVERIFY(boxes.Texts().isEmpty());
}

void TestMainWindow::messagesDuringAnOperationAreHandledAfterItInOrder()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    CHalvorinSetup101Dlg &window = fixture.Window();
    QListWidget *list = fixture.DeviceList();
    // A marker line replaces the players, so a refill handled during the operation would show as
    // the marker's loss.
    list->clear();
    list->addItem(QStringLiteral("marker"));

    // The operation posts the messages, then lets the user-interface thread
    // run a few rounds: a window that handled them now would do so meanwhile.
    QSemaphore rounds;
    // The ticker fires every 5 ms on the user-interface thread and releases the semaphore each
    // time; three releases prove that thread ran at least three rounds while the operation waited.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&rounds] { rounds.release(); });
    ticker.start(5);
    // CBusyRunner::Run calls the lambda as an operation and returns its value; 1 means the three
    // rounds came within WAIT_MS.
    const int result = CBusyRunner::Run([&] {
        CPostedMessage::Post(&window, WM_DEVICE_LIST_CHANGED);
        // Two device-page requests, for indices 0 and 1, posted after the list change.
        CPostedMessage::Post(&window, WM_SHOW_DEVICE_PAGE, 0);
        CPostedMessage::Post(&window, WM_SHOW_DEVICE_PAGE, 1);
        return rounds.tryAcquire(3, WAIT_MS) ? 1 : 0;
    });
    ticker.stop();
    QCOMPARE(result, 1);
    // Nothing was handled during the operation: the marker is still the only line and no page
    // shows.
    QCOMPARE(Lines(list), QStringList{QStringLiteral("marker")});
    QVERIFY(!window.MainView().isVisible());
    QVERIFY(!window.WebView().isVisible());

    // Afterwards: the list is refilled, and the device page, asked for last,
    // is the one that shows.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), DEMO_PLAYERS, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(window.MainView().isVisible(), WAIT_MS);
    QVERIFY(!window.WebView().isVisible());
}

void TestMainWindow::delayedRefreshWaitsThenSearchesAgain()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    const int probesBefore = fixture.Network().ProbesReceived(QStringLiteral("127.0.0.2"));

    // The wait is an operation like any other: the list stays as it is until
    // the wait is over, then the search runs as if Refresh had been pressed.
    fixture.Window().SetDelayedRefreshMs(200);
    bool listKeptDuringWait = false;
    QTimer probe;
    // On any tick where CBusyRunner reports busy, the probe records whether the list still held
    // every player and the device page still showed.
    connect(&probe, &QTimer::timeout, this, [&] {
        if (CBusyRunner::IsBusy() && fixture.DeviceList()->count() == DEMO_PLAYERS &&
            fixture.Window().MainView().isVisible())
            listKeptDuringWait = true;
    });
    probe.start(5);
    CPostedMessage::Post(&fixture.Window(), WM_DELAYED_REFRESH);
    // The device page hiding marks the end of the wait, when the search runs as after Refresh.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Window().MainView().isVisible(), WAIT_MS);
    probe.stop();
    QVERIFY(listKeptDuringWait);
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    QVERIFY(fixture.Network().ProbesReceived(QStringLiteral("127.0.0.2")) > probesBefore);
    // After the search no line is selected.
    QVERIFY(fixture.DeviceList()->selectedItems().isEmpty());
}

void TestMainWindow::clickDuringTheDelayedRefreshSelectsNothing()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    QListWidget *list = fixture.DeviceList();
    QWindow *window = fixture.Window().windowHandle();
    // The centre of Kitchen's line, mapped from the list's viewport into window coordinates, where
    // the synthetic click lands.
    const QPoint kitchen = list->viewport()->mapTo(
        &fixture.Window(),
        list->visualItemRect(list->item(fixture.Line(QStringLiteral("Kitchen")))).center());

    const int probesBefore = fixture.Network().ProbesReceived(QStringLiteral("127.0.0.2"));
    // The click comes from the window system while the window waits, on the
    // line that showed "Kitchen" before the wait.
    fixture.Window().SetDelayedRefreshMs(200);
    bool clicked = false;
    QTimer clicker;
    connect(&clicker, &QTimer::timeout, this, [&] {
        // The click fires once, only on a tick where the operation is busy and the list still
        // shows every line.
        if (clicked || !CBusyRunner::IsBusy() || list->count() != DEMO_PLAYERS)
            return;
        clicked = true;
        // The global position comes from the same window point, as the window system would report
        // both.
        const QPointF global = window->mapToGlobal(kitchen);
        // AsynchronousDelivery queues press and release in the window-system queue, the path a
        // real click takes, so they reach the window while it waits.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, kitchen, global,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                type);
    });
    clicker.start(5);
    CPostedMessage::Post(&fixture.Window(), WM_DELAYED_REFRESH);
    QTRY_VERIFY_WITH_TIMEOUT(clicked, WAIT_MS);
    clicker.stop();
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // Flushing the window-system queue and then processing events makes sure the queued click has
    // been delivered before the checks.
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
    QVERIFY(fixture.Settle());
    QVERIFY(fixture.Network().ProbesReceived(QStringLiteral("127.0.0.2")) > probesBefore);

    // The click on the old line chose nothing: no list selection, no chosen address, no page.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(fixture.Window().Manager().GetSelectedDeviceIp().isEmpty());
    QVERIFY(!fixture.Window().MainView().isVisible());
    QVERIFY(!fixture.Window().WebView().isVisible());
}

void TestMainWindow::failedSelectionShowsEachTextOnALine()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(CMainWindowFixture::DemoPlayers(), &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(DEMO_PLAYERS));
    // Two of the selection's three commands fail, each in its own way.
    fixture.Network().SetFault(QStringLiteral("127.0.0.3"),
                               CSimFault{.m_kind = CSimFault::EKind::MalformedXml,
                                         .m_strOperation = QStringLiteral("getDeviceName")});
    fixture.Network().SetFault(QStringLiteral("127.0.0.3"),
                               CSimFault{.m_kind = CSimFault::EKind::CloseWithoutReply,
                                         .m_strOperation = QStringLiteral("getWifiOnOff")});
    CMessageBoxRecorder boxes;
    QVERIFY(fixture.SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    // A single box holds both error texts, each on its own line.
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("error: xml parsing loadXML() failed\n"
                                                       "error: Invalid Packet")});
}

void TestMainWindow::linesOfTheSameNameDifferInTheirTooltips()
{
    // Both players announce the name Speaker, so only their tooltips tell the lines apart.
    const QList<CSimPlayerConfig> players = {
        CMainWindowFixture::Player(QStringLiteral("127.0.0.2"), QStringLiteral("KS-210"),
                                   QStringLiteral("Speaker")),
        // Markup in what a player announces is shown as written.
        CMainWindowFixture::Player(
            QStringLiteral("127.0.0.3"),
            QStringLiteral("<b>KS-100</b><img src=\"file:///etc/hostname\">"),
            QStringLiteral("Speaker"))};
    CMainWindowFixture fixture;
    QString error;
    QVERIFY2(fixture.Start(players, &error), qPrintable(error));
    QVERIFY(fixture.WaitForDevices(2));
    QListWidget *list = fixture.DeviceList();
    const QList<CDeviceSummary> devices = fixture.Window().Manager().GetDevices();
    QSet<QString> tips;
    // Each tooltip, as displayed, is the model, a newline and the address of the manager's device
    // at the same index.
    for (int line = 0; line < list->count(); ++line) {
        QCOMPARE(list->item(line)->text(), QStringLiteral("Speaker"));
        QCOMPARE(ShownText(list->item(line)->toolTip()),
                 devices[line].model + QLatin1Char('\n') + devices[line].ip);
        tips.insert(list->item(line)->toolTip());
    }
    // Two distinct tips, so lines of the same name never share one.
    QCOMPARE(tips.size(), 2);

    // A renamed line keeps its tooltip.
    list->setCurrentRow(0);
    const QString tip = list->item(0)->toolTip();
    fixture.Window().RenameSelectedDevice(QStringLiteral("Den"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Den"));
    QCOMPARE(list->item(0)->toolTip(), tip);
}

void TestMainWindow::quittingDuringAFirmwareDownloadAsksFirst()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY(fixture.Start({}, &error));
    const QString question =
        QStringLiteral("A player is still downloading its firmware from this computer.\nQuitting "
                       "now cuts the download. Do you want to quit anyway?");
    {
        // Stands for an upload under way: alive, never started.
        CFileUpLoader download(-1);
        // The recorder answers No, so close() is refused and the window stays shown.
        CMessageBoxRecorder no(QMessageBox::No);
        QVERIFY(!fixture.Window().close());
        QVERIFY(fixture.Window().isVisible());
        QCOMPARE(no.Texts(), QStringList{question});

        // A second recorder answers Yes, and the close goes through while the download is still
        // alive.
        CMessageBoxRecorder yes(QMessageBox::Yes);
        QVERIFY(fixture.Window().close());
        QVERIFY(!fixture.Window().isVisible());
        QCOMPARE(yes.Texts(), QStringList{question});
    }
    // Without a download the window closes without a word.
    fixture.Window().show();
    CMessageBoxRecorder none;
    QVERIFY(fixture.Window().close());
    QVERIFY(none.Texts().isEmpty());
}

void TestMainWindow::aboutBoxFromF1AndFromTheWindowMenu()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY(fixture.Start({}, &error));
    QString caption;
    // Armed before the key click because the about box runs modally inside it; the caption is
    // already set when the click returns.
    CloseNextModal(this, &caption);
    QTest::keyClick(&fixture.Window(), Qt::Key_F1);
    QCOMPARE(caption, QStringLiteral("About Kestavon Setup"));

    // The window's menu offers the about box.
    QString item;
    caption.clear();
    // This single shot runs inside the menu's own loop: it reads the first action's text, arms
    // CloseNextModal for the about box, triggers the action and closes the menu. Without a menu,
    // item stays empty and the check fails.
    QTimer::singleShot(0, this, [this, &item, &caption] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return;
        item = menu->actions().first()->text();
        CloseNextModal(this, &caption);
        menu->actions().first()->trigger();
        menu->close();
    });
    // Sent straight to the window at a point inside it, with Mouse as the reason, to open the
    // window's menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(400, 20),
                            fixture.Window().mapToGlobal(QPoint(400, 20)));
    QApplication::sendEvent(&fixture.Window(), &event);
    QCOMPARE(item, QStringLiteral("&About Kestavon Setup..."));
    // QTRY because the about box may open only after the menu's loop has returned.
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("About Kestavon Setup"), WAIT_MS);
}

void TestMainWindow::artworkIsDrawnForTheScreensPixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ordinary screen") << 1.0;
    QTest::newRow("one and a half") << 1.5;
    QTest::newRow("double density") << 2.0;
}

// Drawn from the SVG at the pixels the screen has, not enlarged from a
// picture of the natural size: the edges stay sharp.
void TestMainWindow::artworkIsDrawnForTheScreensPixelRatio()
{
    QFETCH(qreal, ratio);
    // At ratio 1.5 the logo has 1.5 times LOGO_WIDTH by 1.5 times LOGO_HEIGHT pixels, while its
    // device-independent size stays the natural one.
    const QImage logo = CArtwork::Logo(ratio);
    QCOMPARE(logo.size(), QSize(CArtwork::LOGO_WIDTH, CArtwork::LOGO_HEIGHT) * ratio);
    QCOMPARE(logo.devicePixelRatio(), ratio);
    QCOMPARE(logo.deviceIndependentSize().toSize(),
             QSize(CArtwork::LOGO_WIDTH, CArtwork::LOGO_HEIGHT));
    // The player's light, fully opaque, sits where it sits at ratio 1.
    QCOMPARE(qAlpha(logo.pixel(QPoint(121, 49) * ratio)), 255);

    const QIcon icon = CArtwork::Icon(CArtwork::ICON_MAIN);
    constexpr int ICON_SIDE = 32;
    // Asks for a 32 by 32 logical pixmap drawn at the ratio, e.g. 64 by 64 device pixels at 2.0.
    const QPixmap pixmap = icon.pixmap(QSize(ICON_SIDE, ICON_SIDE), ratio);
    QCOMPARE(pixmap.size(), QSize(ICON_SIDE, ICON_SIDE) * ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    // The icon also reports at least one size of its own.
    QVERIFY(!icon.availableSizes().isEmpty());
}

void TestMainWindow::logoIsPaintedInItsFrame()
{
    CMainWindowFixture fixture;
    QString error;
    QVERIFY(fixture.Start({}, &error));
    // Start leaves the window with an icon.
    QVERIFY(!fixture.Window().windowIcon().isNull());
    const QImage logo = CArtwork::Logo();
    QCOMPARE(logo.size(), QSize(CArtwork::LOGO_WIDTH, CArtwork::LOGO_HEIGHT));

    // grab renders the window; its pixels are compared with the logo's at the same offset from the
    // top-left of the control with id 1003.
    const QImage window = fixture.Window().grab().toImage();
    const QPoint frame =
        CTemplateBuilder::Control<QWidget>(&fixture.Window(), 1003)->geometry().topLeft();
    // Points inside the logo where it is fully opaque: the player's body,
    // its display and its light.
    const QList<QPoint> points = {{70, 35}, {80, 50}, {121, 49}, {110, 66}};
    // Each point is first checked opaque in the logo, so the window's colour there cannot depend
    // on what lies behind the logo.
    for (const QPoint &point : points) {
        QCOMPARE(qAlpha(logo.pixel(point)), 255);
        QCOMPARE(window.pixelColor(frame + point).rgb(), logo.pixelColor(point).rgb());
    }
}

KESTAVON_UI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
