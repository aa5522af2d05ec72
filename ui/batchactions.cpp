/*
 * Runs the overview page's batch buttons: firmware update, Wi-Fi on or off, and reboot of the
 * chosen players. Each handler picks targets from the selection and asks the user to confirm. It
 * then records in m_command and m_targets what runs, and Begin marks the rows waiting before one
 * of two jobs, m_commands or m_firmware, starts. Both jobs report through Progress, PlayerDone and
 * Finished to the same slots, which write each player's action text into the model. OnFinished
 * closes every target still shown running, writes the summary to the status line and emits
 * Finished.
 */
#include "batchactions.h"

#include <algorithm>
#include <memory>

#include <QInputDialog>
#include <QPushButton>

#include "batchsummary.h"
#include "busyrunner.h"
#include "filecheck.h"
#include "filechooser.h"
#include "firmwareversionguess.h"
#include "messagebox.h"
#include "overviewmodel.h"
#include "overviewpage.h"
#include "statusline.h"
#include "uploadfile.h"
#include "wirevocabulary.h"

namespace {

// A version is one word of letters, digits and punctuation; this is far
// beyond any a player reports, and keeps a pasted paragraph out.
constexpr qsizetype MAX_VERSION_LENGTH = 64;

// Gives text to append to a confirmation question, starting with a newline, or empty when nothing
// is left out; one row takes the singular wording.
QString LeftOutLine(const CBatchTargets &targets)
{
    if (targets.LeftOut().isEmpty())
        return {};
    const qsizetype count = targets.LeftOut().size();
    return count == 1 ? CBatchActions::tr("\n%1 of the chosen rows is left out; the Action column "
                                          "says why.")
                            .arg(count)
                      : CBatchActions::tr("\n%1 of the chosen rows are left out; the Action "
                                          "column says why.")
                            .arg(count);
}

// For example, "2.4.1" passes, while "2.4 beta" fails for its space; empty text and text over 64
// characters also fail.
bool IsVersionText(const QString &text)
{
    if (text.isEmpty() || text.size() > MAX_VERSION_LENGTH)
        return false;
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

} // namespace

// The window is the parent, so this object lives as long as the window does; the buttons are added
// to the page's action row.
CBatchActions::CBatchActions(CSetupManager &manager, COverviewPage &page, COverviewModel &model,
                             CStatusLine &statusLine, QWidget *window)
    : QObject(window), m_page(page), m_model(model), m_statusLine(statusLine), m_pWindow(window),
      m_firmware(manager)
{
    m_pFirmware = m_page.AddActionButton(tr("F&irmware…"), [this] { OnFirmware(); });
    m_pFirmware->setObjectName(QStringLiteral("batchFirmware"));
    m_pFirmware->setToolTip(tr("Update the firmware of the chosen players"));
    m_pWifiOn = m_page.AddActionButton(tr("Wi-Fi o&n"), [this] { OnWifi(true); });
    m_pWifiOn->setObjectName(QStringLiteral("batchWifiOn"));
    m_pWifiOn->setToolTip(tr("Switch Wi-Fi on for the chosen players"));
    m_pWifiOff = m_page.AddActionButton(tr("&Wi-Fi off"), [this] { OnWifi(false); });
    m_pWifiOff->setObjectName(QStringLiteral("batchWifiOff"));
    m_pWifiOff->setToolTip(tr("Switch Wi-Fi off for the chosen players"));
    m_pReboot = m_page.AddActionButton(tr("Re&boot"), [this] { OnReboot(); });
    m_pReboot->setObjectName(QStringLiteral("batchReboot"));
    m_pReboot->setToolTip(tr("Restart the chosen players"));

    // Screen readers get the tooltip's sentence instead of the short label with its mnemonic.
    for (QPushButton *button : {m_pFirmware, m_pWifiOn, m_pWifiOff, m_pReboot})
        button->setAccessibleName(button->toolTip());

    connect(&m_page, &COverviewPage::CancelRequested, this, &CBatchActions::Cancel);
    // The casts put both jobs into one list of CBatchJob pointers, so a single loop connects the
    // same three slots to each.
    for (CBatchJob *job :
         {static_cast<CBatchJob *>(&m_commands), static_cast<CBatchJob *>(&m_firmware)}) {
        connect(job, &CBatchJob::Progress, this, &CBatchActions::OnProgress);
        connect(job, &CBatchJob::PlayerDone, this, &CBatchActions::OnPlayerDone);
        connect(job, &CBatchJob::Finished, this, &CBatchActions::OnFinished);
    }
}

bool CBatchActions::Involves(const QString &ip) const
{
    // False when idle, so the targets left over from the last batch never match.
    return IsRunning() && m_targets.ContainsAddress(ip);
}

QString CBatchActions::RefusalText(const QString &what) const
{
    // m_strRunning reads like "a restart of 3 players", so the sentence names the work that blocks
    // the caller.
    return tr("%1: %2 is under way. Wait for it, or cancel it on the overview.")
        .arg(what, m_strRunning);
}

// Returns nothing, silently, while a batch runs. With no usable target, it clears old action texts
// and marks each left-out row with its reason before reporting on the status line. needUdn is
// passed through to CBatchTargets::From; the firmware update asks for it.
std::optional<CBatchTargets> CBatchActions::ChosenTargets(bool needUdn)
{
    if (IsRunning())
        return std::nullopt;
    const CBatchTargets targets = CBatchTargets::From(m_model, m_page.SelectedKeys(), needUdn);
    if (!targets.IsEmpty())
        return targets;
    m_model.ClearActions();
    ShowLeftOut(targets);
    m_statusLine.ShowText(
        tr("None of the chosen players can be acted on; the Action column says why."));
    return std::nullopt;
}

bool CBatchActions::Confirm(const QString &question) const
{
    return CMessageBox::Show(question, CMessageBox::EButtons::YesNoDefaultNo) == QMessageBox::Yes;
}

void CBatchActions::OnFirmware()
{
    const std::optional<CBatchTargets> targets = ChosenTargets(true);
    if (!targets)
        return;
    const std::optional<CFileChooser::SChoice> choice = CFileChooser::Choose(m_pWindow);
    if (!choice)
        return;
    const QString path = choice->m_strFolder + QLatin1Char('/') + choice->m_strFileName;
    // Read once, on a worker so the window keeps painting: every download
    // is served from this one copy.
    std::shared_ptr<const CUploadFile> image;
    QString problem;
    // The firmware is loaded inside the callable given to CBusyRunner::Run; 1 or 0 reports whether
    // loading worked, and problem receives LoadFirmware's reason.
    CBusyRunner::Run([&image, &problem, path] {
        image = CFileCheck::LoadFirmware(path, &problem);
        return image ? 1 : 0;
    });
    if (!image) {
        CMessageBox::Show(tr("File open fail: %1 %2.").arg(path, problem));
        return;
    }
    const std::optional<QString> expected = AskExpectedVersion(path);
    if (!expected)
        return;
    // Nothing has been sent to any player before this answer.
    if (!Confirm(tr("Update the firmware of %1 to %2 with \"%3\"?\nEach player "
                    "downloads the image from this computer, then restarts and "
                    "cannot play until it is back.%4")
                     .arg(CBatchSummary::Players(targets->Count()), *expected,
                          choice->m_strFileName, LeftOutLine(*targets))))
        return;
    // m_command and the expected version are set before Begin, because SuccessText and the
    // firmware column read them as results come in.
    m_command = EPlayerCommand::Firmware;
    m_strExpectedVersion = *expected;
    Begin(m_firmware, *targets, tr("Firmware update"),
          tr("a firmware update of %1").arg(CBatchSummary::Players(targets->Count())));
    // If Start refuses, OnFinished runs at once with no results, so every waiting target is marked
    // as failed with no outcome reported and the page leaves its running state.
    if (!m_firmware.Start(image, *expected, targets->Addresses(), targets->UdnsByAddress()))
        OnFinished({}, {tr("the firmware update could not start")});
}

std::optional<QString> CBatchActions::AskExpectedVersion(const QString &path)
{
    // A version guessed from the file name is used without asking.
    const QString guess = CFirmwareVersionGuess::FromFileName(path);
    if (!guess.isEmpty())
        return guess;
    QInputDialog dialog(m_pWindow);
    dialog.setWindowTitle(CMessageBox::Caption());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(tr("The image's name gives no version.\nExpected version (the "
                           "one the players run after the update):"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Trimmed before the check, so spaces around the version are accepted but a space inside it is
    // refused.
    const QString version = dialog.textValue().trimmed();
    if (!IsVersionText(version)) {
        CMessageBox::Show(tr("Expected version: give the version the players should "
                             "run after the update, one word of at most %1 "
                             "characters, such as 2.4.1. Nothing was sent.")
                              .arg(MAX_VERSION_LENGTH));
        return std::nullopt;
    }
    return version;
}

void CBatchActions::OnWifi(bool on)
{
    const std::optional<CBatchTargets> targets = ChosenTargets(false);
    if (!targets)
        return;
    const QString players = CBatchSummary::Players(targets->Count());
    const QString question =
        on ? tr("Switch Wi-Fi on for %1?%2").arg(players, LeftOutLine(*targets))
           : tr("Switch Wi-Fi off for %1?\nA player reached only over Wi-Fi can no "
                "longer be reached from here.%2")
                 .arg(players, LeftOutLine(*targets));
    if (!Confirm(question))
        return;
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Wifi;
    request.m_arguments = {on ? QStringLiteral("on") : QStringLiteral("off")};
    request.m_nParallel = CBatchJob::PARALLEL;
    m_command = request.m_command;
    // Kept for SuccessText and for the model's Wi-Fi column once a player succeeds.
    m_bWifiOn = on;
    Begin(m_commands, *targets, on ? tr("Wi-Fi on") : tr("Wi-Fi off"),
          on ? tr("switching Wi-Fi on for %1").arg(players)
             : tr("switching Wi-Fi off for %1").arg(players));
    // As with the firmware update, a refused start settles every row through OnFinished.
    if (!m_commands.Start(request, targets->Addresses()))
        OnFinished({}, {tr("the batch could not start")});
}

void CBatchActions::OnReboot()
{
    const std::optional<CBatchTargets> targets = ChosenTargets(false);
    if (!targets)
        return;
    const QString players = CBatchSummary::Players(targets->Count());
    if (!Confirm(tr("Restart %1?\nEach stops playing and is away for a moment.%2")
                     .arg(players, LeftOutLine(*targets))))
        return;
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Reboot;
    request.m_nParallel = CBatchJob::PARALLEL;
    m_command = request.m_command;
    Begin(m_commands, *targets, tr("Reboot"), tr("a restart of %1").arg(players));
    if (!m_commands.Start(request, targets->Addresses()))
        OnFinished({}, {tr("the batch could not start")});
}

void CBatchActions::Begin(CBatchJob &job, const CBatchTargets &targets, const QString &action,
                          const QString &running)
{
    // Once m_pRunning is set, the job's signals reach the model; Cancel and the signal slots do
    // nothing while it is null.
    m_pRunning = &job;
    m_targets = targets;
    m_strAction = action;
    m_strRunning = running;
    // Action texts from an earlier batch are cleared before left-out and waiting rows are marked.
    m_model.ClearActions();
    ShowLeftOut(targets);
    for (const CBatchTargets::STarget &target : targets.Targets())
        m_model.SetAction(target.m_strKey, tr("waiting"), COverviewModel::EActionState::Running);
    m_page.SetActionRunning(true);
    // Only the first letter is raised, for example "a restart of 3 players" becomes "A restart of
    // 3 players…"; every caller passes non-empty text.
    QString line = running;
    line[0] = line.at(0).toUpper();
    m_statusLine.ShowText(line + QStringLiteral("…"), true);
}

void CBatchActions::Cancel()
{
    if (!m_pRunning)
        return;
    // This only asks the job to stop; the rows are settled when its Finished arrives.
    m_pRunning->Cancel();
    m_statusLine.ShowText(tr("Cancelling %1…").arg(m_strRunning), true);
}

void CBatchActions::ShowLeftOut(const CBatchTargets &targets)
{
    for (const CBatchTargets::SLeftOut &row : targets.LeftOut())
        m_model.SetAction(row.m_strKey, row.m_strReason, COverviewModel::EActionState::Skipped);
}

void CBatchActions::OnProgress(const QString &ip, const QString &text)
{
    // The job names players by address; m_targets turns that address into the model's row key.
    if (m_pRunning)
        m_model.SetAction(m_targets.KeyOf(ip), text, COverviewModel::EActionState::Running);
}

void CBatchActions::OnPlayerDone(const CPlayerResult &result)
{
    // Signals that arrive after OnFinished has cleared m_pRunning are dropped.
    if (m_pRunning)
        ShowOutcome(result);
}

QString CBatchActions::SuccessText(const CPlayerResult &result) const
{
    switch (m_command) {
    case EPlayerCommand::Firmware:
        // When the player reports its firmware version, the text names the version it actually
        // runs.
        for (const auto &[name, value] : result.m_fields) {
            if (name == WireVocabulary::FIRMVERSION)
                return tr("updated to %1").arg(value.toString());
        }
        return tr("updated");
    case EPlayerCommand::Wifi:
        return m_bWifiOn ? tr("Wi-Fi on") : tr("Wi-Fi off");
    case EPlayerCommand::Reboot:
        return tr("restarting; it is away for a moment");
    default:
        return tr("done");
    }
}

void CBatchActions::ShowOutcome(const CPlayerResult &result)
{
    const QString key = m_targets.KeyOf(result.m_strPlayer);
    // A result for a player that is not a target of this batch is ignored.
    if (key.isEmpty())
        return;
    const COverviewModel::EActionState state = CBatchSummary::StateOf(result);
    // Any state other than success shows the result's own error text.
    if (state != COverviewModel::EActionState::Succeeded) {
        m_model.SetAction(key, result.m_strError, state);
        return;
    }
    m_model.SetAction(key, SuccessText(result), state);
    // The columns show what the player now has, until its next read.
    if (m_command == EPlayerCommand::Wifi)
        m_model.SetWifi(key, m_bWifiOn);
    else if (m_command == EPlayerCommand::Firmware)
        m_model.SetFirmware(key, m_strExpectedVersion);
}

void CBatchActions::OnFinished(const QList<CPlayerResult> &results, const QStringList &problems)
{
    if (!m_pRunning)
        return;
    // Results may repeat ones already shown through PlayerDone; showing them again just writes the
    // same text.
    for (const CPlayerResult &result : results)
        ShowOutcome(result);
    // A player the work gave no outcome for is never left looking busy.
    QList<CPlayerResult> counted = results;
    // For example, with three targets and two results, the third target, still Running, gets a
    // failure that the summary counts, so the summary covers all three.
    for (const CBatchTargets::STarget &target : m_targets.Targets()) {
        if (m_model.ActionState(target.m_strKey) != COverviewModel::EActionState::Running)
            continue;
        const CPlayerResult missing =
            CPlayerResult::Failure(target.m_strIp, tr("no outcome was reported"));
        ShowOutcome(missing);
        counted.append(missing);
    }
    QString line = CBatchSummary(counted, m_targets.LeftOut().size()).Text(m_strAction);
    for (const QString &problem : problems)
        line += QLatin1Char(' ') + problem.left(1).toUpper() + problem.mid(1) + QLatin1Char('.');
    // Cleared before Finished is emitted, so listeners see no batch running and can start another.
    m_pRunning = nullptr;
    m_command = EPlayerCommand::None;
    m_page.SetActionRunning(false);
    m_statusLine.ShowText(line);
    emit Finished();
}
