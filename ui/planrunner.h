// CPlanRunner: runs a plan's entries, for real or as a dry run, away from the window.
#pragma once

#include <functional>

#include <QList>

#include "applyoutcome.h"
#include "plan.h"

// What the apply dialog drives: the window's runner does the engine's work
// on a worker thread and its own players; tests give outcomes directly.
class CPlanRunner
{
public:
    using Done = std::function<void(const QList<CApplyOutcome> &outcomes)>;

    virtual ~CPlanRunner() = default;

    // Runs entries (a dry run only reads) and calls done on the window's
    // thread with one outcome per entry, in their order. One run at a time.
    virtual void Start(const QList<CPlanEntry> &entries, bool dryRun, Done done) = 0;
    // Stops the run: what was not done is reported as such, never as done.
    virtual void Cancel() = 0;
};
