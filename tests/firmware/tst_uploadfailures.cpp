#include <cerrno>

#include <QSignalSpy>
#include <QTest>

#include "fileuploader.h"
#include "firmwareimage.h"
#include "firmwaresuite.h"
#include "isolatednetwork.h"
#include "plainconnection.h"
#include "testdownloader.h"
#include "updatelistener.h"
#include "uploadfile.h"
#include "uploadrecorder.h"

// What a failed upload sends, what it reports, and that its thread ends.
class TestUploadFailures : public CFirmwareSuite
{
    Q_OBJECT

private slots:
    void noImageSendsNothing();
    void playerDisconnectingHalfWayIsASendFailure();
    void playerThatStopsReadingIsASendFailure();
    void playerThatNeverReadsIsNotReportedComplete();
    void playerReadingTooSlowlyIsGivenUp();

private:
    void PrepareSuite() override;

    CFirmwareImage m_image;
    CFirmwareImage m_smallImage;
};

namespace {

// Far more than the loopback buffers hold, so the server is still sending
// when the player goes.
constexpr qint64 IMAGE_SIZE = 64 * 1024 * 1024;
constexpr qint64 DISCONNECT_AFTER = 1024 * 1024;
constexpr std::chrono::milliseconds SHORT_STALL_TIMEOUT{200};
// Less than the kernel takes into its socket buffers on loopback before the
// player has read a byte.
constexpr qint64 SMALL_IMAGE_SIZE = 3 * 1024 * 1024;
// A player that reads steadily but slowly: the server can send every few
// tens of milliseconds, yet far less than the minimum progress (raised here
// from 64 KiB a minute, to keep the test short) arrives in a stall window.
constexpr qint64 SLOW_CHUNK = 64 * 1024;
constexpr int SLOW_PAUSE_MS = 10;
constexpr std::chrono::milliseconds SLOW_STALL_WINDOW{1000};
constexpr qint64 SLOW_MIN_PROGRESS = IMAGE_SIZE;
constexpr int SLOW_READ_LIMIT_MS = 30000;

QString SendFailure(int errorCode)
{
    return QStringLiteral("Server Socket failed to send: %1").arg(errorCode);
}

} // namespace

void TestUploadFailures::PrepareSuite()
{
    QVERIFY(WriteImage(m_image, QStringLiteral("image.bin"), IMAGE_SIZE));
    QVERIFY(WriteImage(m_smallImage, QStringLiteral("small.bin"), SMALL_IMAGE_SIZE));
}

// A player that connects while no image is chosen gets a reset, never an end
// of file: it must not take nothing for an empty image.
void TestUploadFailures::noImageSendsNothing()
{
    CUploadRecorder owner;
    CUpdateListener listener(&owner, [] { return std::shared_ptr<const CUploadFile>(); });
    QSignalSpy started(&listener, &CUpdateListener::UploadStarted);
    QVERIFY(listener.Listen());
    // A plain socket: QTcpSocket would report the reset as an ordinary close,
    // and may answer a reset met while it connects with a second attempt.
    const CPlainConnection player(QStringLiteral("127.0.0.31"), CUpdateListener::UPDATE_PORT);
    QVERIFY(player.IsConnected());
    QTRY_COMPARE(started.count(), 1);
    QTRY_COMPARE(CFileUpLoader::LiveCount(), 0);
    QCoreApplication::sendPostedEvents(&owner);

    qint64 nReceived = 0;
    QCOMPARE(player.ReadToEnd(&nReceived), ECONNRESET);
    QCOMPARE(nReceived, 0);
    QVERIFY(owner.Progress().isEmpty());
    QCOMPARE(owner.Failures(),
             QStringList{QStringLiteral("File open fail: no firmware file was chosen")});
}

void TestUploadFailures::playerDisconnectingHalfWayIsASendFailure()
{
    CUploadRecorder owner;
    CUpdateListener listener(&owner, Serving(m_image.strPath));
    QVERIFY(listener.Listen());
    CTestDownloader player(QStringLiteral("127.0.0.32"));
    player.SetAbortAfter(DISCONNECT_AFTER);
    player.Start(CUpdateListener::UPDATE_PORT);
    QTRY_VERIFY(player.IsDone());
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, TRANSFER_WAIT_MS);
    QCoreApplication::sendPostedEvents(&owner);

    QVERIFY(player.Received() < m_image.nSize);
    QCOMPARE(owner.Failures().size(), 1);
    // A reset that arrives while sending gives ECONNRESET, a later send EPIPE.
    const QString failure = owner.Failures().first();
    QVERIFY2(failure == SendFailure(ECONNRESET) || failure == SendFailure(EPIPE),
             qPrintable(failure));
    QVERIFY(!owner.Progress().contains(CFileUpLoader::PROGRESS_COMPLETE));
}

