#include "firmwarebatch.h"

#include <utility>

#include <QLocale>

#include "fileuploader.h"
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
        m_pFinder.reset();
        emit Finished(std::exchange(m_results, {}), std::exchange(m_problems, {}));
    });
}

CFirmwareBatch::~CFirmwareBatch() = default;

bool CFirmwareBatch::Start(std::shared_ptr<const CUploadFile> image, const QString &expectedVersion,
                           const QStringList &players, const QHash<QString, QString> &udns)
{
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
    CWindowFinder *finder = m_pFinder.get();
    return m_job.Start(
        [this, request, image, players, udns, finder](const CWorkerJob::CContext &context) {
            // Only what changed is handed over: a download reports hundreds of
            // steps, and most leave most rows as they were.
            QHash<QString, QString> shown;
            CFirmwareRollout rollout(request, image, [&](const CUploadMonitor &monitor) {
                for (const QString &player : players) {
                    const QString text =
                        DownloadText(monitor, player, image->Size(), request.m_strExpectVersion);
                    if (text.isEmpty() || shown.value(player) == text)
                        continue;
                    shown.insert(player, text);
                    context.Post([this, player, text] { emit Progress(player, text); });
                }
            });
            rollout.SetCancelFlag(context.CancelFlag());
            QString error;
            const std::optional<QList<CPlayerResult>> sent = rollout.Run(players, &error);
            if (!sent) {
                QList<CPlayerResult> results;
                for (const QString &player : players)
                    results.append(
                        CPlayerResult::Failure(player, error + QStringLiteral("; nothing sent")));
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
            for (const QString &failure : rollout.UnattributedFailures())
                problems.append(
                    QStringLiteral("a download no chosen player made failed: %1").arg(failure));
            context.Post([this, results, problems] {
                m_results = results;
                m_problems = problems;
            });
        });
}

QString CFirmwareBatch::DownloadText(const CUploadMonitor &monitor, const QString &player,
                                     qint64 imageSize, const QString &expectedVersion)
{
    switch (monitor.State(player)) {
    case CUploadMonitor::EState::Waiting: {
        const qint64 progress = monitor.Progress(player);
        if (progress == 0)
            return QStringLiteral("waiting for the player to fetch the image");
        const QLocale locale;
        // The share the player's network stack has acknowledged, not merely
        // what was handed to this computer's.
        const qint64 acknowledged = imageSize * progress / CFileUpLoader::PROGRESS_COMPLETE;
        return QStringLiteral("downloading: %1 of %2 acknowledged")
            .arg(locale.formattedDataSize(acknowledged), locale.formattedDataSize(imageSize));
    }
    case CUploadMonitor::EState::Complete:
        return QStringLiteral("downloaded; waiting for it to restart with %1").arg(expectedVersion);
    case CUploadMonitor::EState::Failed:
        return monitor.Failure(player);
    case CUploadMonitor::EState::NotSent:
        break;
    }
    return {};
}
