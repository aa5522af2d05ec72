#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "busyrunner.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "postedmessage.h"
#include "statusline.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The device page against a simulated class-2 player: renaming, switching
// Wi-Fi, and what the user sees when the player cannot be reached.
class TestSetupMainView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void applyRenamesThePlayerAndItsLine();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void nameAPlayerCannotKeepIsRefused_data();
    void nameAPlayerCannotKeepIsRefused();
    void failedApplyShowsTheErrorAndKeepsTheOldName();
    void wifiBoxSwitchesThePlayer_data();
    void wifiBoxSwitchesThePlayer();
    void failedWifiChangeShowsTheErrorAndKeepsTheClick();
    void failureWithoutTextNamesTheAction();
    void failureIsSaidPlainlyFirst_data();
    void failureIsSaidPlainlyFirst();
    void rebootAsksFirst_data();
    void rebootAsksFirst();
    void pageNeedsOnlyTheManagerAndTellsByItsSignal();
    void anotherPlayerShowsNothingOfTheOneBefore_data();
    void anotherPlayerShowsNothingOfTheOneBefore();
    void whileAnotherPlayerIsReadTheOldPageIsGone();

private:
    // The page is the window's MainView, so every control lookup goes through the live window the
    // fixture runs.
    QWidget *Page() { return &m_pFixture->Window().MainView(); }
    template <typename T> T *PageControl(int id)
    {
        return CTemplateBuilder::Control<T>(Page(), id);
    }
    // Reads the name stored on the simulated Kitchen player, not the name the page shows.
    QString DeviceName() const;
    // The texts of the name and of the six information labels.
    QStringList ShownValues();

    // Created in init and destroyed in cleanup, so each test starts from a freshly started window
    // and network.
    std::unique_ptr<CMainWindowFixture> m_pFixture;
};

namespace {

// Uses the fixture's own bound, so the QTRY waits here match the ones inside the fixture.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
const QString KITCHEN = QStringLiteral("127.0.0.3");
const QString LIVING_ROOM = QStringLiteral("127.0.0.2");
// The unreached player's line, then the cause, in every box about it.
const QString KITCHEN_REFUSED =
    QStringLiteral("The player \"Kitchen\" at 127.0.0.3 could not be reached.\n"
                   "error: socket connection failed");

// Changes the box as a person would: with the mouse, with the keyboard, or
// through the action a screen reader offers, which toggles the box without
// any click.
void ChangeBox(QCheckBox *box, const QString &how)
{
    if (how == QLatin1String("mouse")) {
        // Clicks near the left edge at mid-height, on the box's indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    } else if (how == QLatin1String("space")) {
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        // Fails the row if the box offers no accessible toggle action; doAction changes the box
        // without any mouse or key event.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
        QVERIFY(face && face->actionInterface());
        const QString action = QAccessibleActionInterface::toggleAction();
        QVERIFY(face->actionInterface()->actionNames().contains(action));
        face->actionInterface()->doAction(action);
    }
}

// Counts the requests one player received that mention setWifiOnOff, so a test can tell whether a
// Wi-Fi change was sent at all and how often.
qsizetype WifiRequests(const CSimNetwork &network, const QString &ip)
{
    qsizetype count = 0;
    for (const QByteArray &request : network.ReceivedRequests(ip))
        count += request.contains("setWifiOnOff") ? 1 : 0;
    return count;
}

} // namespace

void TestSetupMainView::init()
{
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QList<CSimPlayerConfig> players = CMainWindowFixture::DemoPlayers();
    // Only the first two demo players are started, so the list is expected to hold two lines.
    players = players.mid(0, 2);
    QString error;
    QVERIFY2(m_pFixture->Start(players, &error), qPrintable(error));
    QVERIFY(m_pFixture->WaitForDevices(2));
    // Every test starts on Kitchen's page, read from the player.
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
}

void TestSetupMainView::cleanup()
{
    m_pFixture.reset();
}

QString TestSetupMainView::DeviceName() const
{
    return m_pFixture->Network().State(KITCHEN).m_strDeviceName;
}

QStringList TestSetupMainView::ShownValues()
{
    // The name comes first, then INFO_FIELDS labels with consecutive IDs from IDC_LAN_IP, so index
    // 1 is the LAN address label.
    QStringList values{PageControl<QLabel>(CSetupMainView::IDC_DEVICE_NAME)->text()};
    for (int field = 0; field < CSetupMainView::INFO_FIELDS; ++field)
        values.append(PageControl<QLabel>(CSetupMainView::IDC_LAN_IP + field)->text());
    return values;
}

