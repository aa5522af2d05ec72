/*
 * Exercises the overview page's tools in the running main window against three simulated players:
 * inventory export, saving a plan, applying a plan with its dry run, apply, retry and cancel,
 * renaming by pattern, and the chosen rows' context menu. Each test starts the window through
 * StartWindow, chooses rows, makes every file chooser answer with a path in the temporary folder,
 * then triggers a tool and waits until the tools are idle. Dialogs a tool opens are answered by
 * handlers registered on a CModalWatcher before the triggering call, and message boxes are
 * captured by the recorder that init creates. cleanup lets the fixture settle and clears the
 * chooser interceptor and the password variable, so no test sees another's leftovers.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "applytablemodel.h"
#include "filechooser.h"
#include "filereaddenial.h"
#include "inventory.h"
#include "inventoryexport.h"
#include "mainwindowfixture.h"
#include "messageboxrecorder.h"
#include "modalwatcher.h"
#include "overviewpage.h"
#include "overviewtools.h"
#include "planapplydlg.h"
#include "planpasswordprompt.h"
#include "renamedlg.h"
#include "requestoperations.h"
#include "seenplayers.h"
#include "sitediscovery.h"
#include "statusline.h"
#include "templatebuilder.h"
#include "uitestmain.h"

namespace {

// Every wait in these tests uses the fixture's own limit, so a slow machine affects them all
// alike.
constexpr int WAIT_MS = CMainWindowFixture::WAIT_MS;
// Addresses of the three simulated players; the tests put faults on them and read their requests
// and state by these addresses.
const QString FORMULA = QStringLiteral("127.0.0.2");
const QString KITCHEN = QStringLiteral("127.0.0.3");
const QString HALL = QStringLiteral("127.0.0.5");
// The variable a saved plan names for the network password; the status text, the join plan's
// passwordEnv and cleanup all use this same name.
const QString HOME_VARIABLE = QStringLiteral("KESTAVON_PASSWORD_KESTAVON_HOME");
// Longer than any test waits for its cancel, far below the command channel's
// time-outs.
constexpr int SLOW_PLAYER_MS = 8000;
// A change under way is let finish before a plan stops: long enough to
// cancel while it is held back, short enough not to hold the test up.
constexpr int HELD_REPLY_MS = 3000;

// Given to every player's first access point, so a saved plan that leaves passwords out can be
// checked by searching its bytes for this string.
const QString HOME_PASSWORD = QStringLiteral("home-secret-42");

// Two players this tool configures, one named like a spreadsheet formula,
// both joined to a network with a password, and one of a model with its own
// web page.
QList<CSimPlayerConfig> Players()
{
    // Sorted by address the order is FORMULA, KITCHEN, HALL; only HALL is the KS-100 model, which
    // the save and rename tools leave out.
    QList<CSimPlayerConfig> players = {
        CMainWindowFixture::Player(FORMULA, QStringLiteral("KS-210"), QStringLiteral("=cmd")),
        CMainWindowFixture::Player(KITCHEN, QStringLiteral("KS-210"), QStringLiteral("Kitchen")),
        CMainWindowFixture::Player(HALL, QStringLiteral("KS-100"), QStringLiteral("Hall"))};
    // Each player must have at least one access point, since first() on an empty list is not
    // allowed.
    for (CSimPlayerConfig &player : players)
        player.m_state.m_accessPoints.first().m_strPassword = HOME_PASSWORD;
    // A fresh list on each call; StartWindow calls this twice, once to start the players and once
    // to count them.
    return players;
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected document.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file choosers answer with path.
void ChooseFile(const QString &path)
{
    // The path is captured by value and the interceptor stays in place until cleanup, so every
    // chooser opened in the meantime gets this same file, split into its folder and its name.
    CFileChooser::SetInterceptor([path] {
        const QFileInfo file(path);
        return std::optional<CFileChooser::SChoice>(
            CFileChooser::SChoice{file.absolutePath(), file.fileName()});
    });
}

// Gives "none" for an entry that has no outcome yet, so a comparison fails with a readable word
// rather than on an empty optional.
QString Status(const CApplyTableModel &model, int entry)
{
    // Entries follow the plan's order: in the names plan, entry 0 is the formula player and entry
    // 1 is the kitchen.
    const std::optional<CApplyOutcome> outcome = model.Outcome(entry);
    return outcome ? CApplyOutcome::StatusName(outcome->m_status) : QStringLiteral("none");
}

} // namespace

// The overview's tools in the running window, in front of simulated players:
// what they write is what the engine gives the command line, a saved plan is
// one apply finds nothing to do with, a plan applied from the window retries
// only what failed, and a rename by pattern reaches the players.
class TestOverviewTools : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: it clears the remembered players and makes a fresh message box
    // recorder.
    void init();
    void cleanup();
    void exportIsWhatTheCommandLineWrites_data();
    void exportIsWhatTheCommandLineWrites();
    void cancelledExportWritesNothing();
    void savedPlanDryRunsAsUnchanged_data();
    void savedPlanDryRunsAsUnchanged();
    void fileProblemsNameTheFileAndWhy();
    void passwordNotGivenRefusesThePlan();
    void appliedPlanRetriesOnlyWhatFailed();
    void cancelledPlanReportsNothingUndoneAsDone();
    void renameByPatternReachesThePlayers();
    void chosenRowsMenuOffersTheTools();

private:
    // Starts all three players and waits until the window lists them; it returns false, with the
    // error logged as a warning, if either step fails.
    bool StartWindow();
    // A plan renaming the two players this tool configures.
    QString WriteNamesPlan();
    // Chooses every row of the overview.
    void ChooseAll();
    // True once the overview tools report they are no longer running, or false after WAIT_MS.
    bool WaitUntilIdle() const;

    // Created by StartWindow for each test and destroyed in cleanup before the recorder, so the
    // window goes while its boxes are still being recorded.
    std::unique_ptr<CMainWindowFixture> m_pFixture;
    // Every box text raised during a test is collected here, in order, for the tests to compare.
    std::unique_ptr<CMessageBoxRecorder> m_pBoxes;
    // One temporary folder for the whole test object, so a file left by one data row or test is
    // still there for the next.
    QTemporaryDir m_dir;
};

void TestOverviewTools::init()
{
    // Removes the file at CSeenPlayers' default path, so each test starts without players saved by
    // an earlier one.
    QFile::remove(CSeenPlayers::DefaultPath());
    QVERIFY(m_dir.isValid());
    // Made before any window starts, so boxes raised while the window opens are recorded too.
    m_pBoxes = std::make_unique<CMessageBoxRecorder>();
}

void TestOverviewTools::cleanup()
{
    // A search the tools started ends before the players go.
    if (m_pFixture)
        QVERIFY(m_pFixture->Settle());
    // Reset only after Settle, so any search still running has finished before the simulated
    // players are destroyed.
    m_pFixture.reset();
    m_pBoxes.reset();
    // An empty interceptor is passed here, so the path chosen in this test is not handed to
    // choosers in the next one.
    CFileChooser::SetInterceptor({});
    // Only the environment data row of savedPlanDryRunsAsUnchanged sets this variable; unsetting
    // it here keeps the password test from finding it set.
    qunsetenv(qPrintable(HOME_VARIABLE));
}

bool TestOverviewTools::StartWindow()
{
    m_pFixture = std::make_unique<CMainWindowFixture>();
    QString error;
    if (!m_pFixture->Start(Players(), &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // Waits for three devices, the size of Players().
    return m_pFixture->WaitForDevices(int(Players().size()));
}

QString TestOverviewTools::WriteNamesPlan()
{
    // The udns kestavon-0002 and kestavon-0003 are the formula player and the kitchen, so entry 0
    // renames the formula player to Lounge and entry 1 renames the kitchen to Office.
    const QString path = m_dir.filePath(QStringLiteral("names.json"));
    QFile plan(path);
    // Returns an empty path on failure, and each caller checks for that before choosing the file.
    if (!plan.open(QIODevice::WriteOnly))
        return {};
    plan.write(R"([{"udn": "uuid:kestavon-0002", "name": "Lounge"},
                   {"udn": "uuid:kestavon-0003", "name": "Office"}])");
    return path;
}

void TestOverviewTools::ChooseAll()
{
    // Selects every row of the overview table, the HALL row included, so the tools must leave out
    // the players they cannot handle themselves.
    m_pFixture->Window().Overview().Table()->selectAll();
}

bool TestOverviewTools::WaitUntilIdle() const
{
    const COverviewTools &tools = m_pFixture->Window().OverviewTools();
    // Polls IsRunning within the event loop, so the export's network replies keep being handled
    // while the test waits.
    return QTest::qWaitFor([&tools] { return !tools.IsRunning(); }, WAIT_MS);
}

void TestOverviewTools::exportIsWhatTheCommandLineWrites_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("written");

    // Each row gives the name typed in the chooser and the file expected on disk.
    QTest::newRow("a .csv name is CSV") << "site.csv"
                                        << "site.csv";
    QTest::newRow("a .json name is JSON, whatever its case") << "site.JSON"
                                                             << "site.JSON";
    // With no suffix the CSV filter's suffix is added, so "site" is written as site.csv, the same
    // file as the first row.
    QTest::newRow("a bare name takes the first filter's suffix, CSV") << "site"
                                                                      << "site.csv";
}

void TestOverviewTools::exportIsWhatTheCommandLineWrites()
{
    QFETCH(QString, fileName);
    QFETCH(QString, written);
    QVERIFY(StartWindow());
    ChooseAll();
    ChooseFile(m_dir.filePath(fileName));
    COverviewTools &tools = m_pFixture->Window().OverviewTools();
    // IsRunning is already true when trigger returns, so the export runs asynchronously while the
    // overview is marked busy and the tools' button is disabled.
    tools.ExportAction()->trigger();
    QVERIFY(tools.IsRunning());
    QVERIFY(m_pFixture->Window().Overview().IsActionRunning());
    QVERIFY(!tools.Button()->isEnabled());
    QVERIFY(WaitUntilIdle());
    QVERIFY(tools.Button()->isEnabled());

    const QString path = m_dir.filePath(written);
    // The expected bytes are built the way the command line builds them: the manager's devices
    // sorted by address and passed through CInventory::Read and Document in the format the path's
    // suffix picks.
    QList<CDeviceSummary> devices = m_pFixture->Window().Manager().GetDevices();
    CSiteDiscovery::SortByAddress(devices);
    const CInventoryExport::EFormat format = CInventoryExport::FormatFor(path);
    const QByteArray file = ReadFile(path);
    QCOMPARE(file, CInventoryExport::Document(CInventory::Read(devices, 1), format));
    // All three chosen players are counted, the KS-100 among them, because an export is not
    // limited to this tool's own models.
    QCOMPARE(m_pFixture->Window().StatusLine().Text(),
             QStringLiteral("Inventory of 3 players saved to %1.").arg(path));
    if (format == CInventoryExport::EFormat::Csv) {
        // Opened in a spreadsheet, the player's name stays text.
        QVERIFY(file.contains("\r\n'=cmd,"));
        QVERIFY(!file.contains("\r\n=cmd"));
    }
    QVERIFY(m_pBoxes->Texts().isEmpty());
    // The first and third rows both write site.csv, so removing it here keeps one row from reading
    // the other's file.
    QFile::remove(path);
}

void TestOverviewTools::cancelledExportWritesNothing()
{
    QVERIFY(StartWindow());
    // Delays the kitchen's replies past any wait the test makes, so the export is still running
    // when Cancel is clicked.
    m_pFixture->Network().SetFault(
        KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Delay, .m_delayMs = SLOW_PLAYER_MS});
    const qsizetype before = m_pFixture->Network().ReceivedRequests(KITCHEN).size();
    ChooseAll();
    const QString path = m_dir.filePath(QStringLiteral("cancelled.csv"));
    ChooseFile(path);
    COverviewTools &tools = m_pFixture->Window().OverviewTools();
    tools.ExportInventory();
    COverviewPage &page = m_pFixture->Window().Overview();
    QVERIFY(page.CancelButton()->isVisible());
    // Waits for one request beyond the count before the export, so the export has actually reached
    // the kitchen before Refresh and Cancel are tried.
    QVERIFY(m_pFixture->Network().WaitForRequests(KITCHEN, int(before) + 1, WAIT_MS));
    // A new search would take the rows the export reads from under it.
    CTemplateBuilder::Control<QPushButton>(&m_pFixture->Window(), CHalvorinSetup101Dlg::IDC_REFRESH)
        ->click();
    QVERIFY2(m_pFixture->Window().StatusLine().Text().startsWith(
                 QStringLiteral("Refresh waits: an action on the chosen players is under way")),
             qPrintable(m_pFixture->Window().StatusLine().Text()));
    // Refresh is refused while the export runs: the status line explains why and no search starts.
    QVERIFY(!m_pFixture->Window().IsSearching());
    page.CancelButton()->click();
    QVERIFY(WaitUntilIdle());

    // The delayed kitchen reply never arrives in time, so a cancel that wrote a partial file would
    // fail this check.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_pFixture->Window().StatusLine().Text(),
             QStringLiteral("Export cancelled; nothing was written."));
    const COverviewModel &model = m_pFixture->Window().OverviewModel();
    // Every chosen row, the ones that had already answered included, is marked cancelled with "not
    // exported".
    for (const QString &key : page.SelectedKeys()) {
        QCOMPARE(model.ActionState(key), COverviewModel::EActionState::Cancelled);
        QCOMPARE(model.ActionText(key), QStringLiteral("not exported"));
    }
    // Cleared so that the Settle in cleanup does not wait on the delayed kitchen.
    m_pFixture->Network().ClearFaults(KITCHEN);
}

void TestOverviewTools::savedPlanDryRunsAsUnchanged_data()
{
    QTest::addColumn<bool>("fromEnvironment");
    // Each row gets the password a different way: from the variable set before applying, or typed
    // into the prompt dialog.
    QTest::newRow("password from the environment") << true;
    QTest::newRow("password typed in") << false;
}

void TestOverviewTools::savedPlanDryRunsAsUnchanged()
{
    QVERIFY(StartWindow());
    ChooseAll();
    const QString path = m_dir.filePath(QStringLiteral("site.json"));
    ChooseFile(path);
    COverviewTools &tools = m_pFixture->Window().OverviewTools();
    tools.SavePlanAction()->trigger();
    QVERIFY(WaitUntilIdle());
    // Two of the three chosen players are saved; the KS-100 hall is the one left out, and the text
    // names the variable the password is taken from.
    QCOMPARE(
        m_pFixture->Window().StatusLine().Text(),
        QStringLiteral("Plan of 2 players saved to %1. It holds no password: applying it takes "
                       "each from %2 when set, else asks for it. 1 chosen player was left out: "
                       "only players of this tool's own models that answered this search are "
                       "saved.")
            .arg(path, HOME_VARIABLE));
    const QByteArray saved = ReadFile(path);
    const QJsonArray entries = QJsonDocument::fromJson(saved).array();
    QCOMPARE(entries.size(), 2);
    // The saved bytes must not contain the players' shared network password.
    QVERIFY(!saved.contains(HOME_PASSWORD.toUtf8()));

    // Applied from the window, its dry run finds every player as planned and
    // sends nothing. The password its two players share is asked for once
    // where the environment lacks it.
    QFETCH(bool, fromEnvironment);
    // Handlers registered on this watcher run while their dialog is open, inside the call that
    // opens it.
    CModalWatcher watcher;
    std::optional<QLineEdit::EchoMode> echo;
    if (fromEnvironment) {
        qputenv(qPrintable(HOME_VARIABLE), HOME_PASSWORD.toUtf8());
    } else {
        // Records the password field's echo mode and types the password; a dialog of any other
        // class is rejected, so it closes without a password.
        watcher.Expect([&echo](QDialog *dialog) {
            auto *prompt = qobject_cast<CPlanPasswordPrompt *>(dialog);
            if (!prompt) {
                dialog->reject();
                return;
            }
            echo = prompt->PasswordEdit()->echoMode();
            prompt->PasswordEdit()->setText(HOME_PASSWORD);
            prompt->accept();
        });
    }
    // The request count before applying, so the dry run can be shown to have queried the formula
    // player.
    const qsizetype before = m_pFixture->Network().ReceivedRequests(FORMULA).size();
    QStringList statuses;
    QString summary;
    watcher.Expect([&](QDialog *dialog) {
        auto *apply = qobject_cast<CPlanApplyDlg *>(dialog);
        // The guard closes the dialog on every path out of the handler, a timed-out wait included,
        // so the modal call returns either way.
        const auto close = qScopeGuard([dialog] { dialog->done(QDialog::Rejected); });
        // Statuses are read only after the dry run has finished; a timeout leaves them empty and
        // the comparison below fails.
        if (!apply || !QTest::qWaitFor([apply] { return !apply->IsRunning(); }, WAIT_MS))
            return;
        for (int entry = 0; entry < apply->Model().Plan().size(); ++entry)
            statuses.append(Status(apply->Model(), entry));
        summary = apply->StatusText();
    });
    tools.ApplyPlanAction()->trigger();
    // Zero pending handlers means every expected dialog opened and was handled.
    QCOMPARE(watcher.Pending(), 0);
    if (!fromEnvironment)
        QCOMPARE(echo, std::optional(QLineEdit::Password));
    QCOMPARE(statuses, (QStringList{QStringLiteral("unchanged"), QStringLiteral("unchanged")}));
    QCOMPARE(summary, QStringLiteral("Dry run: 2 unchanged. There is nothing to apply."));
    // Requests were sent but none of them changed anything, which is what the two "unchanged"
    // statuses claim.
    for (const QString &ip : {FORMULA, KITCHEN})
        QCOMPARE(CRequestOperations::Changes(m_pFixture->Network().ReceivedRequests(ip)),
                 QStringList());
    QVERIFY(m_pFixture->Network().ReceivedRequests(FORMULA).size() > before);
    QVERIFY(m_pBoxes->Texts().isEmpty());
}

void TestOverviewTools::fileProblemsNameTheFileAndWhy()
{
    QVERIFY(StartWindow());
    const QString missing = m_dir.filePath(QStringLiteral("missing.json"));
    ChooseFile(missing);
    CModalWatcher watcher;
    // A missing file ends in a message box before any dialog opens; the same text also goes to the
    // status line.
    m_pFixture->Window().OverviewTools().ApplyPlan();
    QCOMPARE(watcher.Handled().size(), 0);
    const QString text =
        QStringLiteral("The plan could not be opened: plan '%1' does not exist").arg(missing);
    QCOMPARE(m_pBoxes->Texts(), QStringList{text});
    QCOMPARE(m_pFixture->Window().StatusLine().Text(), text);

    // A plan the user may not read says so in the system's words.
    const QString locked = m_dir.filePath(QStringLiteral("locked.json"));
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[]");
    file.close();
    // Leaves the owner write permission only, so the file exists but cannot be read.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    ChooseFile(locked);
    {
        // The denial object lives only for the ApplyPlan call in this block.
        const CFileReadDenial denial;
        m_pFixture->Window().OverviewTools().ApplyPlan();
    }
    // The second box is the read failure, which carries the system's reason in parentheses.
    QCOMPARE(m_pBoxes->Texts().size(), 2);
    QCOMPARE(m_pBoxes->Texts().last(),
             QStringLiteral("The plan could not be opened: plan '%1' cannot be read (Permission "
                            "denied)")
                 .arg(locked));

    // A file that cannot be written names itself and why.
    ChooseAll();
    const QString folder = m_dir.filePath(QStringLiteral("folder.json"));
    // A folder with a .json name, so saving the plan to that path has to fail.
    QVERIFY(QDir().mkpath(folder));
    ChooseFile(folder);
    m_pFixture->Window().OverviewTools().SavePlan();
    QVERIFY(WaitUntilIdle());
    QCOMPARE(m_pBoxes->Texts().size(), 3);
    // Only the start is compared, because the reason after it comes from the system.
    QVERIFY2(m_pBoxes->Texts().last().startsWith(
                 QStringLiteral("The plan was not saved: '%1' cannot be written: ").arg(folder)),
             qPrintable(m_pBoxes->Texts().last()));
}

// Without the password, a plan that joins a network is refused before
// anything is sent, naming the entry and the variable.
void TestOverviewTools::passwordNotGivenRefusesThePlan()
{
    QVERIFY(StartWindow());
    const QString path = m_dir.filePath(QStringLiteral("join.json"));
    QFile plan(path);
    QVERIFY(plan.open(QIODevice::WriteOnly));
    // One entry that joins the formula player to a network whose password comes from
    // HOME_VARIABLE, which cleanup has unset for this test.
    plan.write(R"([{"udn": "uuid:kestavon-0002", "accessPoint": {"essid": "Kestavon Home",
                   "encryption": "WPA2", "passwordEnv": "KESTAVON_PASSWORD_KESTAVON_HOME"}}])");
    plan.close();
    ChooseFile(path);
    const qsizetype before = m_pFixture->Network().ReceivedRequests(FORMULA).size();
    CModalWatcher watcher;
    bool asked = false;
    // The prompt is rejected, standing for a user who does not type the password.
    watcher.Expect([&asked](QDialog *dialog) {
        asked = qobject_cast<CPlanPasswordPrompt *>(dialog) != nullptr;
        dialog->reject();
    });
    m_pFixture->Window().OverviewTools().ApplyPlan();
    QVERIFY(asked);
    QCOMPARE(m_pBoxes->Texts(),
             QStringList{QStringLiteral("The plan could not be opened: plan '%1': entry 1 "
                                        "(uuid:kestavon-0002): accessPoint.passwordEnv: "
                                        "environment variable '%2' is not set")
                             .arg(path, HOME_VARIABLE)});
    // An unchanged count shows nothing at all was sent to the player before the plan was refused.
    QCOMPARE(m_pFixture->Network().ReceivedRequests(FORMULA).size(), before);
}

void TestOverviewTools::appliedPlanRetriesOnlyWhatFailed()
{
    QVERIFY(StartWindow());
    const QString path = WriteNamesPlan();
    QVERIFY(!path.isEmpty());
    ChooseFile(path);
    CSimNetwork &network = m_pFixture->Network();

    // Filled in by the handler while the apply dialog is open and checked after ApplyPlan returns,
    // so a failing check is reported outside the modal loop.
    QStringList dryRun, applied, retried;
    QStringList kitchenAfterApply, formulaAfterApply;
    bool retryWasOffered = false;
    CModalWatcher watcher;
    // The steps run in order: wait for the dry run, refuse the kitchen's commands, apply, then
    // clear the fault and retry, reading the two statuses after each step.
    watcher.Expect([&](QDialog *dialog) {
        auto *apply = qobject_cast<CPlanApplyDlg *>(dialog);
        const auto close = qScopeGuard([dialog] { dialog->done(QDialog::Rejected); });
        const auto idle = [apply] {
            return QTest::qWaitFor([apply] { return !apply->IsRunning(); }, WAIT_MS);
        };
        const auto statuses = [apply] {
            return QStringList{Status(apply->Model(), 0), Status(apply->Model(), 1)};
        };
        if (!apply || !idle())
            return;
        dryRun = statuses();
        // The kitchen stops answering commands; it still answers searches.
        network.SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Refuse});
        apply->ApplyButton()->click();
        if (!idle())
            return;
        applied = statuses();
        retryWasOffered = apply->RetryButton()->isEnabled();
        // Cleared before Retry so that the retry can succeed; the formula player's operations are
        // taken as a snapshot at the same moment.
        network.ClearFaults(KITCHEN);
        formulaAfterApply = CRequestOperations::Of(network.ReceivedRequests(FORMULA));
        apply->RetryButton()->click();
        if (!idle())
            return;
        retried = statuses();
    });
    m_pFixture->Window().OverviewTools().ApplyPlan();
    QCOMPARE(watcher.Pending(), 0);

    QCOMPARE(dryRun, (QStringList{QStringLiteral("planned"), QStringLiteral("planned")}));
    QCOMPARE(applied, (QStringList{QStringLiteral("ok"), QStringLiteral("failed")}));
    QVERIFY(retryWasOffered);
    QCOMPARE(retried, (QStringList{QStringLiteral("ok"), QStringLiteral("ok")}));
    // The retry went to the kitchen alone.
    QCOMPARE(CRequestOperations::Of(network.ReceivedRequests(FORMULA)), formulaAfterApply);
    QCOMPARE(network.State(FORMULA).m_strDeviceName, QStringLiteral("Lounge"));
    QCOMPARE(network.State(KITCHEN).m_strDeviceName, QStringLiteral("Office"));
    // Exactly one change reached the kitchen: the refused setDeviceName of the apply did not
    // count, only the retried one did.
    QCOMPARE(CRequestOperations::Changes(network.ReceivedRequests(KITCHEN)),
             QStringList{QStringLiteral("setDeviceName")});
    // The rows keep what became of their players.
    const COverviewModel &model = m_pFixture->Window().OverviewModel();
    for (const QString &key :
         {QStringLiteral("uuid:kestavon-0002"), QStringLiteral("uuid:kestavon-0003")}) {
        QCOMPARE(model.ActionText(key), QStringLiteral("plan: ok"));
        QCOMPARE(model.ActionState(key), COverviewModel::EActionState::Succeeded);
    }
    // Applied, so the window searches again and lists the new names.
    QVERIFY(m_pFixture->Settle());
    QVERIFY(QTest::qWaitFor([this] { return m_pFixture->Line(QStringLiteral("Office")) >= 0; },
                            WAIT_MS));
}

// The kitchen holds its answer to the rename back; Cancel while it does
// reports it cancelled, never applied, and the window does not take the
// plan for done.
void TestOverviewTools::cancelledPlanReportsNothingUndoneAsDone()
{
    QVERIFY(StartWindow());
    const QString path = WriteNamesPlan();
    QVERIFY(!path.isEmpty());
    ChooseFile(path);
    CSimNetwork &network = m_pFixture->Network();
    // Only setDeviceName is delayed, so the dry run's reads are answered at once while the
    // rename's reply is held for HELD_REPLY_MS.
    network.SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Delay,
                                        .m_strOperation = QStringLiteral("setDeviceName"),
                                        .m_delayMs = HELD_REPLY_MS});
    QString kitchen;
    QString summary;
    bool cancelOffered = false;
    CModalWatcher watcher;
    watcher.Expect([&](QDialog *dialog) {
        auto *apply = qobject_cast<CPlanApplyDlg *>(dialog);
        const auto close = qScopeGuard([dialog] { dialog->done(QDialog::Rejected); });
        if (!apply || !QTest::qWaitFor([apply] { return !apply->IsRunning(); }, WAIT_MS))
            return;
        const int sent = int(network.ReceivedRequests(KITCHEN).size());
        apply->ApplyButton()->click();
        // Cancel is clicked only once the kitchen has received setDeviceName, so it lands while
        // that reply is still held back.
        if (!network.WaitForRequests(KITCHEN, sent + 1, WAIT_MS) ||
            !QTest::qWaitFor(
                [&] {
                    return CRequestOperations::Of(network.ReceivedRequests(KITCHEN))
                        .contains(QStringLiteral("setDeviceName"));
                },
                WAIT_MS))
            return;
        // Cancel has to be both visible and enabled while the change is under way.
        cancelOffered = apply->CancelButton()->isVisible() && apply->CancelButton()->isEnabled();
        apply->CancelButton()->click();
        if (!QTest::qWaitFor([apply] { return !apply->IsRunning(); }, WAIT_MS))
            return;
        // Index 1 is the kitchen's entry in the names plan.
        kitchen = Status(apply->Model(), 1);
        summary = apply->StatusText();
    });
    m_pFixture->Window().OverviewTools().ApplyPlan();
    QCOMPARE(watcher.Pending(), 0);
    QVERIFY(cancelOffered);
    QCOMPARE(kitchen, QStringLiteral("cancelled"));
    QVERIFY2(summary.startsWith(QStringLiteral("Cancelled: ")), qPrintable(summary));
    // After the cancel, the overview is no longer busy, the kitchen's row is marked cancelled and
    // the apply action can be used again.
    QVERIFY(!m_pFixture->Window().Overview().IsActionRunning());
    QCOMPARE(m_pFixture->Window().OverviewModel().ActionState(QStringLiteral("uuid:kestavon-0003")),
             COverviewModel::EActionState::Cancelled);
    QVERIFY(m_pFixture->Window().OverviewTools().ApplyPlanAction()->isEnabled());
    network.ClearFaults(KITCHEN);
}

void TestOverviewTools::renameByPatternReachesThePlayers()
{
    QVERIFY(StartWindow());
    // The kitchen takes no command; the hall has no device page to rename.
    m_pFixture->Network().SetFault(KITCHEN, CSimFault{.m_kind = CSimFault::EKind::Refuse});
    ChooseAll();
    QList<CRenamePattern::CRow> rows;
    CModalWatcher watcher;
    watcher.Expect([&rows](QDialog *dialog) {
        auto *rename = qobject_cast<CRenameDlg *>(dialog);
        if (!rename) {
            dialog->reject();
            return;
        }
        // The rows are read after the pattern is typed and before the dialog is accepted; only the
        // formula player and the kitchen appear, the hall being left out.
        rename->PatternEdit()->setText(QStringLiteral("Room {n}"));
        rows = rename->Rows();
        rename->accept();
    });
    COverviewTools &tools = m_pFixture->Window().OverviewTools();
    tools.RenameAction()->trigger();
    QVERIFY(WaitUntilIdle());
    QCOMPARE(watcher.Pending(), 0);
    QCOMPARE(rows.size(), 2);

    CHalvorinSetup101Dlg &window = m_pFixture->Window();
    const COverviewModel &model = window.OverviewModel();
    // Maps each player's address to its proposed name, so the checks below do not depend on how
    // {n} expands.
    QHash<QString, QString> newNames;
    for (const CRenamePattern::CRow &row : std::as_const(rows))
        newNames.insert(row.m_strPlayer, row.m_strNew);
    const QString formulaKey = QStringLiteral("uuid:kestavon-0002");
    const QString kitchenKey = QStringLiteral("uuid:kestavon-0003");

    const QString renamed = newNames.value(FORMULA);
    // The formula player carries its new name on the device, in its row's action text, in the seen
    // record and as a line in the list.
    QCOMPARE(m_pFixture->Network().State(FORMULA).m_strDeviceName, renamed);
    QCOMPARE(model.ActionState(formulaKey), COverviewModel::EActionState::Succeeded);
    QCOMPARE(model.ActionText(formulaKey), QStringLiteral("renamed to %1").arg(renamed));
    QCOMPARE(model.Seen(formulaKey).m_strName, renamed);
    QVERIFY(m_pFixture->Line(renamed) >= 0);

    // The refused kitchen keeps its old name everywhere, and its row is marked failed with a
    // reason.
    QCOMPARE(m_pFixture->Network().State(KITCHEN).m_strDeviceName, QStringLiteral("Kitchen"));
    QCOMPARE(model.ActionState(kitchenKey), COverviewModel::EActionState::Failed);
    QVERIFY2(model.ActionText(kitchenKey).startsWith(QStringLiteral("not renamed: ")),
             qPrintable(model.ActionText(kitchenKey)));
    QCOMPARE(model.Seen(kitchenKey).m_strName, QStringLiteral("Kitchen"));
    QVERIFY(m_pFixture->Line(QStringLiteral("Kitchen")) >= 0);
    // The hall was chosen but left out, so no change request reached it.
    QCOMPARE(CRequestOperations::Changes(m_pFixture->Network().ReceivedRequests(HALL)),
             QStringList());
    QCOMPARE(window.StatusLine().Text(),
             QStringLiteral("Renamed 1 of 2 players. 1 player was not renamed; the overview says "
                            "why. 1 chosen player was left out: only players of this tool's own "
                            "models that answered this search can be renamed."));
    m_pFixture->Network().ClearFaults(KITCHEN);
}

void TestOverviewTools::chosenRowsMenuOffersTheTools()
{
    QVERIFY(StartWindow());
    ChooseAll();
    QStringList offered;
    // The timer polls the active popup every POLL_MS; once a menu is up it records the enabled,
    // non-separator actions, stops itself and closes the menu, which lets the emit below return.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&offered, &poll] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                offered.append(action->text());
        }
        poll.stop();
        menu->close();
    });
    poll.start(CModalWatcher::POLL_MS);
    QTableView *table = m_pFixture->Window().Overview().Table();
    // Requests the table's context menu at the centre of its viewport, with every row chosen.
    emit table->customContextMenuRequested(table->viewport()->rect().center());
    // Disabled actions are left out, so this list holds only what the chosen rows are offered, in
    // menu order.
    QCOMPARE(offered,
             (QStringList{QStringLiteral("&Forget"), QStringLiteral("&Export inventory\u2026"),
                          QStringLiteral("&Save as plan\u2026"), QStringLiteral("&Rename\u2026")}));
}

// Supplies the test executable's main function for this test class.
KESTAVON_UI_TEST_MAIN(TestOverviewTools)
#include "tst_overviewtools.moc"
