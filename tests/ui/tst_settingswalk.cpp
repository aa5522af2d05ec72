/*
 * Drives the main window through a fixture with two simulated players: it clicks the Kitchen
 * device page and the dialogs it opens, then checks the simulated network's state and the requests
 * it received. init builds a fresh fixture for every test and waits for both players and the page;
 * cleanup drops it, so nothing carries over from one test to the next. CModalWatcher gets, in
 * order, one handler for each modal dialog a click should open, and Pending shows how many were
 * never seen. WaitForNewSearch waits for both players to be found again after a reboot or reset.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "aplistdlg.h"
#include "apsettingdlg.h"
#include "firmwareupdatedlg.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "setupdlg.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// Walks through the main window as a person would: every setting of a
// class-2 player from its device page, and the new search that follows a
// reboot or a reset.
class TestSettingsWalk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everySettingFromTheDevicePage();
    void removingTheConnectedNetworkSearchesAgain();
    void pageButtonsOpenTheirDialogs_data();
    void pageButtonsOpenTheirDialogs();

private:
    // Clicks a device-page button by its id, through the fixture.
    void ClickPageButton(int id);
    // After a reset or reboot: the page goes, the players are found again.
    bool WaitForNewSearch();

    // Made in init and reset in cleanup.
    std::unique_ptr<CMainWindowFixture> m_pFixture;
};

namespace {

// How long to wait for the reboot request, taken from the fixture's own limit.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// The kitchen's address, used to read its state and its requests from the simulated network.
const QString KITCHEN = QStringLiteral("127.0.0.3");
// Only the first two demo players are started, and each search waits for this many.
constexpr int PLAYERS = 2;

// Finds the control with this id in a dialog or page built from a template.
template <typename T> T *Child(const QWidget *dialog, int id)
{
    return CTemplateBuilder::Control<T>(dialog, id);
}

} // namespace

void TestSettingsWalk::init()
{
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QString error;
    QVERIFY2(m_pFixture->Start(CMainWindowFixture::DemoPlayers().mid(0, PLAYERS), &error),
             qPrintable(error));
    // Called before any step that reboots or resets the player.
    m_pFixture->ShortenRestarts();
    QVERIFY(m_pFixture->WaitForDevices(PLAYERS));
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
}

void TestSettingsWalk::cleanup()
{
    m_pFixture.reset();
}

void TestSettingsWalk::ClickPageButton(int id)
{
    m_pFixture->ClickPageButton(id);
}

bool TestSettingsWalk::WaitForNewSearch()
{
    return m_pFixture->WaitForNewSearch(PLAYERS);
}

void TestSettingsWalk::everySettingFromTheDevicePage()
{
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    QWidget *page = &m_pFixture->Window().MainView();

    // Rename.
    Child<QLineEdit>(page, CSetupMainView::IDC_NEW_NAME)->setText(QStringLiteral("Den"));
    ClickPageButton(CSetupMainView::IDC_APPLY);
    // The new name is read from the simulated player, not from the page.
    QCOMPARE(m_pFixture->Network().State(KITCHEN).m_strDeviceName, QStringLiteral("Den"));

    // Wi-Fi off and on again.
    Child<QAbstractButton>(page, CSetupMainView::IDC_WIFI_OFF)->click();
    QVERIFY(!m_pFixture->Network().State(KITCHEN).m_wifiOn);
    // The same button turns Wi-Fi back on.
    Child<QAbstractButton>(page, CSetupMainView::IDC_WIFI_OFF)->click();
    QVERIFY(m_pFixture->Network().State(KITCHEN).m_wifiOn);

    // Another access point: the list closes, nothing else follows.
    CModalWatcher watcher;
    // The handlers run in order: first the access-point list, then the setting dialog it opens for
    // Neighbour.
    watcher.Expect([](QDialog *list) {
        CMainWindowFixture::ClickAccessPoint(list, QStringLiteral("Neighbour"));
    });
    watcher.Expect([](QDialog *setting) {
        Child<QLineEdit>(setting, CAPSettingDlg::IDC_PASSWORD)->setText(QStringLiteral("pw"));
        Child<QPushButton>(setting, CAPSettingDlg::IDC_CONNECT)->click();
    });
    ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
    // Zero left means both dialogs appeared.
    QCOMPARE(watcher.Pending(), 0);
    const QList<CSimAccessPoint> accessPoints = m_pFixture->Network().State(KITCHEN).m_accessPoints;
    // Neighbour is the second access point and now the connected one; the first one lost its
    // connection.
    QCOMPARE(accessPoints.at(1).m_strEssid, QStringLiteral("Neighbour"));
    QVERIFY(accessPoints.at(1).m_connected);
    QVERIFY(!accessPoints.at(0).m_connected);
    // The page is still there after settling, so joining another network starts no new search.
    QVERIFY(m_pFixture->Settle());
    QVERIFY(page->isVisible());

    // A static LAN address, then the reboot and the new search.
    const QStringList addresses = {QStringLiteral("192.168.7.20"), QStringLiteral("255.255.255.0"),
                                   QStringLiteral("192.168.7.1"), QStringLiteral("192.168.7.2"),
                                   QStringLiteral("192.168.7.3")};
    watcher.Expect([&addresses](QDialog *setup) {
        auto *mode = Child<QComboBox>(setup, CSetupDlg::IDC_SETUP_MODE);
        // Key_Up moves the mode to the entry above the current one, and the test expects that
        // entry to be STATIC.
        QTest::keyClick(mode, Qt::Key_Up);
        // Field ids follow on from IDC_IP_ADDRESS. The addresses list gives one value per field in
        // order, five at most, so the fifth value is the second DNS.
        for (int field = 0; field < CSetupDlg::ADDRESS_FIELDS; ++field)
            Child<QLineEdit>(setup, CSetupDlg::IDC_IP_ADDRESS + field)->setText(addresses[field]);
        Child<QPushButton>(setup, CModalDialog::IDOK)->click();
    });
    ClickPageButton(CSetupMainView::IDC_LAN_SETUP);
    const CSimNetSetup lan = m_pFixture->Network().State(KITCHEN).m_lanSetup;
    QCOMPARE(lan.m_strSetupMode, QStringLiteral("STATIC"));
    QCOMPARE(lan.m_strIpAddress, addresses[0]);
    QCOMPARE(lan.m_strSecondDns, addresses[4]);
    // Sent without waiting for an answer: the player may still be reading it.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pFixture->Network().ReceivedRequests(KITCHEN).last().contains("rebootDevice"), WAIT_MS);
    QVERIFY(WaitForNewSearch());
    // The name Den survives the reboot.
    QVERIFY(m_pFixture->Line(QStringLiteral("Den")) >= 0);
    // Only the reboot asked a question, and the recorder answered Yes.
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Do you want to reboot ?")});
}

void TestSettingsWalk::removingTheConnectedNetworkSearchesAgain()
{
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    CModalWatcher watcher;
    // Kestavon Home is removed through its setting dialog.
    watcher.Expect([](QDialog *list) {
        CMainWindowFixture::ClickAccessPoint(list, QStringLiteral("Kestavon Home"));
    });
    watcher.Expect(
        [](QDialog *setting) { Child<QPushButton>(setting, CAPSettingDlg::IDC_REMOVE)->click(); });
    ClickPageButton(CSetupMainView::IDC_WIFI_SELECTION);
    QCOMPARE(watcher.Pending(), 0);
    const QList<QByteArray> requests = m_pFixture->Network().ReceivedRequests(KITCHEN);
    // The last two requests show the order: the profile is deleted first, then the player is
    // reset.
    QVERIFY(requests.at(requests.size() - 2).contains("deleteProfile"));
    QVERIFY(requests.last().contains("resetRender"));
    QVERIFY(WaitForNewSearch());
    // After the reset, the player is found again under its name Kitchen.
    QVERIFY(m_pFixture->Line(QStringLiteral("Kitchen")) >= 0);
}

void TestSettingsWalk::pageButtonsOpenTheirDialogs_data()
{
    // Each page button, and the title its dialog must have.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("go to wifi selection")
        << int(CSetupMainView::IDC_WIFI_SELECTION) << QStringLiteral("Wifi Network Selection");
    QTest::newRow("Lan Setup") << int(CSetupMainView::IDC_LAN_SETUP) << QStringLiteral("Lan Setup");
    QTest::newRow("Wifi Setup") << int(CSetupMainView::IDC_WIFI_SETUP)
                                << QStringLiteral("Wifi Setup");
    QTest::newRow("Update") << int(CSetupMainView::IDC_FIRMWARE_UPDATE)
                            << QStringLiteral("Firmware Update");
}

void TestSettingsWalk::pageButtonsOpenTheirDialogs()
{
    QFETCH(int, button);
    QFETCH(QString, caption);
    CMessageBoxRecorder boxes;
    QString seen;
    bool modal = false;
    CModalWatcher watcher;
    // Records the title and modality, then rejects the dialog so the click returns.
    watcher.Expect([&seen, &modal](QDialog *dialog) {
        seen = dialog->windowTitle();
        modal = dialog->isModal();
        dialog->reject();
    });
    ClickPageButton(button);
    QCOMPARE(seen, caption);
    QVERIFY(modal);
    QVERIFY(boxes.Texts().isEmpty());
    // Closing any of them asks the main window for nothing.
    QVERIFY(m_pFixture->Settle());
    QVERIFY(m_pFixture->Window().MainView().isVisible());
}

KESTAVON_UI_TEST_MAIN(TestSettingsWalk)
#include "tst_settingswalk.moc"