void TestSetupMainView::applyRenamesThePlayerAndItsLine()
{
    QListWidget *list = m_pFixture->DeviceList();
    const int line = m_pFixture->Line(QStringLiteral("Kitchen"));
    PageControl<QLineEdit>(1005)->setText(QStringLiteral("Den"));
    PageControl<QPushButton>(1006)->click();

    // The rename reaches the player, and the page's name label shows it at once.
    QCOMPARE(DeviceName(), QStringLiteral("Den"));
    QCOMPARE(PageControl<QLabel>(1013)->text(), QStringLiteral("Den"));
    // The text stays in the box until the page is loaded again.
    QCOMPARE(PageControl<QLineEdit>(1005)->text(), QStringLiteral("Den"));
    // Same line, new name, still selected; the manager's entry follows.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(line)->text(), QStringLiteral("Den"));
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(line)});
    QCOMPARE(m_pFixture->Window().Manager().GetDevices().at(line).name, QStringLiteral("Den"));
    // Still the same player: choosing its line again asks it nothing.
    const qsizetype requests = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    list->clearSelection();
    m_pFixture->ClickLine(line);
    QCOMPARE(m_pFixture->Network().ReceivedRequests(KITCHEN).size(), requests);
}

void TestSetupMainView::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // A name of spaces and a tab alone is refused like an empty one.
    QTest::newRow("blanks only") << QStringLiteral("  \t ");
}

// A nameless player would be a blank line in the list, told apart from no
// other.
void TestSetupMainView::emptyNameIsRefused()
{
    QFETCH(QString, name);
    CMessageBoxRecorder boxes;
    const qsizetype requests = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    PageControl<QLineEdit>(1005)->setText(name);
    PageControl<QPushButton>(1006)->click();
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("The new name is empty.")});
    // Nothing is sent for a refused name, and the player, the label and the list line keep
    // "Kitchen".
    QCOMPARE(m_pFixture->Network().ReceivedRequests(KITCHEN).size(), requests);
    QCOMPARE(DeviceName(), QStringLiteral("Kitchen"));
    QCOMPARE(PageControl<QLabel>(1013)->text(), QStringLiteral("Kitchen"));
    QCOMPARE(m_pFixture->DeviceList()->selectedItems().first()->text(), QStringLiteral("Kitchen"));
}

void TestSetupMainView::nameAPlayerCannotKeepIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // An empty message marks a name that must pass.
    QTest::addColumn<QString>("message"); // empty: the name is sent

    QTest::newRow("an escape sequence is refused")
        << QStringLiteral("Den\x1b[2J")
        << QStringLiteral("The new name holds a control character (U+001B).");
    QTest::newRow("a tab is refused")
        << QStringLiteral("Den\tRoom")
        << QStringLiteral("The new name holds a control character (U+0009).");
    QTest::newRow("a C1 control is refused")
        << QStringLiteral("Den\u009b")
        << QStringLiteral("The new name holds a control character (U+009B).");
    // Lengths are counted in UTF-8 bytes, not characters. 33 copies of U+00FC take two bytes each,
    // 66 in all, which is over the limit of 64. The last row's 64 ASCII letters are exactly at the
    // limit and are sent.
    QTest::newRow("65 bytes are refused")
        << QString(65, QLatin1Char('x'))
        << QStringLiteral("The new name is 65 bytes long (UTF-8); a player keeps at most 64.");
    QTest::newRow("33 two-byte letters are refused")
        << QString(33, QChar(0x00FC))
        << QStringLiteral("The new name is 66 bytes long (UTF-8); a player keeps at most 64.");
    QTest::newRow("64 bytes are sent") << QString(64, QLatin1Char('x')) << QString();
}

