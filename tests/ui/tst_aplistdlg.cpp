/*
 * Opens CAPListDlg by itself against one simulated player holding four access points in a
 * non-alphabetical order. It checks the columns and row order, which row a mouse click or the
 * Space key opens in CAPSettingDlg, and how each setting result ends the list or keeps it open. It
 * also checks the error box for an empty or unreachable list and the results of Close, Enter and
 * Escape. init builds a fresh fixture per test and Open a fresh dialog, and cleanup destroys the
 * dialog before the fixture it was built on. A CModalWatcher ends each setting dialog as it
 * appears, and WaitUntilSettingEnded polls it until that dialog is gone.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "aplistdlg.h"
#include "apsettingdlg.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "playerfixture.h"
#include "templatebuilder.h"
#include "uitestmain.h"

// The Wi-Fi network selection against a simulated player: its rows, which
// row a click opens, and how the access point settings' results end it.
class TestAPListDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFollowThePlayer();
    void firstSelectedRowIsOpened();
    void clickBelowTheRowsOpensNothing();
    void doubleClickOpensOnce();
    void spaceOpensTheCurrentRow();
    void settingResultEndsTheList_data();
    void settingResultEndsTheList();
    void otherAccessPointEndsOnlyOnConnect_data();
    void otherAccessPointEndsOnlyOnConnect();
    void emptyOrFailedListShowsTheError_data();
    void emptyOrFailedListShowsTheError();
    void closeReturnsTwo();
    void enterAndEscape_data();
    void enterAndEscape();
    void noButtonIsTheDefault();

private:
    void Open();
    QTreeWidget *List() const;
    void ClickRow(int line, Qt::KeyboardModifiers modifiers = {});
    // Waits until the setting dialog that watcher handled has gone.
    static bool WaitUntilSettingEnded(const CModalWatcher &watcher);

    std::unique_ptr<CPlayerFixture> m_pFixture;
    // Built in Open from the fixture's Manager, and reset in cleanup before the fixture.
    std::unique_ptr<CAPListDlg> m_pDialog;
};

namespace {

// Upper bound for every poll in this file.
constexpr int WAIT_MS = 20000;

CSimAccessPoint AccessPoint(const QString &essid, const QString &key, const QString &quality,
                            bool connected, bool saved)
{
    CSimAccessPoint accessPoint;
    accessPoint.m_strEssid = essid;
    accessPoint.m_strEncryptionKey = key;
    accessPoint.m_strQuality = quality;
    accessPoint.m_connected = connected;
    accessPoint.m_saved = saved;
    return accessPoint;
}

// Deliberately not in alphabetical order: the list must keep the player's.
QList<CSimAccessPoint> AccessPoints()
{
    // Row 0 "Zeta" is the only connected one, row 1 "Alpha" is saved, and rows 2 and 3 are
    // neither; the tests pick rows by these roles, for example row 0 for RESULT_RESET.
    return {AccessPoint(QStringLiteral("Zeta"), QStringLiteral("WPA2"), QStringLiteral("91"), true,
                        true),
            AccessPoint(QStringLiteral("Alpha"), QStringLiteral("WPA/WPA2"), QStringLiteral("40"),
                        false, true),
            AccessPoint(QStringLiteral("Mu"), QStringLiteral("OPEN"), QStringLiteral("7"), false,
                        false),
            AccessPoint(QStringLiteral("Beta"), QStringLiteral("WEP"), QStringLiteral("55"), false,
                        false)};
}

} // namespace

void TestAPListDlg::init()
{
    CSimPlayerConfig player = CPlayerFixture::DefaultPlayer();
    // Replaces the default player's networks with the four above, so the expected rows are exactly
    // AccessPoints().
    player.m_state.m_accessPoints = AccessPoints();
    m_pFixture = std::make_unique<CPlayerFixture>();
    QString error;
    QVERIFY2(m_pFixture->Start(player, &error), qPrintable(error));
}

void TestAPListDlg::cleanup()
{
    m_pDialog.reset();
    m_pFixture.reset();
}

void TestAPListDlg::Open()
{
    // No parent and show() rather than a blocking exec, so the test keeps control while the list
    // is on screen.
    m_pDialog = std::make_unique<CAPListDlg>(m_pFixture->Manager(), nullptr);
    m_pDialog->show();
}

QTreeWidget *TestAPListDlg::List() const
{
    return CTemplateBuilder::Control<QTreeWidget>(m_pDialog.get(), CAPListDlg::IDC_AP_LIST);
}

void TestAPListDlg::ClickRow(int line, Qt::KeyboardModifiers modifiers)
{
    QTreeWidget *list = List();
    // Centre of the row's rect in viewport coordinates, so the click lands on row line and not on
    // a header or gap.
    const QRect rect = list->visualItemRect(list->topLevelItem(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

bool TestAPListDlg::WaitUntilSettingEnded(const CModalWatcher &watcher)
{
    return QTest::qWaitFor(
        [&watcher] {
            // Done when no handler is left, at least one dialog was handled, and the last handled
            // entry has become null, meaning that setting dialog no longer exists.
            return watcher.Pending() == 0 && !watcher.Handled().isEmpty() &&
                   watcher.Handled().last().isNull();
        },
        WAIT_MS);
}

void TestAPListDlg::rowsFollowThePlayer()
{
    // Created before Open, so it would catch any error box raised while the list loads.
    CMessageBoxRecorder boxes;
    Open();
    QVERIFY(boxes.Texts().isEmpty());
    QTreeWidget *list = List();
    const QStringList titles = {QStringLiteral("essid"), QStringLiteral("encryptionkey"),
                                QStringLiteral("quality"), QStringLiteral("connected"),
                                QStringLiteral("saved")};
    // Fixed pixel widths per column, compared section by section with the header.
    const QList<int> widths = {150, 100, 60, 80, 60};
    QCOMPARE(list->columnCount(), titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        QCOMPARE(list->headerItem()->text(column), titles[column]);
        QCOMPARE(list->header()->sectionSize(column), widths[column]);
    }
    const QList<CSimAccessPoint> expected = AccessPoints();
    QCOMPARE(list->topLevelItemCount(), expected.size());
    for (int line = 0; line < expected.size(); ++line) {
        const CSimAccessPoint &accessPoint = expected[line];
        // Flags are shown as "1" or "0" text, in the player's order.
        const QStringList row = {
            accessPoint.m_strEssid, accessPoint.m_strEncryptionKey, accessPoint.m_strQuality,
            accessPoint.m_connected ? QStringLiteral("1") : QStringLiteral("0"),
            accessPoint.m_saved ? QStringLiteral("1") : QStringLiteral("0")};
        for (int column = 0; column < row.size(); ++column)
            QCOMPARE(list->topLevelItem(line)->text(column), row[column]);
    }
    // Opening sends exactly one request to the player, and nothing is fetched again later in this
    // test.
    QCOMPARE(m_pFixture->Operations(), QStringList{QStringLiteral("getApList")});
    // A header click does not sort.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionPosition(0) + 5, 5));
    // "Zeta" still heads the list, so the click did not sort it.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Zeta"));
    QVERIFY(m_pDialog->isVisible());
}

void TestAPListDlg::firstSelectedRowIsOpened()
{
    Open();
    // Extended selection is what lets the Ctrl-click below add a second row.
    QVERIFY(List()->selectionMode() == QAbstractItemView::ExtendedSelection);
    CModalWatcher watcher;
    QStringList opened;
    // Records the ESSID the setting dialog shows and closes it with RESULT_CLOSED, which leaves
    // the list open for the next click.
    const auto record = [&opened](QDialog *dialog) {
        opened.append(
            CTemplateBuilder::Control<QLineEdit>(dialog, CAPSettingDlg::IDC_ESSID)->text());
        dialog->done(CAPSettingDlg::RESULT_CLOSED);
    };
    watcher.Expect(record);
    ClickRow(1);
    QVERIFY(WaitUntilSettingEnded(watcher));
    // Adding a later row to the selection still opens the first selected one.
    watcher.Expect(record);
    // Ctrl-click on row 3 adds "Beta" to the selection, yet the dialog opened is still row 1's, so
    // opened gets "Alpha" twice.
    ClickRow(3, Qt::ControlModifier);
    QVERIFY(WaitUntilSettingEnded(watcher));
    QCOMPARE(List()->selectedItems().size(), 2);
    QCOMPARE(opened, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha")}));
    QVERIFY(m_pDialog->isVisible());
}

void TestAPListDlg::clickBelowTheRowsOpensNothing()
{
    Open();
    CModalWatcher watcher;
    // Queued only to end a dialog if one wrongly opens, so an empty Handled list proves none did.
    watcher.ExpectAndEnd(CAPSettingDlg::RESULT_CLOSED);
    QTreeWidget *list = List();
    // 5 pixels above the viewport's bottom edge, below the last of the four rows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(5, list->viewport()->height() - 5));
    // Ten watcher polls, long enough for a wrongly opened dialog to be seen.
    QTest::qWait(CModalWatcher::POLL_MS * 10);
    QVERIFY(watcher.Handled().isEmpty());
    QVERIFY(m_pDialog->isVisible());
}

void TestAPListDlg::doubleClickOpensOnce()
{
    Open();
    CModalWatcher watcher;
    // Two handlers, so a second dialog would also be ended and counted instead of blocking the
    // test.
    watcher.ExpectAndEnd(CAPSettingDlg::RESULT_CLOSED);
    watcher.ExpectAndEnd(CAPSettingDlg::RESULT_CLOSED);
    QTreeWidget *list = List();
    // What the window system delivers: press, release, double click, release.
    const QPoint point = list->visualItemRect(list->topLevelItem(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
    // Waits for the first setting dialog to be gone before looking for a second one.
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.Handled().isEmpty() && watcher.Handled().first().isNull(),
                             WAIT_MS);
    QTest::qWait(CModalWatcher::POLL_MS * 10);
    // Exactly one dialog for the whole click and double-click sequence.
    QCOMPARE(watcher.Handled().size(), 1);
    QVERIFY(m_pDialog->isVisible());
}

// The keyboard's way to a network's settings: Space chooses the row under the
// cursor and opens it, as a click does.
void TestAPListDlg::spaceOpensTheCurrentRow()
{
    Open();
    CModalWatcher watcher;
    QString opened;
    watcher.Expect([&opened](QDialog *dialog) {
        opened = CTemplateBuilder::Control<QLineEdit>(dialog, CAPSettingDlg::IDC_ESSID)->text();
        dialog->done(CAPSettingDlg::RESULT_CLOSED);
    });
    QTreeWidget *list = List();
    list->setFocus();
    // NoUpdate makes row 2 current without selecting it, and clearSelection empties the selection,
    // so Space must act on the current row.
    list->setCurrentItem(list->topLevelItem(2), 0, QItemSelectionModel::NoUpdate);
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(WaitUntilSettingEnded(watcher));
    QCOMPARE(opened, list->topLevelItem(2)->text(0));
    QVERIFY(m_pDialog->isVisible());
}

void TestAPListDlg::settingResultEndsTheList_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("settingResult");
    // Any other value is the result the list must end with once it closes.
    QTest::addColumn<int>("listResult"); // 0: stays open
    QTest::newRow("closed") << 2 << CAPSettingDlg::RESULT_CLOSED << 0;
    QTest::newRow("failed or cancelled") << 2 << CAPSettingDlg::RESULT_FAILED << 0;
    QTest::newRow("connected") << 2 << CAPSettingDlg::RESULT_CONNECTED << 1;
    // Only the connected row's RESULT_RESET gives the list result 4; connecting and removing a
    // saved one both give 1.
    QTest::newRow("connected one removed") << 0 << CAPSettingDlg::RESULT_RESET << 4;
    QTest::newRow("saved one removed") << 1 << CAPSettingDlg::RESULT_REMOVED << 1;
}

void TestAPListDlg::settingResultEndsTheList()
{
    QFETCH(int, line);
    QFETCH(int, settingResult);
    QFETCH(int, listResult);
    Open();
    CModalWatcher watcher;
    // Ends the next setting dialog at once with this row's result.
    watcher.ExpectAndEnd(settingResult);
    ClickRow(line);
    QVERIFY(WaitUntilSettingEnded(watcher));
    QCOMPARE(m_pDialog->isVisible(), listResult == 0);
    if (listResult)
        QCOMPARE(m_pDialog->result(), listResult);
    // The rows are not refreshed.
    QCOMPARE(List()->topLevelItemCount(), AccessPoints().size());
}

void TestAPListDlg::otherAccessPointEndsOnlyOnConnect_data()
{
    QTest::addColumn<int>("settingResult");
    QTest::addColumn<bool>("ends");
    QTest::newRow("connected") << CAPSettingDlg::RESULT_CONNECTED << true;
    QTest::newRow("closed") << CAPSettingDlg::RESULT_CLOSED << false;
    QTest::newRow("failed") << CAPSettingDlg::RESULT_FAILED << false;
}

void TestAPListDlg::otherAccessPointEndsOnlyOnConnect()
{
    QFETCH(int, settingResult);
    QFETCH(bool, ends);
    Open();
    CModalWatcher watcher;
    bool editable = false;
    // The "other" network dialog must offer an editable ESSID, then ends with the row's result.
    watcher.Expect([&editable, settingResult](QDialog *dialog) {
        editable =
            CTemplateBuilder::Control<QLineEdit>(dialog, CAPSettingDlg::IDC_ESSID)->isEnabled();
        dialog->done(settingResult);
    });
    CTemplateBuilder::Control<QPushButton>(m_pDialog.get(), CAPListDlg::IDC_OTHER_AP)->click();
    QVERIFY(WaitUntilSettingEnded(watcher));
    QVERIFY(editable);
    QCOMPARE(m_pDialog->isVisible(), !ends);
    if (ends)
        QCOMPARE(m_pDialog->result(), CAPListDlg::RESULT_CHANGED);
}

void TestAPListDlg::emptyOrFailedListShowsTheError_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("text");
    // Never a blank box: the list itself is what is missing.
    QTest::newRow("no access point")
        << false << QStringLiteral("The player reports no Wi-Fi networks.");
    QTest::newRow("player unreachable")
        << true
        << QStringLiteral("The player at 127.0.0.2 could not be reached.\n"
                          "error: socket connection failed");
}

void TestAPListDlg::emptyOrFailedListShowsTheError()
{
    QFETCH(bool, refuse);
    QFETCH(QString, text);
    if (refuse) {
        // Every request to the player is refused, so the box names its address and the socket
        // error.
        m_pFixture->SetFault(CSimFault{.m_kind = CSimFault::EKind::Refuse});
    } else {
        // The player answers normally but with no networks: its state is copied, the list cleared
        // and stored back for its address.
        CSimPlayerState state = m_pFixture->State();
        state.m_accessPoints.clear();
        m_pFixture->Network().SetState(CPlayerFixture::PlayerIp(), state);
    }
    CMessageBoxRecorder boxes;
    Open();
    // Exactly one box with exactly this text, and it offers OK alone.
    QCOMPARE(boxes.Texts(), QStringList{text});
    QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::Ok);
    // No rows after the error, and the list stays open.
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(m_pDialog->isVisible());
}

void TestAPListDlg::closeReturnsTwo()
{
    Open();
    // The IDCANCEL button closes the list with RESULT_CLOSED.
    CTemplateBuilder::Control<QPushButton>(m_pDialog.get(), CModalDialog::IDCANCEL)->click();
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), CAPListDlg::RESULT_CLOSED);
}

void TestAPListDlg::enterAndEscape_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Enter inside the list ends it like a connect would, with RESULT_CHANGED, and Escape like
    // Close.
    QTest::newRow("Enter in the list") << int(Qt::Key_Return) << CAPListDlg::RESULT_CHANGED;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << CAPListDlg::RESULT_CLOSED;
}

void TestAPListDlg::enterAndEscape()
{
    QFETCH(int, key);
    QFETCH(int, result);
    Open();
    List()->setFocus();
    // The key is stored as int in the data column and cast back here.
    QTest::keyClick(List(), static_cast<Qt::Key>(key));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), result);
}

// Nothing is framed as the button Enter would press, because Enter ends the
// list instead.
void TestAPListDlg::noButtonIsTheDefault()
{
    Open();
    // Lets the events queued by show() run first, so any default set while showing is already in
    // place.
    QCoreApplication::processEvents();
    // Each button is checked separately, and a failure names the button by its text.
    for (const QPushButton *button : m_pDialog->findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));
}

KESTAVON_UI_TEST_MAIN(TestAPListDlg)
#include "tst_aplistdlg.moc"
