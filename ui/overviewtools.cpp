/*
 * Puts a Tools menu on the overview page and runs its four actions on the players chosen in the
 * table. Export, Save as plan and Rename each pick their players, ask for a file or for names,
 * then hand Run two lambdas: a worker run on m_job's thread, and a finish run later by OnFinished
 * on the GUI thread. A shared_ptr captured by both carries the worker's results to the finish. Run
 * and OnFinished set and clear m_bRunning and the page's running state together, and UpdateMenu
 * enables the actions from those flags and the selection. Apply plan instead holds the same busy
 * state around a modal dialog.
 */
#include "overviewtools.h"

#include <memory>

#include <QAction>
#include <QHash>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "applytablemodel.h"
#include "applytexts.h"
#include "batchsummary.h"
#include "chosenplayers.h"
#include "filechooser.h"
#include "inventory.h"
#include "inventoryexport.h"
#include "messagebox.h"
#include "overviewcontroller.h"
#include "overviewpage.h"
#include "plan.h"
#include "planapplydlg.h"
#include "planpasswordprompt.h"
#include "plansnapshot.h"
#include "planwriter.h"
#include "playerbatch.h"
#include "playerkinds.h"
#include "playertask.h"
#include "renamedlg.h"
#include "setupmanager.h"
#include "sitediscovery.h"
#include "statusline.h"
#include "windowplanrunner.h"

namespace {

// The chooser takes a typed name's suffix from the pattern in brackets,
// which every translation keeps as it is.
QString CsvFilter()
{
    return COverviewTools::tr("CSV files (*.csv)");
}

QString JsonFilter()
{
    return COverviewTools::tr("JSON files (*.json)");
}

QString PlanFilter()
{
    return COverviewTools::tr("Plans (*.json)");
}

using EAction = COverviewModel::EActionState;

// What an export hands back from its worker.
struct SExport
{
    // The finish pairs row i with devices[i]; an index past the end gives a null error.
    QList<CPlayerFields> m_rows;
    // Stays false both when reading is cancelled and when writing fails; the finish tells the two
    // apart by its cancelled flag.
    bool m_bWritten = false;
    QString m_strError;
};

// What saving a plan hands back from its worker.
struct SSavedPlan
{
    // Kept so the finish can list the plan's password variables once the file is written.
    QJsonArray m_plan;
    bool m_bWritten = false;
    QString m_strError;
};

// The variables a saved plan takes its networks' passwords from.
QStringList PasswordVariables(const QJsonArray &plan)
{
    // Takes each entry's accessPoint.passwordEnv, skipping empty strings and repeats and keeping
    // first-seen order. An entry without either key gives an empty string and adds nothing. For
    // example, entries naming A, none, A and B give "A, B".
    QStringList variables;
    for (const QJsonValue &entry : plan) {
        const QString variable = entry.toObject()
                                     .value(QStringLiteral("accessPoint"))
                                     .toObject()
                                     .value(QStringLiteral("passwordEnv"))
                                     .toString();
        if (!variable.isEmpty() && !variables.contains(variable))
            variables.append(variable);
    }
    return variables;
}

QString Players(qsizetype count)
{
    return CBatchSummary::Players(count);
}

} // namespace

COverviewTools::COverviewTools(CSetupManager &manager, COverviewController &overview,
                               CStatusLine &status, QWidget *window)
    : m_manager(manager), m_overview(overview), m_status(status), m_pWindow(window)
{
    COverviewPage &page = m_overview.Page();
    // An empty slot with needsRows false puts the button beside the filter, usable whenever no
    // action runs, since Apply plan needs no chosen rows; the button only opens the menu set
    // below.
    m_pButton = page.AddActionButton(tr("&Tools"), {}, false);
    m_pButton->setObjectName(QStringLiteral("overviewTools"));
    m_pButton->setAccessibleName(tr("Inventory, plans and renames"));
    auto *menu = new QMenu(m_pButton);
    m_pExport =
        menu->addAction(tr("&Export inventory\u2026"), this, &COverviewTools::ExportInventory);
    m_pSavePlan = menu->addAction(tr("&Save as plan\u2026"), this, &COverviewTools::SavePlan);
    m_pApplyPlan = menu->addAction(tr("&Apply plan\u2026"), this, &COverviewTools::ApplyPlan);
    menu->addSeparator();
    m_pRename = menu->addAction(tr("&Rename\u2026"), this, &COverviewTools::Rename);
    m_pButton->setMenu(menu);
    // Apply plan is left off the rows' menu because it works from a file, not from the chosen
    // rows.
    page.AddContextActions({m_pExport, m_pSavePlan, m_pRename});
    // Checking again as the menu opens catches a batch started elsewhere on the page, which sends
    // nothing here.
    connect(menu, &QMenu::aboutToShow, this, &COverviewTools::UpdateMenu);
    connect(page.Table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COverviewTools::UpdateMenu);
    // The page's Cancel serves every overview action; this handler acts only while this job runs,
    // and only once per run.
    connect(&page, &COverviewPage::CancelRequested, this, [this] {
        if (m_job.IsRunning() && !m_job.IsCancelled()) {
            m_job.Cancel();
            m_status.ShowText(tr("Cancelling\u2026"), true);
        }
    });
    // The only place where a run started by Run clears m_bRunning.
    connect(&m_job, &CWorkerJob::Finished, this, &COverviewTools::OnFinished);
    // Nothing is selected yet, so only Apply plan starts enabled.
    UpdateMenu();
}

