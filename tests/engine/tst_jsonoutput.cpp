/*
 * Checks CJsonOutput::Escaped row by row. Each data row gives a JSON text and the exact text
 * expected back, and the test slot compares the two.
 */
#include <QTest>

#include "isolatednetwork.h"
#include "jsonoutput.h"

// What the writer of JSON leaves raw that a terminal or viewer could act on
// is escaped; what it escaped already, and the document's layout, stay.
class TestJsonOutput : public QObject
{
    Q_OBJECT

private slots:
    void jsonEscapesWhatItsWriterLeaves_data();
    void jsonEscapesWhatItsWriterLeaves();
};

void TestJsonOutput::jsonEscapesWhatItsWriterLeaves_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("written");

    // The backslashes are in the text itself, so Escaped must leave sequences that are already
    // escaped alone rather than escape their backslash again.
    QTest::newRow("what the writer escaped stays")
        << QStringLiteral("[\"a\\u001b\\n\"]") << QStringLiteral("[\"a\\u001b\\n\"]");
    QTest::newRow("the document's own line breaks stay")
        << QStringLiteral("[\n    1\n]\n") << QStringLiteral("[\n    1\n]\n");
    QTest::newRow("letters beyond ASCII stay") << QStringLiteral("[\"B\u00fcro \U0001F3B5\"]")
                                               << QStringLiteral("[\"B\u00fcro \U0001F3B5\"]");
    QTest::newRow("DEL and C1 are escaped")
        << QStringLiteral("[\"a\x7f\u009b\"]") << QStringLiteral("[\"a\\u007f\\u009b\"]");
    QTest::newRow("bidirectional controls are escaped")
        << QStringLiteral("[\"\u202e\u2066\u200f\"]")
        << QStringLiteral("[\"\\u202e\\u2066\\u200f\"]");
}

void TestJsonOutput::jsonEscapesWhatItsWriterLeaves()
{
    QFETCH(QString, json);
    QFETCH(QString, written);
    // The comparison is exact: the expected escapes use lowercase hex, so a change of case would
    // fail the last two rows.
    QCOMPARE(CJsonOutput::Escaped(json), written);
}

KESTAVON_TEST_MAIN(TestJsonOutput)
#include "tst_jsonoutput.moc"
