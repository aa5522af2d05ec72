/*
 * Drives the LAN and Wi-Fi set-up dialog against a simulated player, started afresh for each test.
 * The tests check what the dialog loads, what pressing set-up sends, and whether a reboot and a
 * delayed refresh follow. init starts a CPlayerFixture whose LAN set-up is STATIC on 10.0.0.x and
 * whose Wi-Fi set-up is DHCP on 10.0.1.x. Each test calls Open to build and show the dialog, then
 * acts on its controls through Box, Mode and Setup. A CMessageBoxRecorder answers the dialog's
 * boxes with a set button and keeps their texts. The fixture's operation list and posted messages
 * show what reached the player and the main window.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "actionfeedback.h"
#include "messageboxrecorder.h"
#include "playerfixture.h"
#include "postedmessage.h"
#include "setupdlg.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The IP set-up against a simulated player: what it loads, what "setup"
// sends, and when the player reboots and the main window searches again.
class TestSetupDlg : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row, so each row meets the same two set-ups and a player with no
    // fault set.
    void init();
    // Runs after every row; the dialog is destroyed before the fixture whose manager it was built
    // from.
    void cleanup();
    void loadsTheInterface_data();
    void loadsTheInterface();
    void lowerCaseStaticLoadsAsDhcp();
    void modeHidesTheBoxesAndKeepsTheirTexts();
    void noSendsWithoutRebootOrRefresh();
    void yesAndFailingSendShowsTheErrorAndSendsNoReboot();
    void yesAndSuccessRebootsAndPostsTheDelayedRefresh_data();
    void yesAndSuccessRebootsAndPostsTheDelayedRefresh();
    void failedRebootIsReportedAndTheDialogStays();
    void loadFailureOpensEmptyInDhcp();
    void closeSendsNothing();
    void enterInABoxIsSetup();
    void wrongStaticAddressIsRefusedNamingTheField_data();
    void wrongStaticAddressIsRefusedNamingTheField();
    void emptyGatewayAndNameServersAreSent();

private:
    // Builds the dialog for LAN when lan is true and for Wi-Fi otherwise, and shows it.
    void Open(bool lan);
    // The boxes have consecutive IDs: 0 is the IP address, 1 the subnet mask, 2 the gateway, 3 and
    // 4 the two name servers.
    QLineEdit *Box(int field) const;
    QComboBox *Mode() const;
    QStringList Texts() const;
    void Setup();

    // Created in init and destroyed in cleanup; m_pDialog is created by Open, so it stays empty
    // until a test opens the dialog.
    std::unique_ptr<CPlayerFixture> m_pFixture;
    std::unique_ptr<CSetupDlg> m_pDialog;
};

namespace {

// Upper bound in milliseconds for the QTRY waits on work that finishes after Setup returns; each
// wait ends as soon as its condition holds.
constexpr int WAIT_MS = 20000;

CSimNetSetup NetSetup(const QString &mode, const QString &prefix)
{
    CSimNetSetup setup;
    setup.m_strSetupMode = mode;
    setup.m_strIpAddress = prefix + QStringLiteral(".20");
    setup.m_strSubnetMask = QStringLiteral("255.255.255.0");
    setup.m_strDefaultGateway = prefix + QStringLiteral(".1");
    setup.m_strPrimaryDns = prefix + QStringLiteral(".2");
    setup.m_strSecondDns = prefix + QStringLiteral(".3");
    return setup;
}

// Lists the five address fields in the order of Box(0) to Box(4), so the result can be compared
// directly with Texts().
QStringList Fields(const CSimNetSetup &setup)
{
    return {setup.m_strIpAddress, setup.m_strSubnetMask, setup.m_strDefaultGateway,
            setup.m_strPrimaryDns, setup.m_strSecondDns};
}

} // namespace

void TestSetupDlg::init()
{
    CSimPlayerConfig player = CPlayerFixture::DefaultPlayer();
    // LAN and Wi-Fi differ in both mode and prefix, so a dialog that loaded the wrong interface
    // fails the comparisons in loadsTheInterface.
    player.m_state.m_lanSetup = NetSetup(QStringLiteral("STATIC"), QStringLiteral("10.0.0"));
    player.m_state.m_wifiSetup = NetSetup(QStringLiteral("DHCP"), QStringLiteral("10.0.1"));
    m_pFixture = std::make_unique<CPlayerFixture>();
    QString error;
    // A start that fails ends the row here and reports the fixture's error text.
    QVERIFY2(m_pFixture->Start(player, &error), qPrintable(error));
}

void TestSetupDlg::cleanup()
{
    // Reset first because the dialog was built on the fixture's manager.
    m_pDialog.reset();
    m_pFixture.reset();
}

void TestSetupDlg::Open(bool lan)
{
    // Opening already reads the set-up from the player, so Operations() holds the matching get
    // request as soon as this returns.
    m_pDialog = std::make_unique<CSetupDlg>(m_pFixture->Manager(), lan);
    m_pDialog->show();
}

QLineEdit *TestSetupDlg::Box(int field) const
{
    // For example, Box(2) is the control with ID IDC_IP_ADDRESS + 2, the default gateway.
    return CTemplateBuilder::Control<QLineEdit>(m_pDialog.get(), CSetupDlg::IDC_IP_ADDRESS + field);
}

QComboBox *TestSetupDlg::Mode() const
{
    return CTemplateBuilder::Control<QComboBox>(m_pDialog.get(), CSetupDlg::IDC_SETUP_MODE);
}

QStringList TestSetupDlg::Texts() const
{
    QStringList texts;
    // Walks the boxes in the same order as Fields(), so the two lists line up field by field.
    for (int field = 0; field < CSetupDlg::ADDRESS_FIELDS; ++field)
        texts.append(Box(field)->text());
    return texts;
}

void TestSetupDlg::Setup()
{
    // IDOK is the set-up button. With a recorder in place, the reboot question and any error box
    // are answered inside this call, so the checks after it see their outcome.
    CTemplateBuilder::Control<QPushButton>(m_pDialog.get(), CModalDialog::IDOK)->click();
}

void TestSetupDlg::loadsTheInterface_data()
{
    QTest::addColumn<bool>("lan");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("operation");
    // The index expected in the mode box after loading: 0 for STATIC, 1 for DHCP.
    QTest::addColumn<int>("modeLine");
    QTest::newRow("LAN, static") << true << QStringLiteral("Lan Setup")
                                 << QStringLiteral("getLanSetup") << 0;
    QTest::newRow("Wi-Fi, DHCP") << false << QStringLiteral("Wifi Setup")
                                 << QStringLiteral("getWifiSetup") << 1;
}

void TestSetupDlg::loadsTheInterface()
{
    QFETCH(bool, lan);
    QFETCH(QString, caption);
    QFETCH(QString, operation);
    QFETCH(int, modeLine);
    Open(lan);
    QCOMPARE(m_pDialog->windowTitle(), caption);
    // Opening sends exactly one request: the get for the chosen interface.
    QCOMPARE(m_pFixture->Operations(), QStringList{operation});
    QCOMPARE(Mode()->count(), 2);
    QCOMPARE(Mode()->itemText(0), QStringLiteral("STATIC"));
    QCOMPARE(Mode()->itemText(1), QStringLiteral("DHCP"));
    QCOMPARE(Mode()->currentIndex(), modeLine);
    const CSimPlayerState state = m_pFixture->State();
    // The boxes hold the stored addresses whatever the mode, the DHCP Wi-Fi set-up included.
    QCOMPARE(Texts(), Fields(lan ? state.m_lanSetup : state.m_wifiSetup));
    // The boxes are visible only when the mode is STATIC.
    for (int field = 0; field < CSetupDlg::ADDRESS_FIELDS; ++field)
        QCOMPARE(Box(field)->isVisible(), modeLine == 0);
}

void TestSetupDlg::lowerCaseStaticLoadsAsDhcp()
{
    CSimPlayerState state = m_pFixture->State();
    // The mode is matched with case: "static" is not the STATIC line, so the dialog shows DHCP.
    // Setting up then writes DHCP back over the player's lower-case value.
    state.m_lanSetup.m_strSetupMode = QStringLiteral("static");
    // Changes the simulated player before Open, so the load at opening reads the altered mode.
    m_pFixture->Network().SetState(CPlayerFixture::PlayerIp(), state);
    // No declines the reboot: the set-up is sent, and nothing else follows.
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(true);
    QCOMPARE(Mode()->currentText(), QStringLiteral("DHCP"));
    QVERIFY(!Box(0)->isVisible());
    Setup();
    QCOMPARE(m_pFixture->State().m_lanSetup.m_strSetupMode, QStringLiteral("DHCP"));
}

void TestSetupDlg::modeHidesTheBoxesAndKeepsTheirTexts()
{
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(true);
    Box(0)->setText(QStringLiteral("typed"));
    // As a person would choose: the arrow keys on the closed list.
    QTest::keyClick(Mode(), Qt::Key_Down);
    // From STATIC, one Down key selects DHCP at index 1.
    QCOMPARE(Mode()->currentIndex(), 1);
    QVERIFY(!Box(0)->isVisible());
    QTest::keyClick(Mode(), Qt::Key_Up);
    QVERIFY(Box(0)->isVisible());
    // Hiding and showing a box keeps its text; switching the mode does not reload it.
    QCOMPARE(Box(0)->text(), QStringLiteral("typed"));

    // Hidden boxes are sent with DHCP all the same.
    QTest::keyClick(Mode(), Qt::Key_Down);
    Setup();
    // Expected: the stored LAN addresses with the typed text in place of the address. The mode is
    // compared on its own, so NetSetup gets an empty one.
    QStringList expected = Fields(NetSetup(QString(), QStringLiteral("10.0.0")));
    expected[0] = QStringLiteral("typed");
    const CSimNetSetup sent = m_pFixture->State().m_lanSetup;
    QCOMPARE(sent.m_strSetupMode, QStringLiteral("DHCP"));
    QCOMPARE(Fields(sent), expected);
}

void TestSetupDlg::noSendsWithoutRebootOrRefresh()
{
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(false);
    Setup();
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Do you want to reboot ?")});
    QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::YesNo);
    // With No, the set-up is still sent and the dialog still closes with IDOK, but no reboot
    // request follows the setWifiSetup.
    QCOMPARE(m_pFixture->Operations(),
             (QStringList{QStringLiteral("getWifiSetup"), QStringLiteral("setWifiSetup")}));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDOK);
    // Delivers the events posted to the fixture, so a refresh message, had one been posted, would
    // show in PostedMessages.
    QCoreApplication::sendPostedEvents(m_pFixture.get());
    QVERIFY(m_pFixture->PostedMessages().isEmpty());
}

void TestSetupDlg::yesAndFailingSendShowsTheErrorAndSendsNoReboot()
{
    // The fault names setLanSetup, so only the send gets the error reply.
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Errcode,
                                   .m_strOperation = QStringLiteral("setLanSetup")});
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    Open(true);
    Box(1)->setText(QStringLiteral("255.0.0.0"));
    Setup();
    // The first box is the reboot question, answered Yes; the second is the error, with only an OK
    // button.
    QCOMPARE(boxes.Texts().size(), 2);
    // In plain words first, then the player's own.
    QCOMPARE(boxes.Texts().last(),
             QStringLiteral("The player refused the LAN set-up.\ntavrion setup error : "
                            "command=setLanSetup, errcode =0"));
    QCOMPARE(boxes.Requests().last().m_buttons, CMessageBox::EButtons::Ok);
    // A refused set-up stops the sequence before the reboot.
    QVERIFY(!m_pFixture->Operations().contains(QStringLiteral("rebootDevice")));
    // Open, with the user's input.
    QVERIFY(m_pDialog->isVisible());
    // The dialog stays open with the user's edit in place.
    QCOMPARE(Box(1)->text(), QStringLiteral("255.0.0.0"));
    QCoreApplication::sendPostedEvents(m_pFixture.get());
    // No refresh is posted, since no reboot was sent.
    QVERIFY(m_pFixture->PostedMessages().isEmpty());
}

void TestSetupDlg::yesAndSuccessRebootsAndPostsTheDelayedRefresh_data()
{
    QTest::addColumn<bool>("lan");
    QTest::addColumn<QString>("send");
    QTest::newRow("LAN") << true << QStringLiteral("setLanSetup");
    QTest::newRow("Wi-Fi") << false << QStringLiteral("setWifiSetup");
}

void TestSetupDlg::yesAndSuccessRebootsAndPostsTheDelayedRefresh()
{
    QFETCH(bool, lan);
    QFETCH(QString, send);
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    Open(lan);
    // Changes the second name server, so the request that was sent can be searched for the new
    // value.
    Box(4)->setText(QStringLiteral("9.9.9.9"));
    Setup();
    // The reboot is sent without waiting for an answer: the player may still be
    // reading it.
    QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->Operations().mid(1),
                              (QStringList{send, QStringLiteral("rebootDevice")}), WAIT_MS);
    // The request sent for the set-up carries the edited value in its seconddns element.
    QVERIFY(m_pFixture->LastRequest(send).contains("<seconddns>9.9.9.9</seconddns>"));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDOK);
    QCoreApplication::sendPostedEvents(m_pFixture.get());
    // After a reboot has been sent, exactly one WM_DELAYED_REFRESH is posted to the fixture.
    QCOMPARE(m_pFixture->PostedMessages(), QList<int>{WM_DELAYED_REFRESH});
}

// The set-up is answered late, and meanwhile the player stops taking
// connections: the reboot that follows cannot reach it. The user learns that
// the set-up waits for a restart, and no search waits for the player.
void TestSetupDlg::failedRebootIsReportedAndTheDialogStays()
{
    // Holds the answer to setLanSetup for 2000 ms. This gives the watcher time to switch the
    // player to refusing connections before the reboot is tried.
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Delay,
                                   .m_strOperation = QStringLiteral("setLanSetup"),
                                   .m_delayMs = 2000});
    // Keeps the switch to a single SetFault call, however often the timer fires afterwards.
    bool cutOff = false;
    QTimer watcher;
    // Fires every 5 ms while Setup is running. As soon as setLanSetup has arrived, it sets a
    // Refuse fault, so the pending answer still arrives but the reboot cannot connect.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!cutOff && m_pFixture->Operations().contains(QStringLiteral("setLanSetup"))) {
            cutOff = true;
            m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
        }
    });
    watcher.start(5);
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    Open(true);
    CActionFeedback feedback(m_pFixture->Manager());
    // Gives the dialog a feedback object, so the stored-but-not-applied result can be read from
    // Text() afterwards.
    m_pDialog->SetFeedback(&feedback);
    Box(4)->setText(QStringLiteral("9.9.9.9"));
    Setup();
    watcher.stop();
    // Proves that the refusal was in place before the reboot, so the row took the failed-reboot
    // path.
    QVERIFY(cutOff);
    QCOMPARE(feedback.Text(), QStringLiteral("The player at 127.0.0.2 stored its new LAN set-up; "
                                             "it takes effect at the next restart."));

    QCOMPARE(boxes.Texts().size(), 2);
    QCOMPARE(boxes.Texts().last(),
             QStringLiteral("The set-up was stored, but rebooting the player failed: it takes "
                            "effect when the player restarts.\nThe player at 127.0.0.2 could not "
                            "be reached.\nerror: socket connection failed"));
    QCOMPARE(boxes.Requests().last().m_buttons, CMessageBox::EButtons::Ok);
    // The player holds the new second name server, although it never rebooted.
    QCOMPARE(m_pFixture->State().m_lanSetup.m_strSecondDns, QStringLiteral("9.9.9.9"));
    QVERIFY(!m_pFixture->Operations().contains(QStringLiteral("rebootDevice")));
    QVERIFY(m_pDialog->isVisible());
    QCoreApplication::sendPostedEvents(m_pFixture.get());
    // No refresh is posted, so no search waits for a restart that was never asked for.
    QVERIFY(m_pFixture->PostedMessages().isEmpty());
}

void TestSetupDlg::loadFailureOpensEmptyInDhcp()
{
    // No operation is named, so the fault also hits the read at opening.
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(true);
    // The player is named beside the cause.
    QCOMPARE(boxes.Texts(),
             QStringList{QStringLiteral("The player at 127.0.0.2 could not be "
                                        "reached.\nerror: socket connection failed")});
    QVERIFY(m_pDialog->isVisible());
    // After a failed load the mode is DHCP and all five boxes are empty, so nothing stale is
    // offered for sending.
    QCOMPARE(Mode()->currentText(), QStringLiteral("DHCP"));
    QCOMPARE(Texts(), QStringList(CSetupDlg::ADDRESS_FIELDS, QString()));
}

void TestSetupDlg::closeSendsNothing()
{
    // A recorder with no set answer: the row expects no box at all.
    CMessageBoxRecorder boxes;
    Open(true);
    // Closing with IDCANCEL sends nothing beyond the read at opening, and asks nothing.
    CTemplateBuilder::Control<QPushButton>(m_pDialog.get(), CModalDialog::IDCANCEL)->click();
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDCANCEL);
    QCOMPARE(m_pFixture->Operations(), QStringList{QStringLiteral("getLanSetup")});
    QVERIFY(boxes.Texts().isEmpty());
}

void TestSetupDlg::enterInABoxIsSetup()
{
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(true);
    Box(0)->setFocus();
    // Return in a box acts as the set-up button: the same question, the same send, and the dialog
    // closes with IDOK.
    QTest::keyClick(Box(0), Qt::Key_Return);
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Do you want to reboot ?")});
    QCOMPARE(m_pFixture->Operations().last(), QStringLiteral("setLanSetup"));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CModalDialog::IDOK);
}

void TestSetupDlg::wrongStaticAddressIsRefusedNamingTheField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("address out of range")
        << 0 << QStringLiteral("300.1.1.1")
        << QStringLiteral("IP Address: '300.1.1.1' is not an IPv4 address.");
    QTest::newRow("address empty") << 0 << QString() << QStringLiteral("IP Address is empty.");
    QTest::newRow("address 0.0.0.0")
        << 0 << QStringLiteral("0.0.0.0") << QStringLiteral("IP Address: '0.0.0.0' names no host.");
    QTest::newRow("address 255.255.255.255")
        << 0 << QStringLiteral("255.255.255.255")
        << QStringLiteral("IP Address: '255.255.255.255' is the broadcast address.");
    QTest::newRow("mask 0.0.0.0")
        << 1 << QStringLiteral("0.0.0.0")
        << QStringLiteral("Subnet Mask: '0.0.0.0' would put every address in the player's subnet.");
    QTest::newRow("gateway outside the subnet")
        << 2 << QStringLiteral("10.0.1.1")
        << QStringLiteral(
               "Default Gateway: '10.0.1.1' is outside the subnet 10.0.0.0/255.255.255.0.");
    QTest::newRow("mask not numbers")
        << 1 << QStringLiteral("abc.def")
        << QStringLiteral("Subnet Mask: 'abc.def' is not a subnet mask.");
    QTest::newRow("mask with a gap")
        << 1 << QStringLiteral("255.0.255.0")
        << QStringLiteral("Subnet Mask: '255.0.255.0' is not a subnet mask.");
    QTest::newRow("mask empty") << 1 << QString() << QStringLiteral("Subnet Mask is empty.");
    QTest::newRow("gateway with a port")
        << 2 << QStringLiteral("10.0.0.1:80")
        << QStringLiteral("Default Gateway: '10.0.0.1:80' is not an IPv4 address.");
    QTest::newRow("first name server a host name")
        << 3 << QStringLiteral("dns.example")
        << QStringLiteral("Primary Dns Server: 'dns.example' is not an IPv4 address.");
    QTest::newRow("second name server with a blank")
        << 4 << QStringLiteral(" 10.0.0.3")
        << QStringLiteral("Secondary Dns Server: ' 10.0.0.3' is not an IPv4 address.");
}

void TestSetupDlg::wrongStaticAddressIsRefusedNamingTheField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    Open(true);
    m_pDialog->activateWindow();
    Box(field)->setText(text);
    Setup();
    // Neither the reboot question nor anything sent: only what is wrong.
    QCOMPARE(boxes.Texts(), QStringList{message});
    QCOMPARE(m_pFixture->Operations(), QStringList{QStringLiteral("getLanSetup")});
    QVERIFY(m_pDialog->isVisible());
    // Focus goes to the refused box, so the user can correct it at once.
    QCOMPARE(m_pDialog->focusWidget(), Box(field));
}

void TestSetupDlg::emptyGatewayAndNameServersAreSent()
{
    CMessageBoxRecorder boxes(QMessageBox::No);
    Open(true);
    // Clears the gateway and both name servers; only the address and the mask are required.
    for (int field = 2; field < CSetupDlg::ADDRESS_FIELDS; ++field)
        Box(field)->clear();
    Setup();
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Do you want to reboot ?")});
    QStringList expected = Fields(NetSetup(QString(), QStringLiteral("10.0.0")));
    for (int field = 2; field < CSetupDlg::ADDRESS_FIELDS; ++field)
        expected[field].clear();
    // The empty fields are stored as empty strings, while the address and the mask keep their
    // loaded values.
    QCOMPARE(Fields(m_pFixture->State().m_lanSetup), expected);
}

KESTAVON_UI_TEST_MAIN(TestSetupDlg)
#include "tst_setupdlg.moc"