// What the player could not keep as typed is refused before anything is sent.
void TestSetupMainView::nameAPlayerCannotKeepIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    CMessageBoxRecorder boxes;
    const qsizetype requests = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    PageControl<QLineEdit>(1005)->setText(name);
    PageControl<QPushButton>(1006)->click();
    // A name that passes raises no box, and the player stores it exactly as typed.
    if (message.isEmpty()) {
        QVERIFY(boxes.Texts().isEmpty());
        QCOMPARE(DeviceName(), name);
        return;
    }
    QCOMPARE(boxes.Texts(), QStringList{message});
    QCOMPARE(m_pFixture->Network().ReceivedRequests(KITCHEN).size(), requests);
    QCOMPARE(DeviceName(), QStringLiteral("Kitchen"));
    QCOMPARE(PageControl<QLabel>(1013)->text(), QStringLiteral("Kitchen"));
}

void TestSetupMainView::failedApplyShowsTheErrorAndKeepsTheOldName()
{
    // The fault is set after the page was read, so only the rename meets it.
    m_pFixture->Network().SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    CMessageBoxRecorder boxes;
    PageControl<QLineEdit>(1005)->setText(QStringLiteral("Den"));
    PageControl<QPushButton>(1006)->click();

    QCOMPARE(boxes.Texts(), QStringList{KITCHEN_REFUSED});
    // The failure is shown with a warning icon.
    QCOMPARE(boxes.Requests().first().m_icon, QMessageBox::Warning);
    QCOMPARE(PageControl<QLabel>(1013)->text(), QStringLiteral("Kitchen"));
    QCOMPARE(m_pFixture->DeviceList()->selectedItems().first()->text(), QStringLiteral("Kitchen"));
    QCOMPARE(DeviceName(), QStringLiteral("Kitchen"));
}

void TestSetupMainView::wifiBoxSwitchesThePlayer_data()
{
    QTest::addColumn<bool>("wifiOnBefore");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("sent");
    // Six rows: three ways of changing the box, each from Wi-Fi on and from Wi-Fi off. The box is
    // ticked when Wi-Fi is off, so ticking it sends OFF.
    for (const char *how : {"mouse", "space", "toggle action"}) {
        QTest::addRow("ticked by %s sends OFF", how)
            << true << QString::fromLatin1(how) << QStringLiteral("OFF");
        QTest::addRow("cleared by %s sends ON", how)
            << false << QString::fromLatin1(how) << QStringLiteral("ON");
    }
}

void TestSetupMainView::wifiBoxSwitchesThePlayer()
{
    QFETCH(bool, wifiOnBefore);
    QFETCH(QString, how);
    QFETCH(QString, sent);
    // To start from Wi-Fi off, the stored state is changed and the window is told that the device
    // list changed. The selection clears, and choosing Kitchen again reads the new state.
    if (!wifiOnBefore) {
        CSimPlayerState state = m_pFixture->Network().State(KITCHEN);
        state.m_wifiOn = false;
        m_pFixture->Network().SetState(KITCHEN, state);
        // Load the page again from the player.
        CPostedMessage::Post(&m_pFixture->Window(), WM_DEVICE_LIST_CHANGED);
        QTRY_VERIFY_WITH_TIMEOUT(m_pFixture->DeviceList()->selectedItems().isEmpty(), WAIT_MS);
        QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Kitchen"), true));
    }
    auto *box = PageControl<QCheckBox>(1007);
    // The box shows the state read from the player: ticked only when its Wi-Fi is off.
    QTRY_COMPARE_WITH_TIMEOUT(box->isChecked(), !wifiOnBefore, WAIT_MS);
    // Showing what the player said is no change of the user's.
    QCOMPARE(WifiRequests(m_pFixture->Network(), KITCHEN), 0);

    ChangeBox(box, how);
    QTRY_COMPARE_WITH_TIMEOUT(box->isChecked(), wifiOnBefore, WAIT_MS);
    // The player's stored state flips to the opposite of its starting value.
    QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->Network().State(KITCHEN).m_wifiOn, !wifiOnBefore,
                              WAIT_MS);
    // Exactly one switch request is sent for one change of the box, however it was made.
    QCOMPARE(WifiRequests(m_pFixture->Network(), KITCHEN), 1);
    const QByteArray last = m_pFixture->Network().ReceivedRequests(KITCHEN).last();
    QVERIFY(last.contains("setWifiOnOff"));
    QVERIFY(last.contains(sent.toLatin1()));
}

