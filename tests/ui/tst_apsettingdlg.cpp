/*
 * Checks the access point settings dialog against a simulated player, one fresh player per test.
 * init starts a CPlayerFixture with five known networks, and Open builds either the "other access
 * point" form or the form for a listed network. Click presses a button and gathers what followed:
 * the dialog's result, and the slice of the player's operation log that the click produced.
 * CMessageBoxRecorder answers every message box and keeps its text and buttons, so the tests can
 * also check what was asked or reported. The checks cover which controls each situation shows,
 * what Connect and Remove send and return, and how the dialog handles missing input, bad ESSIDs,
 * failures and the keyboard.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "apsettingdlg.h"
#include "messageboxrecorder.h"
#include "playerfixture.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The access point settings against a simulated player: which controls each
// situation shows, and what "Connect" and "Remove" send and return.
class TestAPSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stateTable_data();
    void stateTable();
    void encryptionListIsSorted();
    void passwordBoxFollowsTheTickAndKeepsItsText();
    void connectNeedsItsInput_data();
    void connectNeedsItsInput();
    void otherAccessPointSendsTheChosenEncryption();
    void essidAPlayerCannotKeepIsRefused_data();
    void essidAPlayerCannotKeepIsRefused();
    void failedConnectIsSaidPlainlyAndKeepsTheDialog_data();
    void failedConnectIsSaidPlainlyAndKeepsTheDialog();
    void failedRemoveShowsTheErrorAndReturnsTwo();
    void removeQuestionNamesTheNetworkAndDefaultsToNo_data();
    void removeQuestionNamesTheNetworkAndDefaultsToNo();
    void resetThatNeverReachedThePlayerIsReported();
    void closeEnterAndEscape_data();
    void closeEnterAndEscape();
    void savedAccessPointConnectsWithTheKeptPassword();
    void noButtonIsTheDefault_data();
    void noButtonIsTheDefault();

private:
    // With other set, only the fixture's manager reaches the dialog, and essid, connected, saved
    // and key are ignored. Otherwise key defaults to "KEY" for tests that never look at the
    // encryption.
    std::unique_ptr<CAPSettingDlg> Open(bool other, const QString &essid = {},
                                        const QString &connected = {}, const QString &saved = {},
                                        const QString &key = QStringLiteral("KEY"));

    // Built in init and dropped in cleanup, so every test and every data row starts from the same
    // five networks, with no faults and an empty operation log.
    std::unique_ptr<CPlayerFixture> m_pFixture;
};

namespace {

using Ids = QList<int>;

// The player's networks at the start of each test.
constexpr qsizetype ACCESS_POINTS = 5;

// Every control whose visibility the situations change.
const Ids STATE_CONTROLS = {CAPSettingDlg::IDC_ESSID,
                            CAPSettingDlg::IDC_ENCRYPTION_KEY,
                            CAPSettingDlg::IDC_ENCRYPTION_LIST,
                            CAPSettingDlg::IDC_INPUT_PASSWORD,
                            CAPSettingDlg::IDC_PASSWORD_LABEL,
                            CAPSettingDlg::IDC_PASSWORD,
                            CAPSettingDlg::IDC_REMOVE,
                            CAPSettingDlg::IDC_CONNECT,
                            CAPSettingDlg::IDC_CLOSE};

// What a click leaves behind: the result (0 while the dialog stays open) and
// the player's requests that followed.
struct SOutcome
{
    // Zero also stands for "still open", so a test cannot tell a closed dialog whose result is 0
    // from one that stayed open.
    int m_nResult = 0;
    // Only the operations logged between the start and the end of one click.
    QStringList m_operations;
};

// Every network gets the same quality, so nothing in these tests can depend on ordering by signal.
CSimAccessPoint AccessPoint(const QString &essid, const QString &key, bool connected, bool saved)
{
    CSimAccessPoint accessPoint;
    accessPoint.m_strEssid = essid;
    accessPoint.m_strEncryptionKey = key;
    accessPoint.m_strQuality = QStringLiteral("70");
    accessPoint.m_connected = connected;
    accessPoint.m_saved = saved;
    return accessPoint;
}

// Returns the first network marked connected, or an empty string when there is none. This tells
// whether a connect moved the player's connection.
QString ConnectedEssid(const CSimPlayerState &state)
{
    for (const CSimAccessPoint &accessPoint : state.m_accessPoints) {
        if (accessPoint.m_connected)
            return accessPoint.m_strEssid;
    }
    return {};
}

// Fetches a dialog control by its template id, cast to the widget type the test needs.
template <typename T> T *Child(const QWidget *dialog, int id)
{
    return CTemplateBuilder::Control<T>(dialog, id);
}

// Clicks as a person would; a dialog ended by the click reports its result.
SOutcome Click(CPlayerFixture &fixture, CAPSettingDlg &dialog, int button)
{
    // Takes the log length before the click, so the earlier steps of a test are left out of the
    // outcome.
    const qsizetype before = fixture.Operations().size();
    // Anything the click starts has to finish before click() returns, because the outcome is read
    // straight after it. A request answered later would not show up in m_operations.
    Child<QPushButton>(&dialog, button)->click();
    SOutcome outcome;
    // A click that leaves the dialog visible counts as result 0, whatever result() holds at that
    // moment.
    outcome.m_nResult = dialog.isVisible() ? 0 : dialog.result();
    outcome.m_operations = fixture.Operations().mid(before);
    return outcome;
}

} // namespace

void TestAPSettingDlg::init()
{
    CSimPlayerConfig player = CPlayerFixture::DefaultPlayer();
    // Indexes matter to later tests: 0 Home (connected and saved), 1 Cafe (saved), 2 Street
    // (unsaved WEP), then two open networks. failedConnect and savedAccessPoint change entries 1
    // and 2 by index.
    player.m_state.m_accessPoints = {
        AccessPoint(QStringLiteral("Home"), QStringLiteral("WPA2"), true, true),
        AccessPoint(QStringLiteral("Cafe"), QStringLiteral("WPA"), false, true),
        AccessPoint(QStringLiteral("Street"), QStringLiteral("WEP"), false, false),
        // Players name an open network either way.
        AccessPoint(QStringLiteral("Square"), QStringLiteral("OPEN"), false, false),
        AccessPoint(QStringLiteral("Lobby"), QStringLiteral("NONE"), false, false)};
    m_pFixture = std::make_unique<CPlayerFixture>();
    QString error;
    // A player that fails to start stops the test here, with the fixture's own error text.
    QVERIFY2(m_pFixture->Start(player, &error), qPrintable(error));
}

void TestAPSettingDlg::cleanup()
{
    m_pFixture.reset();
}

std::unique_ptr<CAPSettingDlg> TestAPSettingDlg::Open(bool other, const QString &essid,
                                                      const QString &connected,
                                                      const QString &saved, const QString &key)
{
    // Both forms get the same manager, so the requests of either dialog land in the same fixture
    // log.
    std::unique_ptr<CAPSettingDlg> dialog =
        other
            ? std::make_unique<CAPSettingDlg>(m_pFixture->Manager())
            : std::make_unique<CAPSettingDlg>(m_pFixture->Manager(), essid, key, connected, saved);
    // Shown at once, because QWidget::isVisible is false for every child of a hidden window, and
    // the visibility checks would fail otherwise.
    dialog->show();
    return dialog;
}

void TestAPSettingDlg::stateTable_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<QString>("saved");
    // Raw control ids, compared by value with STATE_CONTROLS. An id listed here that is not in
    // STATE_CONTROLS would never be checked.
    QTest::addColumn<Ids>("shown");
    QTest::addColumn<QString>("password"); // typed before "Connect"
    QTest::addColumn<int>("connectResult");
    QTest::addColumn<QStringList>("connectSends");
    QTest::addColumn<int>("removeResult");
    QTest::addColumn<QStringList>("removeSends");

    const QString connectAp = QStringLiteral("connectAp");
    const QString deleteProfile = QStringLiteral("deleteProfile");
    // The essid column is not passed to the dialog in this row. The test types "Hidden" into the
    // empty box instead, and connecting adds a sixth network with result 3.
    QTest::newRow("other access point")
        << true << QStringLiteral("Hidden") << QString() << QString()
        << Ids{1024, 1045, 1031, 1026, 1028, 1029} << QStringLiteral("pw") << 3
        << QStringList{connectAp} << 0 << QStringList();
    // Connect is not shown here, so the password and connect columns go unused. Remove sends the
    // profile deletion followed by a render reset and ends with 4.
    QTest::newRow("listed, connected")
        << false << QStringLiteral("Home") << QStringLiteral("1") << QStringLiteral("1")
        << Ids{1024, 1025, 1027, 1029} << QString() << 0 << QStringList() << 4
        << QStringList{deleteProfile, QStringLiteral("resetRender")};
    // Connect works with no password typed and no box shown, and leaves the network count at five.
    // Remove sends only the deletion and ends with 5.
    QTest::newRow("listed, saved, not connected")
        << false << QStringLiteral("Cafe") << QStringLiteral("0") << QStringLiteral("1")
        << Ids{1024, 1025, 1023, 1027, 1028, 1029} << QString() << 3 << QStringList{connectAp} << 5
        << QStringList{deleteProfile};
    // The row after this one must show exactly the same controls. "true" for connected and " 1",
    // with its leading space, for saved both count as no.
    QTest::newRow("listed, neither")
        << false << QStringLiteral("Street") << QStringLiteral("0") << QStringLiteral("0")
        << Ids{1024, 1025, 1031, 1026, 1028, 1029} << QStringLiteral("pw") << 3
        << QStringList{connectAp} << 0 << QStringList();
    // Only the single character 1 means yes.
    QTest::newRow("connected 'true' counts as not connected")
        << false << QStringLiteral("Street") << QStringLiteral("true") << QStringLiteral(" 1")
        << Ids{1024, 1025, 1031, 1026, 1028, 1029} << QStringLiteral("pw") << 3
        << QStringList{connectAp} << 0 << QStringList();
}

void TestAPSettingDlg::stateTable()
{
    QFETCH(bool, other);
    QFETCH(QString, essid);
    QFETCH(QString, connected);
    QFETCH(QString, saved);
    QFETCH(Ids, shown);
    QFETCH(QString, password);
    QFETCH(int, connectResult);
    QFETCH(QStringList, connectSends);
    QFETCH(int, removeResult);
    QFETCH(QStringList, removeSends);
    // Yes is the answer to the Remove question, so the deletion really runs.
    CMessageBoxRecorder boxes(QMessageBox::Yes);

    std::unique_ptr<CAPSettingDlg> dialog = Open(other, essid, connected, saved);
    // Each of the nine controls is checked both ways: shown when listed, hidden when not. The
    // failing control id becomes the message.
    for (int id : STATE_CONTROLS)
        QVERIFY2(Child<QWidget>(dialog.get(), id)->isVisible() == shown.contains(id),
                 qPrintable(QString::number(id)));
    auto *essidBox = Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ESSID);
    // The ESSID is editable only on the "other" form. A listed network's name stays fixed.
    QCOMPARE(essidBox->isEnabled(), other);
    // Hidden rather than disabled when the list takes its place.
    QCOMPARE(Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_KEY)->isEnabled(), other);
    QCOMPARE(essidBox->text(), other ? QString() : essid);
    QVERIFY(!Child<QCheckBox>(dialog.get(), CAPSettingDlg::IDC_INPUT_PASSWORD)->isChecked());
    // Only the "other" form starts on the encryption list. Its first entry in the sorted order is
    // OPEN.
    if (other) {
        // The list stands where the key box would be.
        const auto *list = Child<QComboBox>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_LIST);
        QCOMPARE(list->geometry(),
                 Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_KEY)->geometry());
        QCOMPARE(list->currentText(), QStringLiteral("OPEN"));
        // Typed after the checks above, which expect the box to start empty.
        essidBox->setText(essid);
    }

    // Connect runs only when the row shows it. The password goes into the box even when that box
    // is hidden, which tests that the hidden box sends nothing but the empty text.
    if (shown.contains(CAPSettingDlg::IDC_CONNECT)) {
        Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD)->setText(password);
        const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
        QCOMPARE(outcome.m_nResult, connectResult);
        QCOMPARE(outcome.m_operations, connectSends);
        // The essid and password must appear next to each other, in this order, in the last
        // connect request.
        const QByteArray request = m_pFixture->LastRequest(QStringLiteral("connectAp"));
        QVERIFY(request.contains("<essid>" + essid.toLatin1() + "</essid><password>" +
                                 password.toLatin1() + "</password>"));
        // A listed network is joined in place. Only the "other" form adds one, for example 5 + 1 =
        // 6 in the first row.
        QCOMPARE(m_pFixture->State().m_accessPoints.size(), ACCESS_POINTS + (other ? 1 : 0));
    }
    if (shown.contains(CAPSettingDlg::IDC_REMOVE)) {
        // A new dialog, because a successful Connect above has already closed the first one.
        dialog = Open(other, essid, connected, saved);
        const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_REMOVE);
        QCOMPARE(outcome.m_nResult, removeResult);
        QCOMPARE(outcome.m_operations, removeSends);
        QVERIFY(m_pFixture->LastRequest(QStringLiteral("deleteProfile"))
                    .contains("<essid>" + essid.toLatin1() + "</essid>"));
        // Exactly one box, the Remove question. So a Connect in the same row showed no box at all.
        QCOMPARE(boxes.Texts().size(), 1);
        QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::YesNoDefaultNo);
    } else {
        // Rows without Remove must show no box, not even from Connect.
        QVERIFY(boxes.Texts().isEmpty());
    }
}

void TestAPSettingDlg::encryptionListIsSorted()
{
    std::unique_ptr<CAPSettingDlg> dialog = Open(true);
    const auto *list = Child<QComboBox>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_LIST);
    QStringList items;
    for (int line = 0; line < list->count(); ++line)
        items.append(list->itemText(line));
    // Plain character order: "WPA/WPA2" comes before "WPA2" because '/' sorts below '2'.
    // otherAccessPointSendsTheChosenEncryption depends on this when it picks index 3.
    QCOMPARE(items,
             (QStringList{QStringLiteral("OPEN"), QStringLiteral("WEP"), QStringLiteral("WPA"),
                          QStringLiteral("WPA/WPA2"), QStringLiteral("WPA2")}));
}

void TestAPSettingDlg::passwordBoxFollowsTheTickAndKeepsItsText()
{
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, QStringLiteral("Cafe"), QStringLiteral("0"), QStringLiteral("1"));
    auto *tick = Child<QCheckBox>(dialog.get(), CAPSettingDlg::IDC_INPUT_PASSWORD);
    auto *box = Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD);
    auto *label = Child<QLabel>(dialog.get(), CAPSettingDlg::IDC_PASSWORD_LABEL);
    // The click lands 4 pixels from the left edge, on the check indicator, so a real mouse press
    // toggles the tick.
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(4, tick->height() / 2));
    QVERIFY(box->isVisible() && label->isVisible());
    // The password is shown as typed, not masked.
    QCOMPARE(box->echoMode(), QLineEdit::Normal);
    box->setText(QStringLiteral("typed"));
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(4, tick->height() / 2));
    QVERIFY(!box->isVisible() && !label->isVisible());
    // Unticking hides the box and label but keeps the text, which a later tick shows again.
    QCOMPARE(box->text(), QStringLiteral("typed"));
}

void TestAPSettingDlg::connectNeedsItsInput_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("key"); // listed: as the player reports it; other: the one chosen
    QTest::addColumn<QString>("saved");
    // 0: never ticked; 1: ticked, then typed; 2: ticked, typed, then unticked again.
    QTest::addColumn<int>("ticks"); // clicks on "input password"
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: the connect is sent
    QTest::addColumn<int>("box");         // the box given the focus with the message

    const QString wpa2 = QStringLiteral("WPA2");
    const QString open = QStringLiteral("OPEN");
    const int password = CAPSettingDlg::IDC_PASSWORD;
    // An open network with an empty password is sent as is. The expected box id of 0 is unused
    // when there is no message.
    QTest::newRow("other, open network without a password is sent")
        << true << QStringLiteral("Hidden") << open << QString() << 0 << QString() << QString()
        << 0;
    QTest::newRow("other, encrypted network without a password names the password")
        << true << QStringLiteral("Hidden") << wpa2 << QString() << 0 << QString()
        << QStringLiteral("The password is empty: 'Hidden' uses WPA2, which needs one.")
        << password;
    QTest::newRow("other, no essid names the essid")
        << true << QString() << wpa2 << QString() << 0 << QStringLiteral("pw")
        << QStringLiteral("The ESSID is empty.") << int(CAPSettingDlg::IDC_ESSID);
    QTest::newRow("listed OPEN network without a password is sent")
        << false << QStringLiteral("Square") << open << QStringLiteral("0") << 0 << QString()
        << QString() << 0;
    QTest::newRow("listed NONE network without a password is sent")
        << false << QStringLiteral("Lobby") << QStringLiteral("NONE") << QStringLiteral("0") << 0
        << QString() << QString() << 0;
    QTest::newRow("neither, empty password names the password")
        << false << QStringLiteral("Street") << QStringLiteral("WEP") << QStringLiteral("0") << 0
        << QString() << QStringLiteral("The password is empty: 'Street' uses WEP, which needs one.")
        << password;
    QTest::newRow("saved, never ticked: empty password is sent")
        << false << QStringLiteral("Cafe") << QStringLiteral("WPA") << QStringLiteral("1") << 0
        << QString() << QString() << 0;
    // The message tells the user both ways out: type a password, or untick to use the one the
    // player keeps.
    QTest::newRow("saved, ticked and left empty names the password")
        << false << QStringLiteral("Cafe") << QStringLiteral("WPA") << QStringLiteral("1") << 1
        << QString()
        << QStringLiteral("The password is empty: type one, or untick \"input password\" to "
                          "connect with the one the player keeps.")
        << password;
    // Two ticks leave the box hidden, yet "typed" is still sent in the request, unlike the untyped
    // saved row above.
    QTest::newRow("saved, typed then unticked is sent")
        << false << QStringLiteral("Cafe") << QStringLiteral("WPA") << QStringLiteral("1") << 2
        << QStringLiteral("typed") << QString() << 0;
}

// "Connect" either sends or says what is missing; it never does nothing.
void TestAPSettingDlg::connectNeedsItsInput()
{
    QFETCH(bool, other);
    QFETCH(QString, essid);
    QFETCH(QString, key);
    QFETCH(QString, saved);
    QFETCH(int, ticks);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(int, box);
    // No answer is set, because these paths show only Ok boxes or none.
    CMessageBoxRecorder boxes;

    // Connected is always "0" here, so Connect is shown in every row.
    std::unique_ptr<CAPSettingDlg> dialog = Open(other, essid, QStringLiteral("0"), saved, key);
    // On the "other" form the chosen encryption is picked from the list by its text. On a listed
    // network, key goes to the constructor as the player reports it.
    if (other) {
        Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ESSID)->setText(essid);
        auto *list = Child<QComboBox>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_LIST);
        // For example, "WPA2" selects index 4. A key missing from the list would give -1 and leave
        // no entry selected.
        list->setCurrentIndex(list->findText(key));
    }
    auto *tick = Child<QCheckBox>(dialog.get(), CAPSettingDlg::IDC_INPUT_PASSWORD);
    // Typed while shown; the box keeps it when the tick hides it again.
    if (ticks > 0)
        tick->click();
    Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD)->setText(password);
    // The loop runs ticks - 1 times. For ticks = 2 it clicks once more and hides the box again,
    // with the text kept.
    for (int tickCount = 1; tickCount < ticks; ++tickCount)
        tick->click();

    // A refusal must leave the dialog open and the log empty, and must put the focus on the
    // control the message names.
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.Texts(), QStringList{message});
        QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::Ok);
        QCOMPARE(outcome.m_nResult, 0);
        QVERIFY(outcome.m_operations.isEmpty());
        // Compares with the dialog's focus widget, so it works even when the test window does not
        // have the focus itself.
        QCOMPARE(dialog->focusWidget(), Child<QWidget>(dialog.get(), box));
        return;
    }
    QVERIFY(boxes.Texts().isEmpty());
    QCOMPARE(outcome.m_nResult, CAPSettingDlg::RESULT_CONNECTED);
    QCOMPARE(outcome.m_operations, QStringList{QStringLiteral("connectAp")});
    // essid, password and encryption key appear in this order. For example, Square is sent with an
    // empty password and the key OPEN.
    QVERIFY(m_pFixture->LastRequest(QStringLiteral("connectAp"))
                .contains("<essid>" + essid.toUtf8() + "</essid><password>" + password.toUtf8() +
                          "</password><encryptionkey>" + key.toUtf8() + "</encryptionkey>"));
    // The simulator has moved its connection to the chosen network.
    QCOMPARE(ConnectedEssid(m_pFixture->State()), essid);
}

void TestAPSettingDlg::otherAccessPointSendsTheChosenEncryption()
{
    std::unique_ptr<CAPSettingDlg> dialog = Open(true);
    Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ESSID)->setText(QStringLiteral("Hidden"));
    Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD)->setText(QStringLiteral("pw"));
    // Index 3 is "WPA/WPA2" in the sorted order that encryptionListIsSorted checks.
    Child<QComboBox>(dialog.get(), CAPSettingDlg::IDC_ENCRYPTION_LIST)->setCurrentIndex(3);
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
    QCOMPARE(outcome.m_nResult, CAPSettingDlg::RESULT_CONNECTED);
    QVERIFY(m_pFixture->LastRequest(QStringLiteral("connectAp"))
                .contains("<essid>Hidden</essid><password>pw</password>"
                          "<encryptionkey>WPA/WPA2</encryptionkey>"));
    // The new network is appended, so the last entry is the one just added, and it is now
    // connected.
    const CSimAccessPoint added = m_pFixture->State().m_accessPoints.last();
    QCOMPARE(added.m_strEssid, QStringLiteral("Hidden"));
    QVERIFY(added.m_connected);
}

void TestAPSettingDlg::essidAPlayerCannotKeepIsRefused_data()
{
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("message");

    QTest::newRow("an escape is refused")
        << QStringLiteral("Hidden\x1b]0;x\x07")
        << QStringLiteral("The ESSID holds a control character (U+001B).");
    // 33 ASCII letters are 33 UTF-8 bytes, one over the limit the message names.
    QTest::newRow("33 bytes are refused")
        << QString(33, QLatin1Char('n'))
        << QStringLiteral("The ESSID is 33 bytes long (UTF-8); a player keeps at most 32.");
}

void TestAPSettingDlg::essidAPlayerCannotKeepIsRefused()
{
    QFETCH(QString, essid);
    QFETCH(QString, message);
    CMessageBoxRecorder boxes;
    std::unique_ptr<CAPSettingDlg> dialog = Open(true);
    Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_ESSID)->setText(essid);
    // A password is typed so that the ESSID is the only thing wrong.
    Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD)->setText(QStringLiteral("pw"));
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
    // Exactly one box, with this exact text. The password check never shows a second one.
    QCOMPARE(boxes.Texts(), QStringList{message});
    // The dialog stays, for the user to mend the name.
    QCOMPARE(outcome.m_nResult, 0);
    QVERIFY(outcome.m_operations.isEmpty());
}

void TestAPSettingDlg::failedConnectIsSaidPlainlyAndKeepsTheDialog_data()
{
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("password");
    // Otherwise a CSimFault::EKind value, cast to int so it fits a data column.
    QTest::addColumn<int>("fault"); // -1: none, the player judges the password
    QTest::addColumn<QString>("message");

    // The player's own answer, which follows the plain sentence on a new line.
    const QString refusal = QStringLiteral("tavrion setup error : command=connectAp, errcode =0");
    // No fault is set. The simulator compares "wrong" with Street's stored password and refuses it
    // itself.
    QTest::newRow("a wrong password")
        << QStringLiteral("Street") << QStringLiteral("0") << QStringLiteral("wrong") << -1
        << QStringLiteral("The player refused the password for 'Street'.\n") + refusal;
    // Cafe is connected with an empty password, so the failure is worded as the password the
    // player keeps.
    QTest::newRow("the password the player keeps")
        << QStringLiteral("Cafe") << QStringLiteral("1") << QString()
        << int(CSimFault::EKind::Errcode)
        << QStringLiteral("The player could not join 'Cafe' with the password it keeps.\n") +
               refusal;
    // The player closes the connection without a reply.
    QTest::newRow("an answer that says nothing")
        << QStringLiteral("Street") << QStringLiteral("0") << QStringLiteral("street-secret")
        << int(CSimFault::EKind::CloseWithoutReply)
        << QStringLiteral("Connecting to 'Street' failed.\nerror: Invalid Packet");
    // The connection itself is refused.
    QTest::newRow("a player out of reach")
        << QStringLiteral("Street") << QStringLiteral("0") << QStringLiteral("street-secret")
        << int(CSimFault::EKind::Refuse)
        << QStringLiteral("The player at 127.0.0.2 could not be reached.\n"
                          "error: socket connection failed");
}

// The plain sentence first, the player's own text after it; the dialog stays
// with what was typed, and the mended password connects.
void TestAPSettingDlg::failedConnectIsSaidPlainlyAndKeepsTheDialog()
{
    QFETCH(QString, essid);
    QFETCH(QString, saved);
    QFETCH(QString, password);
    QFETCH(int, fault);
    QFETCH(QString, message);
    // Index 2 is Street. The changed copy is written back into the network, so the player checks
    // this password from now on.
    CSimPlayerState state = m_pFixture->State();
    state.m_accessPoints[2].m_strPassword = QStringLiteral("street-secret");
    m_pFixture->Network().SetState(CPlayerFixture::PlayerIp(), state);
    // A fault is set only for connectAp, so only the connect request is affected.
    if (fault >= 0)
        m_pFixture->SetFault(CSimFault{.m_kind = static_cast<CSimFault::EKind>(fault),
                                       .m_strOperation = QStringLiteral("connectAp")});
    CMessageBoxRecorder boxes;
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, essid, QStringLiteral("0"), saved, QStringLiteral("WEP"));
    auto *box = Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD);
    box->setText(password);

    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
    // Exactly one Ok box, with the whole two-part text.
    QCOMPARE(boxes.Texts(), QStringList{message});
    QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::Ok);
    QCOMPARE(outcome.m_nResult, 0);
    // Whatever was typed is still in the box, so the user can correct it.
    QCOMPARE(box->text(), password);

    // The fault is cleared before the second try, so the retry goes through the same open dialog.
    m_pFixture->Network().ClearFaults(CPlayerFixture::PlayerIp());
    // Street needs the right password for the retry. Cafe retries with an empty password, so the
    // kept one is used.
    if (saved != QStringLiteral("1"))
        box->setText(QStringLiteral("street-secret"));
    // The same dialog now connects, which also shows that the failure left it usable.
    QCOMPARE(Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT).m_nResult,
             CAPSettingDlg::RESULT_CONNECTED);
    QCOMPARE(ConnectedEssid(m_pFixture->State()), essid);
}

void TestAPSettingDlg::failedRemoveShowsTheErrorAndReturnsTwo()
{
    // No operation is named in the fault, so every request is refused, starting with the deletion.
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
    // Yes goes past the question, so the refusal comes from the player.
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, QStringLiteral("Cafe"), QStringLiteral("0"), QStringLiteral("1"));
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_REMOVE);
    // The last box is the error. The first is still the question answered Yes.
    QCOMPARE(outcome.m_nResult, CAPSettingDlg::RESULT_FAILED);
    QCOMPARE(boxes.Texts().last(), QStringLiteral("The player at 127.0.0.2 could not be reached.\n"
                                                  "error: socket connection failed"));
    QCOMPARE(boxes.Requests().last().m_buttons, CMessageBox::EButtons::Ok);
}

// The removal is answered late, and meanwhile the player stops taking
// connections: the reset cannot reach it, so the dialog must not end as if the
// player were restarting.
void TestAPSettingDlg::resetThatNeverReachedThePlayerIsReported()
{
    // The deletion is answered 2000 ms late. The watcher below must act within that time.
    m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Delay,
                                   .m_strOperation = QStringLiteral("deleteProfile"),
                                   .m_delayMs = 2000});
    // Set once, so the Refuse fault is installed only a single time.
    bool cutOff = false;
    QTimer watcher;
    // The timer can fire only while the event loop runs inside Click. A cutOff set to true shows
    // that the dialog keeps events flowing while it waits for the delayed answer.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!cutOff && m_pFixture->Operations().contains(QStringLiteral("deleteProfile"))) {
            cutOff = true;
            m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
        }
    });
    // Checks every 5 ms, well inside the 2000 ms delay, so the reset is refused before it is sent.
    watcher.start(5);
    CMessageBoxRecorder boxes(QMessageBox::Yes);
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, QStringLiteral("Home"), QStringLiteral("1"), QStringLiteral("1"));
    // Home is the connected network, so its removal is followed by a reset request.
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_REMOVE);
    watcher.stop();
    QVERIFY(cutOff);
    // The refused reset is not in the log, only the deletion that got through.
    QCOMPARE(outcome.m_operations, QStringList{QStringLiteral("deleteProfile")});
    // Still reported as removed, because the deletion succeeded. Only the reset failed.
    QCOMPARE(outcome.m_nResult, CAPSettingDlg::RESULT_REMOVED);
    QCOMPARE(boxes.Texts().last(),
             QStringLiteral("The access point was removed, but the player could not be told to "
                            "reset.\nThe player at 127.0.0.2 could not be reached.\n"
                            "error: socket connection failed"));
}

void TestAPSettingDlg::removeQuestionNamesTheNetworkAndDefaultsToNo_data()
{
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<QString>("question");
    QTest::newRow("the connected network")
        << QStringLiteral("Home") << QStringLiteral("1")
        << QStringLiteral("If you remove 'Home', you must be reset the device.\nReally, do you "
                          "want to reset?");
    // A saved network that is not connected gets the short question, with no reset.
    QTest::newRow("a saved network") << QStringLiteral("Cafe") << QStringLiteral("0")
                                     << QStringLiteral("Do you want to remove 'Cafe'?");
}

// Enter pressed out of habit answers No, and No sends nothing.
void TestAPSettingDlg::removeQuestionNamesTheNetworkAndDefaultsToNo()
{
    QFETCH(QString, essid);
    QFETCH(QString, connected);
    QFETCH(QString, question);
    // No is the answer, the same as Enter on a box whose default is No.
    CMessageBoxRecorder boxes(QMessageBox::No);
    std::unique_ptr<CAPSettingDlg> dialog = Open(false, essid, connected, QStringLiteral("1"));
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_REMOVE);
    QCOMPARE(boxes.Texts(), QStringList{question});
    const CMessageBox::EButtons buttons = boxes.Requests().first().m_buttons;
    QCOMPARE(buttons, CMessageBox::EButtons::YesNoDefaultNo);
    // Checks that the button set really makes No the default, not only that the set was named.
    QCOMPARE(CMessageBox::DefaultButton(buttons), QMessageBox::No);
    // The dialog stays open and sends nothing.
    QCOMPARE(outcome.m_nResult, 0);
    QVERIFY(outcome.m_operations.isEmpty());
}

void TestAPSettingDlg::closeEnterAndEscape_data()
{
    QTest::addColumn<int>("key"); // 0: the "Close" button
    QTest::addColumn<int>("result");
    QTest::newRow("Close") << 0 << CAPSettingDlg::RESULT_CLOSED;
    QTest::newRow("Enter") << int(Qt::Key_Return) << CAPSettingDlg::RESULT_CLOSED;
    // Escape ends with the failure result, while Close and Enter give the closed result.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << CAPSettingDlg::RESULT_FAILED;
}

void TestAPSettingDlg::closeEnterAndEscape()
{
    QFETCH(int, key);
    QFETCH(int, result);
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, QStringLiteral("Street"), QStringLiteral("0"), QStringLiteral("0"));
    // The network is unsaved and not connected, so nothing is needed to close.
    if (key == 0) {
        Child<QPushButton>(dialog.get(), CAPSettingDlg::IDC_CLOSE)->click();
    } else {
        // From a text box: no push button has the focus.
        QLineEdit *password = Child<QLineEdit>(dialog.get(), CAPSettingDlg::IDC_PASSWORD);
        // The password box is shown for this network, so it can take the focus and send the key
        // events.
        password->setFocus();
        QTest::keyClick(password, static_cast<Qt::Key>(key));
    }
    // Each route closes the dialog at once, with no question.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
    // None of the three routes sends anything to the player.
    QVERIFY(m_pFixture->Operations().isEmpty());
}

// The player keeps the password of a saved network; the dialog sends none
// unless the user gives one.
void TestAPSettingDlg::savedAccessPointConnectsWithTheKeptPassword()
{
    // Index 1 is Cafe. The simulator now holds its password, so a connect without one can still
    // succeed.
    CSimPlayerState state = m_pFixture->State();
    state.m_accessPoints[1].m_strPassword = QStringLiteral("cafe-secret");
    m_pFixture->Network().SetState(CPlayerFixture::PlayerIp(), state);
    std::unique_ptr<CAPSettingDlg> dialog =
        Open(false, QStringLiteral("Cafe"), QStringLiteral("0"), QStringLiteral("1"));
    // Set up after Open, which shows no box.
    CMessageBoxRecorder boxes;
    const SOutcome outcome = Click(*m_pFixture, *dialog, CAPSettingDlg::IDC_CONNECT);
    QCOMPARE(outcome.m_operations, QStringList{QStringLiteral("connectAp")});
    // The request holds an empty password element: the dialog leaves the player to use the
    // password it keeps.
    QVERIFY(m_pFixture->LastRequest(QStringLiteral("connectAp")).contains("<password></password>"));
    QVERIFY(boxes.Texts().isEmpty());
    QCOMPARE(outcome.m_nResult, CAPSettingDlg::RESULT_CONNECTED);
    // The simulated Cafe entry is now the connected one.
    QVERIFY(m_pFixture->State().m_accessPoints[1].m_connected);
}

void TestAPSettingDlg::noButtonIsTheDefault_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<QString>("saved");
    // On the "other" form the remaining columns are ignored by Open.
    QTest::newRow("other access point") << true << QString() << QString() << QString();
    QTest::newRow("connected") << false << QStringLiteral("Home") << QStringLiteral("1")
                               << QStringLiteral("1");
    QTest::newRow("saved") << false << QStringLiteral("Cafe") << QStringLiteral("0")
                           << QStringLiteral("1");
    QTest::newRow("neither") << false << QStringLiteral("Street") << QStringLiteral("0")
                             << QStringLiteral("0");
}

// Nothing is framed as the button Enter would press, because Enter closes.
// A button with the focus still takes Enter itself.
void TestAPSettingDlg::noButtonIsTheDefault()
{
    QFETCH(bool, other);
    QFETCH(QString, essid);
    QFETCH(QString, connected);
    QFETCH(QString, saved);
    std::unique_ptr<CAPSettingDlg> dialog = Open(other, essid, connected, saved);
    // Runs the events queued by show(), so a default button set while the dialog settles would be
    // seen.
    QCoreApplication::processEvents();
    // Every push button, hidden ones included, must be free of the default flag. The failing
    // button's text becomes the message.
    for (const QPushButton *button : dialog->findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));
    QPushButton *remove = Child<QPushButton>(dialog.get(), CAPSettingDlg::IDC_REMOVE);
    // Remove is hidden for the "other" form and for the unsaved network, so those rows end here.
    if (!remove->isVisible())
        return;
    // No answers the question, so pressing Enter on Remove deletes nothing.
    CMessageBoxRecorder boxes(QMessageBox::No);
    remove->setFocus();
    // Return goes to the button that has the focus, not to the dialog.
    QTest::keyClick(remove, Qt::Key_Return);
    QCOMPARE(boxes.Texts().size(), 1);
    // Enter on a focused Remove asked the question once and did not close the dialog.
    QVERIFY(dialog->isVisible());
}

KESTAVON_UI_TEST_MAIN(TestAPSettingDlg)
#include "tst_apsettingdlg.moc"