COverviewTools::~COverviewTools() = default;

// Another action on the overview (one of its own, or a batch) may run.
bool COverviewTools::IsBusy() const
{
    return m_bRunning || m_overview.Page().IsActionRunning();
}

void COverviewTools::UpdateMenu()
{
    const bool rows = m_overview.Page().Table()->selectionModel()->hasSelection();
    for (QAction *action : {m_pExport, m_pSavePlan, m_pRename})
        action->setEnabled(rows && !IsBusy());
    // Needs no chosen rows, only that nothing runs.
    m_pApplyPlan->setEnabled(!IsBusy());
}

CChosenPlayers COverviewTools::Chosen(bool configurableOnly) const
{
    // SelectedKeys come in the order shown; CChosenPlayers matches them against the manager's
    // device list.
    return CChosenPlayers::From(m_overview.Model(), m_overview.Page().SelectedKeys(),
                                m_manager.GetDevices(), configurableOnly);
}

bool COverviewTools::CheckChosen(const CChosenPlayers &chosen, const QString &refusal) const
{
    if (!chosen.IsEmpty())
        return true;
    m_status.ShowText(refusal);
    return false;
}

void COverviewTools::ShowOutcome(const QString &text, bool failed) const
{
    m_status.ShowText(text);
    // A failure waits for the user; a success only says so on the line.
    if (failed)
        CMessageBox::Show(text);
}

// Callers check IsBusy first: m_finish holds only one finish, and a second start would replace it.
// doing is the text each chosen row shows while the job runs; status goes to the status line.
void COverviewTools::Run(const CChosenPlayers &chosen, const QString &doing, const QString &status,
                         CWorkerJob::Work work, Finish finish)
{
    COverviewModel &model = m_overview.Model();
    // Clears earlier outcomes so that only this run's rows show one.
    model.ClearActions();
    for (const QString &key : chosen.Keys())
        model.SetAction(key, doing, EAction::Running);
    // Called later by OnFinished on the GUI thread, with whether the job was cancelled.
    m_finish = std::move(finish);
    m_bRunning = true;
    m_overview.Page().SetActionRunning(true);
    UpdateMenu();
    m_status.ShowText(status, true);
    if (!m_job.Start(std::move(work))) {
        // Not reached while m_bRunning guards every start; never left hanging.
        m_finish = {};
        model.ClearActions();
        m_bRunning = false;
        m_overview.Page().SetActionRunning(false);
        UpdateMenu();
    }
}

// Once the worker's thread has ended, what it handed back may be read.
void COverviewTools::OnFinished()
{
    // The busy state is cleared before the finish runs, so the menu is usable again by the time
    // the outcome shows.
    m_bRunning = false;
    m_overview.Page().SetActionRunning(false);
    UpdateMenu();
    // std::exchange empties m_finish first, so each finish runs at most once, and a finish that
    // calls Run can store its own.
    if (Finish finish = std::exchange(m_finish, {}))
        finish(m_job.IsCancelled());
}

