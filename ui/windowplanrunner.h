// CWindowPlanRunner: a plan's runs on the window's own players, away from the window's thread.
#pragma once

#include <memory>

#include <QObject>

#include "planrunner.h"
#include "workerjob.h"

class CSetupManager;
class CWindowFinder;

// Runs the engine's apply on a worker thread and finds the players through
// the window's discovery, so the window keeps its list and its port while a
// plan runs, and players that restart are found again by udn. The outcomes
// come back once the run is wholly over, so a retry asked for at once never
// finds the worker still busy.
class CWindowPlanRunner : public QObject, public CPlanRunner
{
    Q_OBJECT

public:
    // Players read or sent to at once: as many as the overview reads.
    static constexpr int PARALLEL = 8;

    explicit CWindowPlanRunner(CSetupManager &manager, QObject *parent = nullptr);
    // A run still going is cancelled and waited for; its outcomes go nowhere.
    ~CWindowPlanRunner() override;

    void Start(const QList<CPlanEntry> &entries, bool dryRun, Done done) override;
    void Cancel() override;
    bool IsRunning() const { return m_job.IsRunning(); }

private:
    class CResult;

    void OnFinished();

    CSetupManager &m_manager;
    // Made for each run on this thread; it outlives the run's job, which is
    // declared after it.
    std::unique_ptr<CWindowFinder> m_pFinder;
    std::shared_ptr<CResult> m_pResult;
    Done m_done;
    CWorkerJob m_job;
};