// A player that stops reading is cut off with a reset, not an end of file,
// so that it cannot take the part it holds for the whole image. Read with a
// plain socket: QTcpSocket reports a reset as an ordinary close.
void TestUploadFailures::playerThatStopsReadingIsASendFailure()
{
    CUploadRecorder owner;
    CUpdateListener listener(&owner, Serving(m_image.strPath));
    listener.SetStallTimeout(SHORT_STALL_TIMEOUT);
    QSignalSpy started(&listener, &CUpdateListener::UploadStarted);
    QVERIFY(listener.Listen());
    const CPlainConnection player(QStringLiteral("127.0.0.33"), CUpdateListener::UPDATE_PORT);
    QVERIFY(player.IsConnected());
    QTRY_COMPARE(started.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, TRANSFER_WAIT_MS);
    QCoreApplication::sendPostedEvents(&owner);

    QCOMPARE(owner.Failures(), QStringList{SendFailure(ETIMEDOUT)});
    QVERIFY(!owner.Progress().contains(CFileUpLoader::PROGRESS_COMPLETE));
    qint64 nReceived = 0;
    QCOMPARE(player.ReadToEnd(&nReceived), ECONNRESET);
    QVERIFY(nReceived < m_image.nSize);
}

// Bytes the kernel took are not bytes the player has: a player that never
// reads must not be reported as having the whole file, however much fits in
// the socket buffers between the two.
void TestUploadFailures::playerThatNeverReadsIsNotReportedComplete()
{
    CUploadRecorder owner;
    CUpdateListener listener(&owner, Serving(m_smallImage.strPath));
    listener.SetStallTimeout(SHORT_STALL_TIMEOUT);
    QSignalSpy started(&listener, &CUpdateListener::UploadStarted);
    QVERIFY(listener.Listen());
    const CPlainConnection player(QStringLiteral("127.0.0.34"), CUpdateListener::UPDATE_PORT);
    QVERIFY(player.IsConnected());
    QTRY_COMPARE(started.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, TRANSFER_WAIT_MS);
    QCoreApplication::sendPostedEvents(&owner);

    QVERIFY(!owner.Progress().contains(CFileUpLoader::PROGRESS_COMPLETE));
    QCOMPARE(owner.Failures(), QStringList{SendFailure(ETIMEDOUT)});
    qint64 nReceived = 0;
    QCOMPARE(player.ReadToEnd(&nReceived), ECONNRESET);
    QVERIFY(nReceived < m_smallImage.nSize);
}

// Sending now and then is not progress: a download that moves less than the
// minimum in a stall window is given up, so it cannot hold a slot for days.
void TestUploadFailures::playerReadingTooSlowlyIsGivenUp()
{
    CUploadRecorder owner;
    CUpdateListener listener(&owner, Serving(m_image.strPath));
    listener.SetStallLimit(SLOW_STALL_WINDOW, SLOW_MIN_PROGRESS);
    QSignalSpy started(&listener, &CUpdateListener::UploadStarted);
    QVERIFY(listener.Listen());
    const CPlainConnection player(QStringLiteral("127.0.0.35"), CUpdateListener::UPDATE_PORT);
    QVERIFY(player.IsConnected());
    QTRY_COMPARE(started.count(), 1);

    qint64 nReceived = 0;
    QCOMPARE(player.ReadSlowly(SLOW_CHUNK, SLOW_PAUSE_MS, SLOW_READ_LIMIT_MS, &nReceived),
             ECONNRESET);
    QTRY_COMPARE_WITH_TIMEOUT(CFileUpLoader::LiveCount(), 0, TRANSFER_WAIT_MS);
    QCoreApplication::sendPostedEvents(&owner);
    QCOMPARE(owner.Failures(), QStringList{SendFailure(ETIMEDOUT)});
    QVERIFY(!owner.Progress().contains(CFileUpLoader::PROGRESS_COMPLETE));
    QVERIFY(nReceived < m_image.nSize);
}

KESTAVON_TEST_MAIN(TestUploadFailures)
#include "tst_uploadfailures.moc"
