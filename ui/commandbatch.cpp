#include "commandbatch.h"

#include <utility>

#include "playerbatch.h"
#include "playertask.h"

namespace {

// Every command a batch sends here is a single exchange.
constexpr int EXCHANGES = 1;

} // namespace

CCommandBatch::CCommandBatch(QObject *parent) : CBatchJob(parent)
{
    // Told once the work's thread has ended, so the next batch can start.
    connect(&m_job, &CWorkerJob::Finished, this,
            [this] { emit Finished(std::exchange(m_results, {}), {}); });
}

bool CCommandBatch::Start(const CPlayerRequest &request, const QStringList &players)
{
    return m_job.Start([this, request, players](const CWorkerJob::CContext &context) {
        const CPlayerTask task(request);
        // A worker given up on may outlive the batch: the task holds copies
        // only, and what it posts then is dropped.
        CPlayerBatch batch(
            [task, context, this](CPlayerSession &session, const QString &player) {
                context.Post([this, player] { emit Progress(player, tr("under way…")); });
                const CPlayerResult result = task.Run(session, player);
                context.Post([this, result] { emit PlayerDone(result); });
                return result;
            },
            request.m_nParallel, CPlayerTask::ExchangesBound(EXCHANGES));
        batch.SetCancelFlag(context.CancelFlag());
        const QList<CPlayerResult> results = batch.Run(players);
        context.Post([this, results] { m_results = results; });
    });
}
