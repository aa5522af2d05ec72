/*
 * Tests CUploadFile::Load on paths that PrepareSuite creates once in the suite's temporary folder:
 * an image, a folder, a FIFO, two links, and an empty, an oversized and an unreadable file. Each
 * data row gives a path with the outcome and system reason Load must report. For an image that
 * loads, its size and SHA-256 must match what WriteImage recorded. OpenFailText is checked
 * separately for its message text.
 */
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include "filereaddenial.h"
#include "firmwareimage.h"
#include "firmwaresuite.h"
#include "isolatednetwork.h"
#include "uploadfile.h"

// What reading a firmware image takes and refuses: only a regular file of
// 1 byte to under 2 GiB is read, whole, and nothing else is even read from:
// a FIFO must not hold the reader waiting for a writer, a device must not
// pour endless bytes or none. What cannot be opened says why, in the
// system's words where it has any.
class TestUploadFile : public CFirmwareSuite
{
    Q_OBJECT

private slots:
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
    void openFailureNamesTheFileAndWhy();

private:
    void PrepareSuite() override;

    CFirmwareImage m_image;
};

namespace {

// 5 bytes past 3 MiB; the Loaded rows compare this exactly with Size().
constexpr qint64 IMAGE_SIZE = 3 * 1024 * 1024 + 5;

using ELoad = CUploadFile::ELoad;

} // namespace

void TestUploadFile::PrepareSuite()
{
    QVERIFY(WriteImage(m_image, QStringLiteral("image.bin"), IMAGE_SIZE));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // The FIFO has no writer, so a blocking open for reading would wait.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo"))).constData(), 0600) ==
            0);
    // A symbolic link to a device must still be refused, while image-link shows that a link to a
    // regular file loads.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("zero"))));
    QVERIFY(QFile::link(m_image.strPath, m_dir.filePath(QStringLiteral("image-link"))));
    // Opened for writing and left without bytes, giving a zero-length file.
    QFile empty(m_dir.filePath(QStringLiteral("empty.bin")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    // Sparse: no disk space is used.
    QFile huge(m_dir.filePath(QStringLiteral("huge.bin")));
    // One byte past MAX_LENGTH, so the TooLarge row sits right at the limit.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(CUploadFile::MAX_LENGTH + 1));
    QFile locked(m_dir.filePath(QStringLiteral("locked.bin")));
    QVERIFY(locked.open(QIODevice::WriteOnly) && locked.write("KSFW") == 4);
    // Only the owner's write bit remains, so a normal read is denied.
    QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
}

void TestUploadFile::onlyARegularFileIsRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ELoad>("outcome");
    QTest::addColumn<QString>("reason");
    // The reason expected for Loaded, Empty and TooLarge, which carry no system message.
    const QString none;
    const QString notAFile = QStringLiteral("not a regular file");
    QTest::newRow("a regular file is read whole")
        << QStringLiteral("image.bin") << ELoad::Loaded << none;
    QTest::newRow("a link to one as well") << QStringLiteral("image-link") << ELoad::Loaded << none;
    QTest::newRow("a name that is not there") << QStringLiteral("gone.bin") << ELoad::Missing
                                              << QStringLiteral("No such file or directory");
    QTest::newRow("no name at all")
        << QString() << ELoad::Missing << QStringLiteral("No such file or directory");
    QTest::newRow("a folder is not a file")
        << QStringLiteral("folder") << ELoad::NotAFile << QStringLiteral("Is a directory");
    QTest::newRow("a FIFO is refused without waiting for a writer")
        << QStringLiteral("fifo") << ELoad::NotAFile << notAFile;
    QTest::newRow("a device is not a file")
        << QStringLiteral("/dev/zero") << ELoad::NotAFile << notAFile;
    QTest::newRow("nor is a link to one") << QStringLiteral("zero") << ELoad::NotAFile << notAFile;
    QTest::newRow("an empty file has nothing to send")
        << QStringLiteral("empty.bin") << ELoad::Empty << none;
    QTest::newRow("2 GiB is not a firmware image")
        << QStringLiteral("huge.bin") << ELoad::TooLarge << none;
    QTest::newRow("a file the user may not read")
        << QStringLiteral("locked.bin") << ELoad::Unreadable << QStringLiteral("Permission denied");
}

void TestUploadFile::onlyARegularFileIsRead()
{
    QFETCH(QString, path);
    QFETCH(ELoad, outcome);
    QFETCH(QString, reason);
    // Relative names are joined to the suite folder. An empty name and /dev/zero pass as they are.
    const QString full = path.isEmpty() || QDir::isAbsolutePath(path) ? path : m_dir.filePath(path);
    // Starts at Loaded, so any other outcome a row expects must come from Load.
    ELoad loaded = ELoad::Loaded;
    QString why;
    std::shared_ptr<const CUploadFile> image;
    {
        // Root would read the locked file all the same.
        const CFileReadDenial denial;
        image = CUploadFile::Load(full, &loaded, &why);
    }
    QCOMPARE(loaded, outcome);
    QCOMPARE(why, reason);
    // An image is returned only for Loaded; every refusal gives null.
    QCOMPARE(bool(image), outcome == ELoad::Loaded);
    if (!image)
        return;
    QCOMPARE(image->Size(), m_image.nSize);
    // Hashing the bytes Data() exposes shows that the content was read whole, not just that the
    // size matches.
    QCOMPARE(QCryptographicHash::hash(QByteArrayView(image->Data(), image->Size()),
                                      QCryptographicHash::Sha256)
                 .toHex(),
             m_image.sha256Hex);
}

void TestUploadFile::openFailureNamesTheFileAndWhy()
{
    QCOMPARE(CUploadFile::OpenFailText(QStringLiteral("/srv/fw.bin"),
                                       QStringLiteral("Permission denied")),
             QStringLiteral("File open fail: /srv/fw.bin (Permission denied)"));
    // With no path, the text says no file was chosen instead of naming an empty one.
    QCOMPARE(CUploadFile::OpenFailText(QString(), QString()),
             QStringLiteral("File open fail: no firmware file was chosen"));
}

KESTAVON_TEST_MAIN(TestUploadFile)
#include "tst_uploadfile.moc"
