#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "filecheck.h"
#include "filereaddenial.h"
#include "isolatednetwork.h"
#include "uploadfile.h"

using namespace Qt::StringLiterals;

// What the user is told of a firmware image that cannot be served, in the
// words every front end uses: what is wrong and, where the system says why,
// its reason.
class TestFileCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firmwareProblems_data();
    void firmwareProblems();

private:
    QTemporaryDir m_dir;
};

void TestFileCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile image(m_dir.filePath(u"image.bin"_s));
    QVERIFY(image.open(QIODevice::WriteOnly) && image.write("KSFW 2.2.0\n") > 0);
    QFile empty(m_dir.filePath(u"empty.bin"_s));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QFile locked(m_dir.filePath(u"locked.bin"_s));
    QVERIFY(locked.open(QIODevice::WriteOnly) && locked.write("KSFW 2.2.0\n") > 0);
    QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
}

void TestFileCheck::firmwareProblems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a readable image") << u"image.bin"_s << QString();
    QTest::newRow("no such file") << u"gone.bin"_s << u"does not exist"_s;
    QTest::newRow("a folder") << u"folder"_s << u"is not a file"_s;
    QTest::newRow("nothing in it") << u"empty.bin"_s << u"is empty"_s;
    QTest::newRow("not the user's to read")
        << u"locked.bin"_s << u"cannot be read (Permission denied)"_s;
}

void TestFileCheck::firmwareProblems()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QString found = u"not set"_s;
    std::shared_ptr<const CUploadFile> image;
    {
        // Root would read the locked file all the same.
        const CFileReadDenial denial;
        image = CFileCheck::LoadFirmware(m_dir.filePath(name), &found);
    }
    QCOMPARE(found, problem);
    QCOMPARE(bool(image), problem.isEmpty());
}

KESTAVON_TEST_MAIN(TestFileCheck)
#include "tst_filecheck.moc"
