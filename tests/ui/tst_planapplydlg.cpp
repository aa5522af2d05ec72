/*
 * Drives the plan-apply dialog against a fake runner that the test answers by hand, so the dialog
 * can be checked between a run's start and its answer. Plan gives two entries, DryRun gives the
 * outcomes a dry run would report for them, and Row reads one table row as display text. Each test
 * builds the dialog and calls Start, then answers with runner.Finish. Every Start the dialog makes
 * is recorded with its keys and its dry-run flag, so call counts and keys show what the dialog
 * chose to send.
 */
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "applytablemodel.h"
#include "planapplydlg.h"
#include "planrunner.h"
#include "uitestmain.h"

namespace {

// The udns double as plan keys: Plan puts them in the udn field, and the tests expect the runner
// to receive them as keys.
const QString KITCHEN = QStringLiteral("uuid:kestavon-0002");
const QString HALL = QStringLiteral("uuid:kestavon-0003");

// Answers when the test says, and remembers what it was asked to run.
class CFakeRunner : public CPlanRunner
{
public:
    // One recorded Start: the keys in the order given, and whether it was a dry run.
    struct SCall
    {
        QStringList m_keys;
        bool m_bDryRun = false;
    };

    // Keeps the callback instead of calling it, so the dialog stays in its running state until the
    // test calls Finish.
    void Start(const QList<CPlanEntry> &entries, bool dryRun, Done done) override
    {
        SCall call{{}, dryRun};
        for (const CPlanEntry &entry : entries)
            call.m_keys.append(entry.Key());
        m_calls.append(call);
        // A second Start replaces any callback still waiting.
        m_done = std::move(done);
    }
    // Only counts the call: the run does not end here, and the test still has to call Finish, just
    // as a real run would answer after it stops.
    void Cancel() override { ++m_nCancels; }
    // Takes the callback out before calling it, so a Start made from inside it, such as a retry,
    // stores its own callback and keeps it. Finish must follow a Start.
    void Finish(const QList<CApplyOutcome> &outcomes) { std::exchange(m_done, {})(outcomes); }

    QList<SCall> m_calls;
    int m_nCancels = 0;
    Done m_done;
};

// Two players: the kitchen with a static address, the hall with only a name. The lookup passed to
// FromJson answers nullopt for every argument. A parse failure yields an empty list, which the key
// checks would then catch.
QList<CPlanEntry> Plan()
{
    QString error;
    const auto plan = CPlan::FromJson(
        QStringLiteral(R"([
  {"udn": "%1", "name": "Kitchen",
   "lan": {"mode": "static", "ip": "127.0.0.62", "mask": "255.255.255.0"}},
  {"udn": "%2", "name": "Hall"}
])")
            .arg(KITCHEN, HALL)
            .toUtf8(),
        [](const QString &) { return std::nullopt; }, &error);
    return plan.value_or(QList<CPlanEntry>());
}

CApplyOutcome Outcome(const QString &key, CApplyOutcome::EStatus status,
                      QList<CApplyChange> changes = {}, const QString &error = {})
{
    CApplyOutcome outcome;
    outcome.m_strKey = key;
    outcome.m_strUdn = key;
    outcome.m_strPlayer =
        key == KITCHEN ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.3");
    outcome.m_status = status;
    outcome.m_changes = std::move(changes);
    outcome.m_strError = error;
    return outcome;
}

CApplyChange Change(const QString &field, const QString &from, const QString &to,
                    CApplyChange::EState state)
{
    // The third field is true only for PendingReboot. It gives the "yes" in row 1 of the dry-run
    // table and the empty cell in row 0.
    return {{field, from, to}, state, state == CApplyChange::EState::PendingReboot};
}

// The kitchen would be renamed and needs only a reboot for its stored
// address; the hall is a name away from the plan.
QList<CApplyOutcome> DryRun()
{
    using S = CApplyChange::EState;
    // Three changes over two players give the three rows the first test expects.
    return {Outcome(KITCHEN, CApplyOutcome::EStatus::Planned,
                    {Change(QStringLiteral("name"), QStringLiteral("Player 2"),
                            QStringLiteral("Kitchen"), S::Planned),
                     Change(QStringLiteral("lan.ip"), QStringLiteral("127.0.0.2"),
                            QStringLiteral("127.0.0.62"), S::PendingReboot)}),
            Outcome(HALL, CApplyOutcome::EStatus::Planned,
                    {Change(QStringLiteral("name"), QStringLiteral("Player 3"),
                            QStringLiteral("Hall"), S::Planned)})};
}