void TestSetupMainView::failedWifiChangeShowsTheErrorAndKeepsTheClick()
{
    m_pFixture->Network().SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    CMessageBoxRecorder boxes;
    auto *box = PageControl<QCheckBox>(1007);
    // Kitchen starts with Wi-Fi on, so the box starts clear.
    QVERIFY(!box->isChecked());
    box->click();
    QCOMPARE(boxes.Texts(), QStringList{KITCHEN_REFUSED});
    // Not set back: the box shows what the user clicked, not the player.
    QVERIFY(box->isChecked());
    // The player keeps Wi-Fi on, while the box shows the user's click.
    QVERIFY(m_pFixture->Network().State(KITCHEN).m_wifiOn);
}

// A status reply without errcode fails without a text; the box says what
// failed instead of showing nothing.
void TestSetupMainView::failureWithoutTextNamesTheAction()
{
    // The fault hits every request from the page, so both the Wi-Fi click and the rename meet it.
    m_pFixture->Network().SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::NoErrcode});
    CMessageBoxRecorder boxes;
    PageControl<QCheckBox>(1007)->click();
    PageControl<QLineEdit>(1005)->setText(QStringLiteral("Den"));
    PageControl<QPushButton>(1006)->click();
    // One box for each action, in the order they were made; Wi-Fi was on, so the click was a
    // switch to off.
    QCOMPARE(boxes.Texts(), (QStringList{QStringLiteral("Switching Wi-Fi off failed."),
                                         QStringLiteral("Renaming the player failed.")}));
}

void TestSetupMainView::failureIsSaidPlainlyFirst_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");
    // Builds the player's own error line for an operation, placed after a newline so it follows
    // the plain sentence.
    const auto refusal = [](const char *operation) {
        return QStringLiteral("\ntavrion setup error : command=%1, errcode =0")
            .arg(QLatin1String(operation));
    };
    QTest::newRow("a name the player refuses")
        << int(CSetupMainView::IDC_APPLY) << int(CSimFault::EKind::Errcode)
        << QStringLiteral("The player refused the name 'Den'.") + refusal("setDeviceName");
    QTest::newRow("Wi-Fi the player will not switch")
        << int(CSetupMainView::IDC_WIFI_OFF) << int(CSimFault::EKind::Errcode)
        << QStringLiteral("The player refused to switch its Wi-Fi off.") + refusal("setWifiOnOff");
    // A connection closed without a reply gives the action's sentence, followed by the cause
    // "Invalid Packet".
    QTest::newRow("a rename answered with nothing readable")
        << int(CSetupMainView::IDC_APPLY) << int(CSimFault::EKind::CloseWithoutReply)
        << QStringLiteral("Renaming the player failed.\nerror: Invalid Packet");
    QTest::newRow("a reboot that cannot reach the player")
        << int(CSetupMainView::IDC_REBOOT) << int(CSimFault::EKind::Refuse) << KITCHEN_REFUSED;
}

// What failed in the user's words, then the player's own text; the status
// line says no success, and no new search waits for a restart.
void TestSetupMainView::failureIsSaidPlainlyFirst()
{
    QFETCH(int, button);
    QFETCH(int, fault);
    QFETCH(QString, text);
    // The fault kind travels through the data table as an int and is cast back here.
    m_pFixture->Network().SetFault(KITCHEN,
                                   CSimFault{.m_kind = static_cast<CSimFault::EKind>(fault)});
    // The status text before the click, so the check after it proves no success message replaced
    // it.
    const QString status = m_pFixture->Window().StatusLine().Text();
    // Yes answers the reboot question for the reboot row; the other rows raise only the failure
    // box.
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    // The name is typed in every row, so the rename rows send "Den".
    PageControl<QLineEdit>(CSetupMainView::IDC_NEW_NAME)->setText(QStringLiteral("Den"));
    PageControl<QAbstractButton>(button)->click();
    QCOMPARE(boxes.Texts().last(), text);
    QCOMPARE(boxes.Requests().last().m_buttons, CMessageBox::EButtons::Ok);
    QCOMPARE(m_pFixture->Window().StatusLine().Text(), status);
    // After things settle, the page is still shown, so no new search took it away.
    QVERIFY(m_pFixture->Settle());
    QVERIFY(Page()->isVisible());
}

void TestSetupMainView::rebootAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No sends nothing") << false;
    QTest::newRow("Yes reboots, and the players are searched again") << true;
}

