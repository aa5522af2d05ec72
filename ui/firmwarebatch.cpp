/*
 * Runs one firmware batch on a worker thread. Start builds the firmware request, makes a window
 * finder on the calling thread and hands both to m_job. The work runs the rollout, which posts
 * changed download rows back as Progress, and then runs the version check over what was sent. The
 * outcome is posted back into m_results and m_problems. When the job reports Finished, the finder
 * is dropped and both lists are emitted.
 */
#include "firmwarebatch.h"

#include <utility>

#include "downloadrows.h"
#include "firmwarerollout.h"
#include "setupmanager.h"
#include "uploadfile.h"
#include "uploadmonitor.h"
#include "versioncheck.h"
#include "windowfinder.h"

CFirmwareBatch::CFirmwareBatch(CSetupManager &manager, QObject *parent)
    : CBatchJob(parent), m_manager(manager)
{
    // Told once the work's thread has ended, so a batch that finished can be
    // followed by the next at once.
    connect(&m_job, &CWorkerJob::Finished, this, [this] {
        // The finder is dropped only here, once the work that held a raw pointer to it has ended.
        m_pFinder.reset();
        // std::exchange empties both lists as they are emitted, so the next batch starts with
        // none.
        emit Finished(std::exchange(m_results, {}), std::exchange(m_problems, {}));
    });
}

CFirmwareBatch::~CFirmwareBatch() = default;

bool CFirmwareBatch::Start(std::shared_ptr<const CUploadFile> image, const QString &expectedVersion,
                           const QStringList &players, const QHash<QString, QString> &udns)
{
    // A running batch owns m_pFinder and the result lists, so a second one is refused, as is a
    // missing image.
    if (m_job.IsRunning() || !image)
        return false;
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Firmware;
    request.m_arguments = {image->Path()};
    request.m_nParallel = PARALLEL;
    request.m_nTimeoutMs = m_nTimeoutMs;
    // The players fetch the image from the address the window searches from.
    request.m_strDownloadIp = m_manager.GetLocalIp();
    request.m_strExpectVersion = expectedVersion;
    m_pFinder = std::make_unique<CWindowFinder>(m_manager);
    // The work gets a raw pointer; the finder stays owned here until Finished.
    CWindowFinder *finder = m_pFinder.get();
    return m_job.Start([this, request, image, players, udns,
                        finder](const CWorkerJob::CContext &context) {
        CDownloadRows rows(players, image->Size(), request.m_strExpectVersion);
        CFirmwareRollout rollout(request, image, [&](const CUploadMonitor &monitor) {
            // Only rows whose text changed are posted, so a report that changes nothing crosses no
            // thread.
            QList<std::pair<QString, QString>> changed = rows.Changed(monitor);
            if (changed.isEmpty())
                return;
            context.Post([this, changed = std::move(changed)] {
                for (const auto &[player, text] : changed)
                    emit Progress(player, text);
            });
        });
        rollout.SetCancelFlag(context.CancelFlag());
        QString error;
        const std::optional<QList<CPlayerResult>> sent = rollout.Run(players, &error);
        // The rollout sent nothing, so every chosen player gets the same failure carrying its
        // error, and that error is the batch's only problem.
        if (!sent) {
            QList<CPlayerResult> results;
            for (const QString &player : players)
                results.append(CPlayerResult::Failure(player, tr("%1; nothing sent").arg(error)));
            context.Post([this, results, error] {
                m_results = results;
                m_problems = {error};
            });
            return;
        }
        // Whoever failed is told at once; the others wait for their return.
        for (const CPlayerResult &result : *sent) {
            if (!result.m_bOk)
                context.Post([this, result] { emit PlayerDone(result); });
        }
        CVersionCheck check(request, *finder);
        check.SetCancelFlag(context.CancelFlag());
        const QList<CPlayerResult> results = check.Run(*sent, udns);
        QStringList problems;
        // Failed downloads that match no chosen player cannot go into any player's result, so they
        // become the batch's problems.
        for (const QString &failure : rollout.UnattributedFailures())
            problems.append(tr("a download no chosen player made failed: %1").arg(failure));
        context.Post([this, results, problems] {
            m_results = results;
            m_problems = problems;
        });
    });
}
