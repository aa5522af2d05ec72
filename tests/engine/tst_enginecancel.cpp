/*
 * Checks that a raised CCancelFlag stops the engine's three long-running steps: CPlayerBatch,
 * CFirmwareRollout and CVersionCheck. Each test shares one flag between the object under test and
 * a job, callback or finder that raises it at a chosen moment. It then reads the per-player
 * results. Every player keeps its place, players never started are marked cancelled with nothing
 * sent, work under way is reported as possibly done, and earlier failures stay as they were. The
 * rollout runs on a simulated network where one player stops reading part-way through a large
 * image.
 */
#include <atomic>
#include <future>
#include <memory>

#include <QTemporaryDir>
#include <QTest>

#include "cancelflag.h"
#include "filecheck.h"
#include "firmwareimage.h"
#include "firmwarerollout.h"
#include "isolatednetwork.h"
#include "playerbatch.h"
#include "playerfinder.h"
#include "simnetwork.h"
#include "uploadfile.h"
#include "uploadmonitor.h"
#include "versioncheck.h"

using namespace Qt::StringLiterals;

namespace {

// Four loopback addresses; the results are expected in this same order.
const QStringList PLAYERS = {u"127.0.0.2"_s, u"127.0.0.3"_s, u"127.0.0.4"_s, u"127.0.0.5"_s};
// Far beyond any test's run: a batch that ignored its cancel would hang
// until the test's own time-out rather than end by its deadline.
constexpr std::chrono::hours NEVER{1};
// Larger than what the kernel buffers on a loopback connection, so a player
// that stops reading cannot have the whole image.
constexpr qint64 STALLED_IMAGE_SIZE = 48 * 1024 * 1024;
// The stalled player reads 64 KiB (65,536 bytes) of the 48 MiB (50,331,648 byte) image before it
// stops reading.
constexpr qint64 STALL_AFTER_BYTES = 64 * 1024;
// 60 seconds, far longer than a cancelled run should take.
constexpr int ROLLOUT_TIMEOUT_MS = 60000;

// Finds nobody; raises the cancel flag when first asked.
class CCancellingFinder : public CPlayerFinder
{
public:
    explicit CCancellingFinder(CCancelFlag cancel) : m_cancel(std::move(cancel)) {}
    QList<CDeviceSummary> Devices() const override { return {}; }
    QString SweepAddress() const override { return u"127.0.0.1"_s; }
    // Counts calls, so the test can tell that the check asked once and then stopped waiting
    // instead of asking again until its time-out.
    QHash<QString, CDeviceSummary> FindAgain(const QSet<QString> &, const QDeadlineTimer &) override
    {
        ++m_nCalls;
        m_cancel.Cancel();
        return {};
    }
    int m_nCalls = 0;

private:
    CCancelFlag m_cancel;
};

} // namespace

class TestEngineCancel : public QObject
{
    Q_OBJECT

private slots:
    void batchStartsNoPlayerAfterCancel_data();
    void batchStartsNoPlayerAfterCancel();
    void batchReturnsWhileAPlayerIsUnderWay();
    void rolloutCutsRunningDownloads();
    void versionCheckStopsWaiting();
};

void TestEngineCancel::batchStartsNoPlayerAfterCancel_data()
{
    QTest::addColumn<bool>("beforeRun");
    QTest::addColumn<int>("started");
    QTest::newRow("cancelled before the run") << true << 0;
    QTest::newRow("cancelled by the first player") << false << 1;
}

void TestEngineCancel::batchStartsNoPlayerAfterCancel()
{
    QFETCH(bool, beforeRun);
    QFETCH(int, started);
    // The job and the batch each hold a copy, and raising the flag through the job's copy is seen
    // by the batch.
    const CCancelFlag cancel;
    // Shared and atomic, so every copy of the job adds to one count, whatever thread runs it.
    auto calls = std::make_shared<std::atomic_int>(0);
    CPlayerBatch batch(
        [cancel, calls](CPlayerSession &, const QString &player) {
            ++*calls;
            cancel.Cancel();
            return CPlayerResult::Success(player);
        },
        1, NEVER);
    batch.SetCancelFlag(cancel);
    // Raised before Run, so no player starts and all four results are cancelled.
    if (beforeRun)
        cancel.Cancel();
    const QList<CPlayerResult> results = batch.Run(PLAYERS);
    QCOMPARE(calls->load(), started);
    QCOMPARE(results.size(), PLAYERS.size());
    // With started = 1, the first result is a success and the other three are cancelled; with 0,
    // all four are cancelled.
    for (qsizetype i = 0; i < results.size(); ++i) {
        QCOMPARE(results.at(i).m_strPlayer, PLAYERS.at(i));
        const bool ran = i < started;
        QCOMPARE(results.at(i).m_bOk, ran);
        QCOMPARE(results.at(i).m_bCancelled, !ran);
        if (!ran)
            QCOMPARE(results.at(i).m_strError, u"cancelled; nothing was sent"_s);
    }
}