void TestSetupMainView::rebootAsksFirst()
{
    QFETCH(bool, yes);
    m_pFixture->ShortenRestarts();
    const qsizetype requests = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    // The set answer decides between the two rows.
    CMessageBoxRecorder boxes(yes ? QMessageBox::Yes : QMessageBox::No);
    PageControl<QPushButton>(CSetupMainView::IDC_REBOOT)->click();

    QCOMPARE(boxes.Texts(),
             QStringList{QStringLiteral("Do you want to reboot 'Kitchen' (127.0.0.3)?")});
    const CMessageBox::EButtons buttons = boxes.Requests().first().m_buttons;
    QCOMPARE(buttons, CMessageBox::EButtons::YesNoDefaultNo);
    // No is the default button, so Return at the question does not reboot.
    QCOMPARE(CMessageBox::DefaultButton(buttons), QMessageBox::No);
    if (!yes) {
        QVERIFY(m_pFixture->Settle());
        // Answering No sends no request at all.
        QCOMPARE(m_pFixture->Network().ReceivedRequests(KITCHEN).size(), requests);
        QVERIFY(Page()->isVisible());
        return;
    }
    // Sent without waiting for an answer: the player may still be reading it.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pFixture->Network().ReceivedRequests(KITCHEN).last().contains("rebootDevice"), WAIT_MS);
    // After the reboot a new search runs, and Kitchen is listed again once it has ended.
    QVERIFY(m_pFixture->WaitForNewSearch(2));
    QVERIFY(m_pFixture->Line(QStringLiteral("Kitchen")) >= 0);
}

// The page holds the manager, not the window: it shows the manager's record
// wherever it stands, and a rename reaches the window only by the signal.
void TestSetupMainView::pageNeedsOnlyTheManagerAndTellsByItsSignal()
{
    // A bare manager holding one device is enough: RefreshView fills the labels from its record,
    // with no window and no network.
    CSetupManager manager;
    CDevice device;
    device.devicename = QStringLiteral("Attic");
    device.serialnumber = QStringLiteral("SN-ATTIC");
    manager.SetDevice(device);
    CSetupMainView alone(manager);
    alone.RefreshView();
    QCOMPARE(CTemplateBuilder::Control<QLabel>(&alone, 1013)->text(), QStringLiteral("Attic"));
    QCOMPARE(CTemplateBuilder::Control<QLabel>(&alone, 1019)->text(), QStringLiteral("SN-ATTIC"));

    auto *page = static_cast<CSetupMainView *>(Page());
    // Records the page's DeviceRenamed signal during a real rename on the window's page.
    QSignalSpy renamed(page, &CSetupMainView::DeviceRenamed);
    PageControl<QLineEdit>(1005)->setText(QStringLiteral("Den"));
    PageControl<QPushButton>(1006)->click();
    QCOMPARE(renamed.count(), 1);
    // The signal carries the new name as its first argument.
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("Den"));
}

void TestSetupMainView::anotherPlayerShowsNothingOfTheOneBefore_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("failures");
    const QString refused = QStringLiteral("error: socket connection failed");
    // With every read refused, the name and all INFO_FIELDS labels are empty. All three reads are
    // listed as failed, each with the same cause.
    QTest::newRow("every read refused")
        << true << QStringList(1 + CSetupMainView::INFO_FIELDS, QString())
        << QStringLiteral("Reading the name failed: %1\nReading the Wi-Fi state failed: %1\n"
                          "Reading the device information failed: %1")
               .arg(refused);
    QStringList some(1 + CSetupMainView::INFO_FIELDS, QString());
    some[1] = QStringLiteral("127.0.0.77");
    QTest::newRow("no name, one field of the information")
        << false << some << QStringLiteral("Reading the name failed: error: Invalid Packet");
}

