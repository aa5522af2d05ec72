/*
 * Checks that CFirmwareVersionGuess::FromFileName takes a version from the file name alone, and
 * returns an empty string when no version stands out.
 */
#include <QTest>

#include "firmwareversionguess.h"
#include "isolatednetwork.h"

using namespace Qt::StringLiterals;

class TestFirmwareVersionGuess : public QObject
{
    Q_OBJECT

private slots:
    void fromFileName_data();
    void fromFileName();
};

void TestFirmwareVersionGuess::fromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("version");
    QTest::newRow("after an underscore") << u"ks210_2.3.1.bin"_s << u"2.3.1"_s;
    QTest::newRow("with a v") << u"firmware-v2.1.7.img"_s << u"2.1.7"_s;
    QTest::newRow("with a suffix") << u"ks210-2.2.0-beta2.bin"_s << u"2.2.0-beta2"_s;
    // Two numeric parts are enough.
    QTest::newRow("two parts") << u"update 3.10.bin"_s << u"3.10"_s;
    // Of two versions in one name, the later one is taken.
    QTest::newRow("the last of two") << u"1.0 to 1.2.bin"_s << u"1.2"_s;
    // Only the last part of the path is read, so the version in the folder name is ignored.
    QTest::newRow("a folder is not looked at") << u"/srv/fw-1.2.3/image.bin"_s << QString();
    // Digits that run straight on from letters, with no dot, are not taken as a version.
    QTest::newRow("digits glued to letters") << u"ks210.bin"_s << QString();
    // A long run of digits with no dot yields nothing.
    QTest::newRow("a date") << u"image_20261211.bin"_s << QString();
    QTest::newRow("no name") << QString() << QString();
}

void TestFirmwareVersionGuess::fromFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, version);
    QCOMPARE(CFirmwareVersionGuess::FromFileName(path), version);
}

KESTAVON_TEST_MAIN(TestFirmwareVersionGuess)
#include "tst_firmwareversionguess.moc"