// Display text of every column of one row, left to right.
QStringList Row(const CApplyTableModel &model, int row)
{
    QStringList cells;
    for (int column = 0; column < CApplyTableModel::COLUMN_COUNT; ++column)
        cells.append(model.index(row, column).data().toString());
    return cells;
}

} // namespace

// The dialog shows the dry run before anything is sent, applies on request,
// retries only what did not reach ok, and stops on Cancel.
class TestPlanApplyDlg : public QObject
{
    Q_OBJECT

private slots:
    void dryRunIsATableOfChanges();
    void retrySendsOnlyWhatFailed();
    void cancelStopsTheRunAndCloseWaitsForIt();
    void playersReadByTheirNamesAndEveryColumnShowsWhole();
};

void TestPlanApplyDlg::dryRunIsATableOfChanges()
{
    CFakeRunner runner;
    CPlanApplyDlg dialog(QStringLiteral("site.json"), Plan(), runner);
    dialog.show();
    dialog.Start();
    // Start alone runs the dry run over every entry, in plan order.
    QCOMPARE(runner.m_calls.size(), 1);
    QVERIFY(runner.m_calls.first().m_bDryRun);
    QCOMPARE(runner.m_calls.first().m_keys, (QStringList{KITCHEN, HALL}));
    // Until the runner answers, the last column reads "reading…" and Apply stays off.
    QCOMPARE(Row(dialog.Model(), 0).last(), QStringLiteral("reading…"));
    QVERIFY(!dialog.ApplyButton()->isEnabled());

    runner.Finish(DryRun());
    const CApplyTableModel &model = dialog.Model();
    // One row per change: two for the kitchen, one for the hall.
    QCOMPARE(model.rowCount(), 3);
    const QString kitchen = KITCHEN + QStringLiteral(" at 127.0.0.2");
    QCOMPARE(Row(model, 0),
             (QStringList{kitchen, QStringLiteral("name"), QStringLiteral("Player 2"),
                          QStringLiteral("Kitchen"), QString(), QStringLiteral("planned"),
                          QStringLiteral("planned")}));
    QCOMPARE(Row(model, 1),
             (QStringList{kitchen, QStringLiteral("lan.ip"), QStringLiteral("127.0.0.2"),
                          QStringLiteral("127.0.0.62"), QStringLiteral("yes"),
                          QStringLiteral("pending reboot"), QStringLiteral("planned")}));
    // The count is of players (2), not of changes (3).
    QCOMPARE(dialog.StatusText(), QStringLiteral("Dry run: 2 planned. Nothing has been sent yet."));
    QVERIFY(dialog.ApplyButton()->isEnabled());
    QVERIFY(!dialog.RetryButton()->isEnabled());
    // Finishing the dry run sent nothing by itself.
    QCOMPARE(runner.m_calls.size(), 1);
    QCOMPARE(dialog.Table()->accessibleName(), QStringLiteral("Changes"));
}

