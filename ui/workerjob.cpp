#include "workerjob.h"

#include <mutex>

#include <QThread>

#include "threadhandover.h"

// Open while the call runs. The job waits for its thread before it is
// destroyed, so while the gate is open the job is there to post to; a call
// still queued when it goes is discarded with it.
class CWorkerJob::CContext::CGate
{
public:
    explicit CGate(CWorkerJob *job) : m_pJob(job) {}

    void Post(std::function<void()> call)
    {
        std::lock_guard lock(m_mutex);
        if (m_pJob)
            QMetaObject::invokeMethod(m_pJob, ThreadHandover::Handed(std::move(call)),
                                      Qt::QueuedConnection);
    }

    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_pJob = nullptr;
    }

private:
    std::mutex m_mutex;
    CWorkerJob *m_pJob;
};

CWorkerJob::CContext::CContext(std::shared_ptr<CGate> gate, CCancelFlag cancel)
    : m_pGate(std::move(gate)), m_cancel(std::move(cancel))
{}

void CWorkerJob::CContext::Post(std::function<void()> call) const
{
    m_pGate->Post(std::move(call));
}

CWorkerJob::CWorkerJob(QObject *parent) : QObject(parent) {}

CWorkerJob::~CWorkerJob()
{
    if (!m_pThread)
        return;
    m_cancel.Cancel();
    WaitForThread();
}

bool CWorkerJob::Start(Work work)
{
    if (m_pThread)
        return false;
    m_cancel = CCancelFlag();
    m_pThread = new QThread;
    // The call runs inside the thread's own event loop, which it ends.
    auto *runner = new QObject;
    runner->moveToThread(m_pThread);
    connect(m_pThread, &QThread::finished, runner, &QObject::deleteLater);
    auto gate = std::make_shared<CContext::CGate>(this);
    const CContext context(gate, m_cancel);
    QThread *thread = m_pThread;
    QMetaObject::invokeMethod(
        runner,
        ThreadHandover::Handed([work = std::move(work), context, gate, thread, job = this] {
            work(context);
            gate->Post([job] { job->End(); });
            gate->Close();
            thread->quit();
        }),
        Qt::QueuedConnection);
    ThreadHandover::ReleaseAtEnd(m_pThread);
    m_pThread->start();
    return true;
}

void CWorkerJob::Cancel()
{
    if (m_pThread)
        m_cancel.Cancel();
}

void CWorkerJob::End()
{
    WaitForThread();
    emit Finished();
}

void CWorkerJob::WaitForThread()
{
    m_pThread->wait();
    ThreadHandover::AcquireEnded(m_pThread);
    delete m_pThread;
    m_pThread = nullptr;
}
