// CWorkerJob: one engine call on a worker thread, its reports on the user interface's.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "cancelflag.h"

class QThread;

// Runs a long engine call (a batch of players, a firmware rollout, a plan)
// on a thread of its own, which runs an event loop as the engine's waits
// need, while the window stays usable. The call hands its progress and its
// result back through its context's Post(), run in order on the job's own
// thread. Cancel() raises the call's cancel flag. A job destroyed while its
// call runs cancels it and waits for it to end; what the call posts after
// that is dropped, so the closures it posts may use what owns the job.
// Post() may be called from any thread, even from a batch worker that
// outlives the call: once the call has returned, what is posted is dropped.
class CWorkerJob : public QObject
{
    Q_OBJECT

public:
    // What the call gets on its thread.
    class CContext
    {
    public:
        // To give to the engine.
        const CCancelFlag &CancelFlag() const { return m_cancel; }
        bool IsCancelled() const { return m_cancel.IsCancelled(); }
        // Runs call on the job's thread, after every call posted before it.
        void Post(std::function<void()> call) const;

    private:
        friend class CWorkerJob;
        class CGate;

        CContext(std::shared_ptr<CGate> gate, CCancelFlag cancel);

        std::shared_ptr<CGate> m_pGate;
        CCancelFlag m_cancel;
    };
    using Work = std::function<void(const CContext &context)>;

    explicit CWorkerJob(QObject *parent = nullptr);
    ~CWorkerJob() override;
    CWorkerJob(const CWorkerJob &) = delete;
    CWorkerJob &operator=(const CWorkerJob &) = delete;

    // Starts work with a fresh cancel flag; false, doing nothing, while a
    // call still runs.
    bool Start(Work work);
    void Cancel();
    bool IsRunning() const { return m_pThread != nullptr; }
    bool IsCancelled() const { return m_cancel.IsCancelled(); }

signals:
    // The call has returned and everything it posted has run.
    void Finished();

private:
    void End();
    void WaitForThread();

    QThread *m_pThread = nullptr;
    CCancelFlag m_cancel;
};