void TestEngineCancel::batchReturnsWhileAPlayerIsUnderWay()
{
    const CCancelFlag cancel;
    // The job blocks until the promise is set, and that happens only after Run returns, so a Run
    // that waited for the job would never return.
    auto release = std::make_shared<std::promise<void>>();
    // The job holds the shared future, which keeps the shared state alive however long the job
    // runs after the test.
    std::shared_future<void> released = release->get_future().share();
    CPlayerBatch batch(
        [cancel, released](CPlayerSession &, const QString &player) {
            cancel.Cancel();
            released.wait();
            return CPlayerResult::Success(player);
        },
        1, NEVER);
    batch.SetCancelFlag(cancel);
    const QList<CPlayerResult> results = batch.Run(PLAYERS.mid(0, 2));
    release->set_value();
    QCOMPARE(results.size(), 2);
    // The first player was under way when the cancel came, so it is marked cancelled with a
    // message that its work may have been done.
    QVERIFY(!results.at(0).m_bOk);
    QVERIFY(results.at(0).m_bCancelled);
    QVERIFY2(results.at(0).m_strError.contains(u"may have been carried out"_s),
             qPrintable(results.at(0).m_strError));
    // The second player never started.
    QCOMPARE(results.at(1).m_strError, u"cancelled; nothing was sent"_s);
}

// One player takes the whole image, the other stops reading; the cancel
// comes once the first is done and the second has begun.
void TestEngineCancel::rolloutCutsRunningDownloads()
{
    const QString done = PLAYERS.at(0);
    const QString stalled = PLAYERS.at(1);
    CSimNetwork network;
    QList<CSimPlayerConfig> players;
    for (const QString &ip : {done, stalled})
        players.append(CSimPlayerConfig::ForAddress(ip));
    QString error;
    QVERIFY2(network.Start(players, &error), qPrintable(error));
    network.SetFault(stalled, CSimFault{.m_kind = CSimFault::EKind::DownloadStopReading,
                                        .m_bytes = STALL_AFTER_BYTES});

    QTemporaryDir dir;
    const CFirmwareImage file =
        CFirmwareImage::Write(dir.filePath(u"image.bin"_s), STALLED_IMAGE_SIZE);
    QVERIFY(!file.sha256Hex.isEmpty());
    QString problem;
    const std::shared_ptr<const CUploadFile> image =
        CFileCheck::LoadFirmware(file.strPath, &problem);
    QVERIFY2(image, qPrintable(problem));

    CPlayerRequest request;
    request.m_command = EPlayerCommand::Firmware;
    request.m_arguments = {file.strPath};
    request.m_strDownloadIp = u"127.0.0.1"_s;
    // Both downloads run at once, so the stalled one is already running when the first finishes.
    request.m_nParallel = 2;
    request.m_nTimeoutMs = ROLLOUT_TIMEOUT_MS;
    const CCancelFlag cancel;
    // The callback raises the cancel only once done is Complete and stalled has received some
    // bytes, which gives the ordering described above.
    CFirmwareRollout rollout(request, image, [&](const CUploadMonitor &monitor) {
        if (monitor.State(done) == CUploadMonitor::EState::Complete &&
            monitor.Progress(stalled) > 0)
            cancel.Cancel();
    });
    rollout.SetCancelFlag(cancel);
    const std::optional<QList<CPlayerResult>> results = rollout.Run({done, stalled}, &error);
    QVERIFY2(results, qPrintable(error));
    // If the callback never fired, the rollout would have ended without the cancel being tested.
    QVERIFY(cancel.IsCancelled());
    QCOMPARE(results->size(), 2);
    // The finished player keeps its success.
    QVERIFY2(results->at(0).m_bOk, qPrintable(results->at(0).m_strError));
    QVERIFY(!results->at(1).m_bOk);
    QVERIFY(results->at(1).m_bCancelled);
    QVERIFY2(results->at(1).m_strError.startsWith(u"cancelled: the download was cut at "_s),
             qPrintable(results->at(1).m_strError));
    // The player took part of the image, not all of it.
    for (const CSimDownload &download : network.Downloads(stalled))
        QVERIFY(download.m_size < STALLED_IMAGE_SIZE);
}

void TestEngineCancel::versionCheckStopsWaiting()
{
    const CCancelFlag cancel;
    CCancellingFinder finder(cancel);
    CPlayerRequest request;
    request.m_strExpectVersion = u"2.0.0"_s;
    request.m_nTimeoutMs = ROLLOUT_TIMEOUT_MS;
    CVersionCheck check(request, finder);
    check.SetCancelFlag(cancel);
    const QList<CPlayerResult> results =
        check.Run({CPlayerResult::Success(PLAYERS.at(0)),
                   CPlayerResult::Failure(PLAYERS.at(1), u"refused"_s)},
                  {{PLAYERS.at(0), u"uuid:a"_s}, {PLAYERS.at(1), u"uuid:b"_s}});
    // One call only: once the finder had raised the flag, the check did not ask again.
    QCOMPARE(finder.m_nCalls, 1);
    QCOMPARE(results.size(), 2);
    QVERIFY(!results.at(0).m_bOk);
    QVERIFY(results.at(0).m_bCancelled);
    // The earlier success becomes a cancel, because the player was not found again before the flag
    // was raised.
    QCOMPARE(results.at(0).m_strError, u"cancelled before the player was found again"_s);
    // What had failed before stays as it was.
    QVERIFY(!results.at(1).m_bCancelled);
    QCOMPARE(results.at(1).m_strError, u"refused"_s);
}

KESTAVON_TEST_MAIN(TestEngineCancel)
#include "tst_enginecancel.moc"