void COverviewTools::ExportInventory()
{
    if (IsBusy())
        return;
    // false: any player that answered can be exported, whatever its model.
    const CChosenPlayers chosen = Chosen(false);
    if (!CheckChosen(chosen, tr("None of the chosen players answered this search: "
                                "there is nothing to export.")))
        return;
    const std::optional<CFileChooser::SChoice> choice =
        CFileChooser::ChooseToSave(m_pWindow, tr("Export inventory"), {CsvFilter(), JsonFilter()},
                                   QStringLiteral("inventory.csv"));
    if (!choice)
        return;
    const QString path = choice->Path();
    // The format follows the path, whose suffix the chooser takes from the chosen filter.
    const CInventoryExport::EFormat format = CInventoryExport::FormatFor(path);
    // In the command line's order, so the two files compare line by line.
    QList<CDeviceSummary> devices = chosen.Devices();
    CSiteDiscovery::SortByAddress(devices);
    // The worker fills this, and the finish reads it only after the thread has ended.
    auto result = std::make_shared<SExport>();
    Run(
        chosen, tr("reading\u2026"),
        tr("Reading %1 for the inventory\u2026").arg(Players(devices.size())),
        [devices, path, format, result](const CWorkerJob::CContext &context) {
            result->m_rows = CInventory::Read(devices, PARALLEL, context.CancelFlag());
            // Rows of players never read would pass for the site.
            if (context.IsCancelled())
                return;
            result->m_bWritten =
                CInventoryExport::Write(path, result->m_rows, format, &result->m_strError);
        },
        [this, devices, result, path,
         leftOut = chosen.LeftOutText(tr("they did not answer this search"))](bool cancelled) {
            COverviewModel &model = m_overview.Model();
            int unread = 0;
            for (qsizetype i = 0; i < devices.size(); ++i) {
                const QString key = COverviewModel::Key(devices.at(i));
                const QJsonValue error =
                    i < result->m_rows.size()
                        ? CInventory::Value(result->m_rows.at(i), CInventory::ErrorField())
                        : QJsonValue(QJsonValue::Null);
                // Nothing written: every row is Cancelled or Failed. Written: a row whose error
                // field is set is Failed with that error, and the rest are Succeeded. For example,
                // with three players and an error on the second, rows one and three say exported,
                // and unread ends at 1.
                if (!result->m_bWritten)
                    model.SetAction(key, tr("not exported"),
                                    cancelled ? EAction::Cancelled : EAction::Failed);
                else if (!error.isNull())
                    model.SetAction(key, tr("exported, not read: %1").arg(error.toString()),
                                    EAction::Failed);
                else
                    model.SetAction(key, tr("exported"), EAction::Succeeded);
                unread += error.isNull() ? 0 : 1;
            }
            // The file can be written even when some players were not read; the message then adds
            // how many.
            if (result->m_bWritten) {
                QString text =
                    tr("Inventory of %1 saved to %2.").arg(Players(devices.size()), path);
                if (unread > 0)
                    text += tr(" %1 could not be read; the file says why.").arg(Players(unread));
                ShowOutcome(text + leftOut, false);
            } else if (cancelled) {
                ShowOutcome(tr("Export cancelled; nothing was written."), false);
            } else {
                ShowOutcome(tr("The inventory was not saved: %1").arg(result->m_strError), true);
            }
        });
}

void COverviewTools::SavePlan()
{
    if (IsBusy())
        return;
    // true: only players of the tool's own models that answered this search, as the refusal text
    // says.
    const CChosenPlayers chosen = Chosen(true);
    if (!CheckChosen(chosen, tr("None of the chosen players can be saved in a plan: "
                                "only players of this tool's own models that "
                                "answered this search can.")))
        return;
    const std::optional<CFileChooser::SChoice> choice = CFileChooser::ChooseToSave(
        m_pWindow, tr("Save as plan"), {PlanFilter()}, QStringLiteral("plan.json"));
    if (!choice)
        return;
    const QString path = choice->Path();
    // Unlike the export, these are left in selection order.
    const QList<CDeviceSummary> devices = chosen.Devices();
    auto result = std::make_shared<SSavedPlan>();
    Run(
        chosen, tr("reading\u2026"),
        tr("Reading the settings of %1 for the plan\u2026").arg(Players(devices.size())),
        [devices, path, result](const CWorkerJob::CContext &context) {
            // On failure or cancellation Take gives no plan, and m_bWritten stays false.
            const std::optional<QJsonArray> plan =
                CPlanSnapshot::Take(devices, PARALLEL, &result->m_strError, context.CancelFlag());
            if (!plan)
                return;
            result->m_plan = *plan;
            result->m_bWritten = CPlanWriter::Write(path, *plan, &result->m_strError);
        },
        [this, chosen, result, path](bool cancelled) {
            // The plan is one file, so every chosen row gets the same outcome.
            for (const QString &key : chosen.Keys()) {
                if (result->m_bWritten)
                    m_overview.Model().SetAction(key, tr("saved in the plan"), EAction::Succeeded);
                else
                    m_overview.Model().SetAction(key, tr("not saved"),
                                                 cancelled ? EAction::Cancelled : EAction::Skipped);
            }
            if (result->m_bWritten) {
                QString text = tr("Plan of %1 saved to %2.").arg(Players(chosen.Count()), path);
                // Lists the environment variables that applying the plan reads the network
                // passwords from.
                const QStringList variables = PasswordVariables(result->m_plan);
                if (!variables.isEmpty())
                    text += tr(" It holds no password: applying it takes each from "
                               "%1 when set, else asks for it.")
                                .arg(variables.join(QStringLiteral(", ")));
                ShowOutcome(text + chosen.LeftOutText(tr("only players of this tool's own "
                                                         "models that answered this search "
                                                         "are saved")),
                            false);
            } else if (cancelled) {
                ShowOutcome(tr("Saving the plan was cancelled; nothing was written."), false);
            } else {
                ShowOutcome(tr("The plan was not saved: %1").arg(result->m_strError), true);
            }
        });
}