void TestPlanApplyDlg::retrySendsOnlyWhatFailed()
{
    using S = CApplyChange::EState;
    CFakeRunner runner;
    CPlanApplyDlg dialog(QStringLiteral("site.json"), Plan(), runner);
    dialog.show();
    dialog.Start();
    runner.Finish(DryRun());
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    QCOMPARE(runner.m_calls.size(), 2);
    QVERIFY(!runner.m_calls.at(1).m_bDryRun);
    QCOMPARE(runner.m_calls.at(1).m_keys, (QStringList{KITCHEN, HALL}));
    QVERIFY(!dialog.ApplyButton()->isEnabled());

    // The kitchen answers ok with no changes. The hall fails with an error, which the last column
    // shows after "failed: ".
    runner.Finish({Outcome(KITCHEN, CApplyOutcome::EStatus::Ok),
                   Outcome(HALL, CApplyOutcome::EStatus::Failed,
                           {Change(QStringLiteral("name"), QStringLiteral("Player 3"),
                                   QStringLiteral("Hall"), S::NotApplied)},
                           QStringLiteral("name: error: refused"))});
    // mid(COL_CHANGE) keeps the last two cells of the hall's row: the change state and the
    // outcome.
    QCOMPARE(Row(dialog.Model(), 1).mid(CApplyTableModel::COL_CHANGE),
             (QStringList{QStringLiteral("not applied"),
                          QStringLiteral("failed: name: error: refused")}));
    QCOMPARE(dialog.StatusText(), QStringLiteral("Applied to 2 players: 1 ok, 1 failed."));
    QVERIFY(dialog.RetryButton()->isEnabled());

    QTest::mouseClick(dialog.RetryButton(), Qt::LeftButton);
    QCOMPARE(runner.m_calls.size(), 3);
    // Only the hall, which did not reach ok, is sent again.
    QCOMPARE(runner.m_calls.at(2).m_keys, QStringList{HALL});
    QVERIFY(!runner.m_calls.at(2).m_bDryRun);
    runner.Finish({Outcome(HALL, CApplyOutcome::EStatus::Ok)});
    // "1 players" counts this run, while "2 ok" counts the whole table, including the kitchen's
    // earlier ok.
    QCOMPARE(dialog.StatusText(), QStringLiteral("Applied to 1 players: 2 ok."));
    QVERIFY(!dialog.RetryButton()->isEnabled());
}

void TestPlanApplyDlg::cancelStopsTheRunAndCloseWaitsForIt()
{
    CFakeRunner runner;
    CPlanApplyDlg dialog(QStringLiteral("site.json"), Plan(), runner);
    dialog.show();
    dialog.Start();
    runner.Finish(DryRun());
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    // While the run goes, Cancel takes the place of Close.
    QVERIFY(dialog.CancelButton()->isVisible());
    QVERIFY(!dialog.CloseButton()->isVisible());

    // Escape while it runs cancels, and the dialog stays until the run stops.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(runner.m_nCancels, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.StatusText(), QStringLiteral("Cancelling…"));
    runner.Finish(
        {Outcome(KITCHEN, CApplyOutcome::EStatus::Ok),
         Outcome(HALL, CApplyOutcome::EStatus::Failed, {}, QStringLiteral("send: cancelled"))});
    // Once the cancelled run answers, the dialog closes by itself.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.StatusText(), QStringLiteral("Cancelled: 1 ok, 1 failed."));
    // Only the hall, at index 1, is left not ok.
    QCOMPARE(dialog.Model().NotOk(), QList<int>{1});
}

KESTAVON_UI_TEST_MAIN(TestPlanApplyDlg)
// A udn means nothing to a person: the name the window knows comes first and
// the udn stays in the tooltip; a player the window does not know keeps its
// udn. The dialog grows so that no column's text is cut.
void TestPlanApplyDlg::playersReadByTheirNamesAndEveryColumnShowsWhole()
{
    CFakeRunner runner;
    CPlanApplyDlg dialog(QStringLiteral("site.json"), Plan(), runner);
    dialog.Model().SetPlayerNames({{KITCHEN, QStringLiteral("Kitchen")}});
    dialog.show();
    dialog.Start();
    runner.Finish(DryRun());
    const CApplyTableModel &model = dialog.Model();
    // The known name comes first, then the address.
    QCOMPARE(Row(model, 0).first(), QStringLiteral("Kitchen at 127.0.0.2"));
    QVERIFY(model.index(0, CApplyTableModel::COL_PLAYER)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(KITCHEN));
    // The hall has no name set, so its udn stays; its one change is row 2.
    QCOMPARE(Row(model, 2).first(), HALL + QStringLiteral(" at 127.0.0.3"));

    QTableView *table = dialog.Table();
    // Widths are checked only once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Each column's right edge must lie inside the viewport, so no column is cut or scrolled out
    // of view.
    for (int column = 0; column < CApplyTableModel::COLUMN_COUNT; ++column)
        QVERIFY2(table->columnViewportPosition(column) + table->columnWidth(column) <=
                     table->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 is cut").arg(column)));
}

#include "tst_planapplydlg.moc"
