/*
 * Runs a plan's apply on a worker thread with a fresh finder, then gives the stored callback one
 * outcome per entry. Start fills a shared result holder, the worker writes outcomes into it, and
 * OnFinished, on the job's Finished signal, drops the finder, marks missing outcomes failed and
 * trims extras.
 */
#include "windowplanrunner.h"

#include "planapply.h"
#include "playerrequest.h"
#include "windowfinder.h"

// What the worker hands back; read on the window's thread only once the
// worker's thread has ended.
class CWindowPlanRunner::CResult
{
public:
    QList<CPlanEntry> m_entries;
    QList<CApplyOutcome> m_outcomes;
};

CWindowPlanRunner::CWindowPlanRunner(CSetupManager &manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{
    connect(&m_job, &CWorkerJob::Finished, this, &CWindowPlanRunner::OnFinished);
}

CWindowPlanRunner::~CWindowPlanRunner() = default;

void CWindowPlanRunner::Start(const QList<CPlanEntry> &entries, bool dryRun, Done done)
{
    // A second Start while running is ignored, so a live worker's finder and result are never
    // replaced.
    if (m_job.IsRunning())
        return;
    m_done = std::move(done);
    m_pFinder = std::make_unique<CWindowFinder>(m_manager);
    m_pResult = std::make_shared<CResult>();
    m_pResult->m_entries = entries;
    CPlayerRequest request;
    request.m_command = EPlayerCommand::Apply;
    request.m_bDryRun = dryRun;
    request.m_nParallel = PARALLEL;
    // The raw finder pointer stays valid, since OnFinished resets it only after the thread has
    // been waited for.
    m_job.Start([request, entries, result = m_pResult,
                 finder = m_pFinder.get()](const CWorkerJob::CContext &context) {
        CPlanApply apply(request, entries);
        apply.SetCancelFlag(context.CancelFlag());
        result->m_outcomes = apply.Run(*finder);
    });
}

void CWindowPlanRunner::Cancel()
{
    m_job.Cancel();
}

void CWindowPlanRunner::OnFinished()
{
    m_pFinder.reset();
    const std::shared_ptr<CResult> result = std::exchange(m_pResult, {});
    QList<CApplyOutcome> outcomes = result->m_outcomes;
    // Every entry gets an outcome: one the engine gave none for was not
    // done, whatever happened to it.
    for (qsizetype i = outcomes.size(); i < result->m_entries.size(); ++i) {
        CApplyOutcome missing;
        missing.m_strKey = result->m_entries.at(i).Key();
        missing.m_status = CApplyOutcome::EStatus::Failed;
        missing.m_strError = tr("no outcome; it may not have been carried out");
        outcomes.append(missing);
    }
    // Drops outcomes past the entries: 3 entries with 5 outcomes keep 3.
    outcomes.resize(result->m_entries.size());
    // Cleared before the call, so a callback that calls Start again can store its own.
    if (Done done = std::exchange(m_done, {}))
        done(outcomes);
}