// Only plan players that still have a row in the overview get a name; others get none.
QHash<QString, QString> COverviewTools::KnownNames(const QList<CPlanEntry> &plan) const
{
    QHash<QString, QString> names;
    const COverviewModel &model = m_overview.Model();
    for (const CPlanEntry &entry : plan) {
        const QString key = entry.Key();
        if (model.RowOf(key) >= 0)
            names.insert(key, model.Seen(key).m_strName);
    }
    return names;
}

void COverviewTools::ApplyPlan()
{
    if (IsBusy())
        return;
    const std::optional<CFileChooser::SChoice> choice = CFileChooser::Choose(m_pWindow);
    if (!choice)
        return;
    const QString path = choice->Path();
    QString error;
    const std::optional<QList<CPlanEntry>> plan =
        CPlan::Load(path, CPlanPasswordPrompt::Environment(m_pWindow), &error);
    if (!plan) {
        ShowOutcome(tr("The plan could not be opened: %1").arg(error), true);
        return;
    }
    // Both live only in this frame: exec blocks until the dialog closes, and reject waits for a
    // running run to stop.
    CWindowPlanRunner runner(m_manager);
    CPlanApplyDlg dialog(path, *plan, runner, m_pWindow);
    dialog.Model().SetPlayerNames(KnownNames(*plan));
    QString summary;
    // Keeps the text of the latest run to finish; each run overwrites it.
    connect(&dialog, &CPlanApplyDlg::RunFinished, this,
            [&summary](const QString &text) { summary = text; });
    // The dialog is modal and has its own Cancel; the overview's actions
    // wait for it all the same.
    m_bRunning = true;
    m_overview.Page().SetActionRunning(true);
    UpdateMenu();
    // Starts the dry run over every entry before exec, so the table fills while the dialog is
    // shown.
    dialog.Start();
    dialog.exec();
    m_bRunning = false;
    m_overview.Page().SetActionRunning(false);
    UpdateMenu();
    // Once sent, players may answer with new names or at new addresses: the
    // search that follows says what it finds; the dialog said how it went.
    if (dialog.HasApplied()) {
        ShowPlanOutcomes(dialog.Model());
        emit SearchRequested();
    } else if (!summary.isEmpty()) {
        m_status.ShowText(tr("Plan %1: %2").arg(path, summary));
    }
}

// The rows of the players a plan was sent to keep what became of each,
// once the dialog has gone.
void COverviewTools::ShowPlanOutcomes(const CApplyTableModel &table)
{
    using S = CApplyOutcome::EStatus;
    COverviewModel &model = m_overview.Model();
    // Rows of players the plan never reached show no outcome.
    model.ClearActions();
    for (int entry = 0; entry < table.Plan().size(); ++entry) {
        const std::optional<CApplyOutcome> outcome = table.Outcome(entry);
        // Entries with no outcome are skipped and leave their rows blank.
        if (!outcome)
            continue;
        // Rows are keyed by udn, or by address for a player that announced none.
        const QString key = outcome->m_strUdn.isEmpty() ? outcome->m_strPlayer : outcome->m_strUdn;
        QString text = tr("plan: %1").arg(CApplyTexts::Status(outcome->m_status));
        if (!outcome->m_strError.isEmpty())
            text += QStringLiteral(", ") + outcome->m_strError;
        // Ok and Unchanged count as Succeeded, Cancelled as Cancelled, Planned as Skipped; any
        // other status is Failed.
        EAction state = EAction::Failed;
        if (outcome->m_status == S::Ok || outcome->m_status == S::Unchanged)
            state = EAction::Succeeded;
        else if (outcome->m_status == S::Cancelled)
            state = EAction::Cancelled;
        else if (outcome->m_status == S::Planned)
            state = EAction::Skipped;
        model.SetAction(key, text, state);
    }
}