// Kitchen's page is shown; Living Room is chosen next and tells little or
// nothing. Its page must not pass Kitchen's values off as its own, and what
// the user does there goes to Living Room.
void TestSetupMainView::anotherPlayerShowsNothingOfTheOneBefore()
{
    QFETCH(bool, refused);
    QFETCH(QStringList, values);
    QFETCH(QString, failures);
    CSimNetwork &network = m_pFixture->Network();
    // Kitchen's page shows a value at index 2 before the switch, so empty values later mean the
    // page was cleared, not that it started blank.
    QVERIFY(!ShownValues().at(2).isEmpty());
    if (refused) {
        network.SetFault(LIVING_ROOM, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    } else {
        // Both faults are set on Living Room, each for its own operation; the expected row relies
        // on both taking effect.
        network.SetFault(LIVING_ROOM, CSimFault{.m_kind = CSimFault::EKind::CloseWithoutReply,
                                                .m_strOperation = QStringLiteral("getDeviceName")});
        network.SetFault(LIVING_ROOM, CSimFault{.m_kind = CSimFault::EKind::MalformedXml,
                                                .m_strOperation = QStringLiteral("getDeviceInfo"),
                                                .m_text = QStringLiteral(
                                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                    "<Tavrion operation=\"getDeviceInfo\" "
                                                    "errcode=\"1\"><lanip>127.0.0.77</lanip>"
                                                    "</Tavrion>")});
    }
    // Kitchen's request count, so the row can show that nothing done on Living Room's page reaches
    // Kitchen.
    const qsizetype kitchenRequests = network.ReceivedRequests(KITCHEN).size();
    CMessageBoxRecorder boxes;
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Living Room"), true));
    QVERIFY(m_pFixture->Settle());

    QCOMPARE(ShownValues(), values);
    QCOMPARE(PageControl<QLabel>(CSetupMainView::IDC_READ_FAILURES)->text(), failures);
    auto *wifi = PageControl<QCheckBox>(CSetupMainView::IDC_WIFI_OFF);
    // Unread, the state is neither on nor off and cannot be switched.
    QCOMPARE(wifi->checkState(), refused ? Qt::PartiallyChecked : Qt::Unchecked);
    QCOMPARE(wifi->isEnabled(), !refused);
    // The manager's current device is now Living Room.
    QCOMPARE(m_pFixture->Window().Manager().GetDevice().ip, LIVING_ROOM);

    PageControl<QLineEdit>(CSetupMainView::IDC_NEW_NAME)->setText(QStringLiteral("Den"));
    PageControl<QPushButton>(CSetupMainView::IDC_APPLY)->click();
    // The box is clicked only when it is enabled.
    if (!refused)
        wifi->click();
    QCOMPARE(network.ReceivedRequests(KITCHEN).size(), kitchenRequests);
    QCOMPARE(network.State(KITCHEN).m_strDeviceName, QStringLiteral("Kitchen"));
    if (refused) {
        // The failure names Living Room, not the player shown before.
        QCOMPARE(boxes.Texts().last(),
                 QStringLiteral("The player \"Living Room\" at 127.0.0.2 could not be reached.\n"
                                "error: socket connection failed"));
    } else {
        // The rename and the Wi-Fi switch reached Living Room: its name is "Den" and its Wi-Fi is
        // off.
        QCOMPARE(network.State(LIVING_ROOM).m_strDeviceName, QStringLiteral("Den"));
        QVERIFY(!network.State(LIVING_ROOM).m_wifiOn);
    }
}

void TestSetupMainView::whileAnotherPlayerIsReadTheOldPageIsGone()
{
    // Long enough for the window to paint many times while it waits.
    m_pFixture->Network().SetFault(LIVING_ROOM,
                                   CSimFault{.m_kind = CSimFault::EKind::Delay,
                                             .m_strOperation = QStringLiteral("getDeviceName"),
                                             .m_delayMs = 300});
    // Kitchen's values, taken before the switch, so the probe can tell whether they are still
    // shown.
    const QStringList kitchen = ShownValues();
    bool looked = false;
    bool kitchenShown = false;
    QTimer probe;
    // Fires every 5 ms, and looks only while CBusyRunner reports busy, that is while Living Room
    // is being read. It flags any moment when the page is visible with Kitchen's values.
    connect(&probe, &QTimer::timeout, this, [&] {
        if (!CBusyRunner::IsBusy())
            return;
        looked = true;
        if (Page()->isVisible() && ShownValues() == kitchen)
            kitchenShown = true;
    });
    probe.start(5);
    QVERIFY(m_pFixture->SelectAndWaitForPage(QStringLiteral("Living Room"), true));
    probe.stop();
    // Proves that the probe looked at least once during the read, so the next check was not passed
    // by default.
    QVERIFY(looked);
    QVERIFY(!kitchenShown);
    // Once the read has ended, the page shows Living Room's name.
    QCOMPARE(PageControl<QLabel>(CSetupMainView::IDC_DEVICE_NAME)->text(),
             QStringLiteral("Living Room"));
}

KESTAVON_UI_TEST_MAIN(TestSetupMainView)
#include "tst_setupmainview.moc"
