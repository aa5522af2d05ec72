/*
 * Checks CWorkerJob: work passed to Start runs on another thread, and what it posts through its
 * context runs on the application thread in the order it was posted. The tests cover a cancel
 * reaching the work, a second start refused while running, destruction while running, and a post
 * that arrives after the work returned. WaitForCancel keeps a worker in its own event loop until
 * the cancel flag quits that loop. Every wait is bounded by WAIT_MS, so a hang fails the test
 * instead of blocking it.
 */
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "uitestmain.h"
#include "workerjob.h"

using namespace Qt::StringLiterals;

namespace {

// Generous for a loaded machine; reached only when something is broken.
constexpr int WAIT_MS = 10000;

// Waits, serving the worker's own events, until the job is cancelled.
void WaitForCancel(const CWorkerJob::CContext &context)
{
    QEventLoop loop;
    context.CancelFlag().QuitOnCancel(loop);
    // Checking after the flag is hooked to the loop catches a cancel that came earlier, which
    // would otherwise leave exec waiting forever.
    if (!context.IsCancelled())
        loop.exec();
}

} // namespace

class TestWorkerJob : public QObject
{
    Q_OBJECT

private slots:
    void progressAndResultArriveInOrderOnTheWindowsThread();
    void cancelReachesTheWork();
    void secondStartIsRefusedWhileRunning();
    void destroyedWhileRunningCancelsWaitsAndDropsWhatIsPosted();
    void postedAfterTheWorkReturnedIsDropped();
};

void TestWorkerJob::progressAndResultArriveInOrderOnTheWindowsThread()
{
    CWorkerJob job;
    QStringList received;
    QThread *workThread = nullptr;
    bool allOnWindowThread = true;
    QVERIFY(job.Start([&](const CWorkerJob::CContext &context) {
        workThread = QThread::currentThread();
        for (int step = 1; step <= 3; ++step)
            context.Post([&, step] {
                // Once any post runs off the window thread, &= keeps the flag false.
                allOnWindowThread &= QThread::currentThread() == qApp->thread();
                received.append(QString::number(step));
            });
        context.Post([&] { received.append(u"result"_s); });
    }));
    QVERIFY(job.IsRunning());
    QSignalSpy finished(&job, &CWorkerJob::Finished);
    QVERIFY(finished.wait(WAIT_MS));
    // Three progress posts, then the result, in the order they were posted.
    QCOMPARE(received, QStringList({u"1"_s, u"2"_s, u"3"_s, u"result"_s}));
    QVERIFY(allOnWindowThread);
    QVERIFY(workThread != qApp->thread());
    QVERIFY(!job.IsRunning());
    QVERIFY(!job.IsCancelled());
}

void TestWorkerJob::cancelReachesTheWork()
{
    CWorkerJob job;
    bool sawCancel = false;
    QVERIFY(job.Start([&](const CWorkerJob::CContext &context) {
        WaitForCancel(context);
        const bool cancelled = context.IsCancelled();
        context.Post([&, cancelled] { sawCancel = cancelled; });
    }));
    QSignalSpy finished(&job, &CWorkerJob::Finished);
    job.Cancel();
    QVERIFY(finished.wait(WAIT_MS));
    QVERIFY(sawCancel);
    QVERIFY(job.IsCancelled());
    // A new start has a flag of its own.
    QVERIFY(job.Start([](const CWorkerJob::CContext &) {}));
    QVERIFY(!job.IsCancelled());
    // Waits for the second run's Finished so the job is idle when it is destroyed.
    QVERIFY(finished.wait(WAIT_MS));
}

void TestWorkerJob::secondStartIsRefusedWhileRunning()
{
    CWorkerJob job;
    auto secondRan = std::make_shared<std::atomic_bool>(false);
    // WaitForCancel itself is the work, so the job stays running until Cancel.
    QVERIFY(job.Start(WaitForCancel));
    QVERIFY(!job.Start([secondRan](const CWorkerJob::CContext &) { *secondRan = true; }));
    QSignalSpy finished(&job, &CWorkerJob::Finished);
    job.Cancel();
    QVERIFY(finished.wait(WAIT_MS));
    QVERIFY(!*secondRan);
}

void TestWorkerJob::destroyedWhileRunningCancelsWaitsAndDropsWhatIsPosted()
{
    auto started = std::make_shared<std::atomic_bool>(false);
    auto ended = std::make_shared<std::atomic_bool>(false);
    auto postedRan = std::make_shared<bool>(false);
    auto *job = new CWorkerJob;
    QVERIFY(job->Start([=](const CWorkerJob::CContext &context) {
        *started = true;
        WaitForCancel(context);
        context.Post([postedRan] { *postedRan = true; });
        *ended = true;
    }));
    // Deleting only after the work has started is what makes this the running case.
    QTRY_VERIFY_WITH_TIMEOUT(*started, WAIT_MS);
    delete job;
    // The work had ended when the job was gone.
    QVERIFY(*ended);
    // Both flushes give a post queued before deletion every chance to run; the test requires that
    // it never does.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!*postedRan);
}

// A batch worker given up on may post after the call has returned.
void TestWorkerJob::postedAfterTheWorkReturnedIsDropped()
{
    CWorkerJob job;
    std::promise<void> returned;
    std::shared_future<void> hasReturned = returned.get_future().share();
    auto lateRan = std::make_shared<bool>(false);
    std::thread straggler;
    QVERIFY(job.Start([&](const CWorkerJob::CContext &context) {
        // The copied context is used from a thread that outlives the work function and posts only
        // once the test has seen Finished.
        straggler = std::thread([context, hasReturned, lateRan] {
            hasReturned.wait();
            context.Post([lateRan] { *lateRan = true; });
        });
    }));
    QSignalSpy finished(&job, &CWorkerJob::Finished);
    QVERIFY(finished.wait(WAIT_MS));
    // Released only after Finished, so the post surely comes after the work returned.
    returned.set_value();
    straggler.join();
    // Delivers anything posted; the late post must have been discarded.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!*lateRan);
}

KESTAVON_UI_TEST_MAIN(TestWorkerJob)
#include "tst_workerjob.moc"