void COverviewTools::Rename()
{
    if (IsBusy())
        return;
    // Same restriction as saving a plan: the tool's own models that answered.
    const CChosenPlayers chosen = Chosen(true);
    if (!CheckChosen(chosen, tr("None of the chosen players can be renamed: only "
                                "players of this tool's own models that answered "
                                "this search can.")))
        return;
    // Keyed by address, because each worker task is handed only its player's address.
    QHash<QString, QString> names; // by address
    {
        CRenameDlg dialog(chosen.Devices(), m_pWindow);
        if (dialog.exec() != QDialog::Accepted)
            return;
        for (const CRenamePattern::CRow &row : dialog.Rows())
            names.insert(row.m_strPlayer, row.m_strNew);
    }
    QStringList players;
    // Same order as chosen.Devices(), so result i belongs to device i.
    for (const CDeviceSummary &device : chosen.Devices())
        players.append(device.ip);
    auto results = std::make_shared<QList<CPlayerResult>>();
    Run(
        chosen, tr("renaming\u2026"), tr("Renaming %1\u2026").arg(Players(players.size())),
        [players, names, results](const CWorkerJob::CContext &context) {
            // One name each: the task is made per player from its own name.
            CPlayerBatch batch(
                [names](CPlayerSession &session, const QString &player) {
                    CPlayerRequest request;
                    request.m_command = EPlayerCommand::Name;
                    request.m_arguments = {names.value(player)};
                    return CPlayerTask(request).Run(session, player);
                },
                PARALLEL, CPlayerTask::ExchangesBound(1));
            // Lets the page's Cancel reach the batch while it runs.
            batch.SetCancelFlag(context.CancelFlag());
            *results = batch.Run(players);
        },
        [this, chosen, names, results](bool) {
            int renamed = 0;
            int failed = 0;
            for (qsizetype i = 0; i < chosen.Count(); ++i) {
                const CDeviceSummary &device = chosen.Devices().at(i);
                const QString &key = chosen.Keys().at(i);
                // A player past the end of the results counts as failed, with no outcome.
                const CPlayerResult result =
                    i < results->size() ? results->at(i)
                                        : CPlayerResult::Failure(device.ip, tr("no outcome"));
                const QString name = names.value(device.ip);
                // Success also needs the result to name this device's address, so an outcome is
                // never credited to the wrong row.
                if (result.m_bOk && result.m_strPlayer == device.ip) {
                    ++renamed;
                    // Updates every manager entry with this address and key, so a player listed
                    // twice is renamed in both.
                    const QList<CDeviceSummary> devices = m_manager.GetDevices();
                    for (int index = 0; index < devices.size(); ++index) {
                        if (devices.at(index).ip == device.ip &&
                            COverviewModel::Key(devices.at(index)) == key)
                            m_manager.UpdateDeviceName(index, name);
                    }
                    m_overview.Rename(key, name);
                    m_overview.Model().SetAction(key, tr("renamed to %1").arg(name),
                                                 EAction::Succeeded);
                    continue;
                }
                ++failed;
                m_overview.Model().SetAction(key, tr("not renamed: %1").arg(result.m_strError),
                                             result.m_bCancelled ? EAction::Cancelled
                                                                 : EAction::Failed);
            }
            // Sent even if no player was renamed.
            emit DeviceListChanged();
            // For example, 3 chosen and 2 renamed give "Renamed 2 of" the three players, then the
            // sentence that 1 player was not.
            QString text = tr("Renamed %1 of %2.").arg(renamed).arg(Players(chosen.Count()));
            if (failed > 0)
                text += failed == 1 ? tr(" 1 player was not renamed; the overview "
                                         "says why.")
                                    : tr(" %1 players were not renamed; the "
                                         "overview says why.")
                                          .arg(failed);
            ShowOutcome(text + chosen.LeftOutText(tr("only players of this tool's own "
                                                     "models that answered this search "
                                                     "can be renamed")),
                        false);
        });
}
