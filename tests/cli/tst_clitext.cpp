#include <QTest>

#include "csv.h"
#include "clitable.h"
#include "clitext.h"
#include "isolatednetwork.h"

// Player text in the terminal and in spreadsheets: shown, never obeyed.
class TestCliText : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data();
    void escaped();
    void cellIsCut_data();
    void cellIsCut();
    void tableCellsAreEscapedAndCut();
    void csvDefusesFormulas_data();
    void csvDefusesFormulas();
};

void TestCliText::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain text stays")
        << QStringLiteral("Living Room") << QStringLiteral("Living Room");
    QTest::newRow("letters beyond ASCII stay")
        << QStringLiteral("B\u00fcro \u05e1\u05dc\u05d5\u05df \U0001F3B5")
        << QStringLiteral("B\u00fcro \u05e1\u05dc\u05d5\u05df \U0001F3B5");
    // A backslash is not doubled; only the listed kinds of character change.
    QTest::newRow("a backslash stays") << QStringLiteral("a\\b") << QStringLiteral("a\\b");
    QTest::newRow("a colour escape")
        << QStringLiteral("Red\x1b[31m!") << QStringLiteral("Red\\x1b[31m!");
    QTest::newRow("a title-setting sequence")
        << QStringLiteral("\x1b]0;pwned\x07") << QStringLiteral("\\x1b]0;pwned\\x07");
    QTest::newRow("a carriage return cannot overwrite the line")
        << QStringLiteral("ok\rFAKE") << QStringLiteral("ok\\x0dFAKE");
    // Tab and line feed are escaped as well, so player text cannot start a new line or shift a
    // column in the terminal.
    QTest::newRow("a line break cannot start a line")
        << QStringLiteral("a\nb\tc") << QStringLiteral("a\\x0ab\\x09c");
    // NUL is built with QChar(0) because a literal would end the string; DEL (0x7f) gets the same
    // \x form as the C0 controls.
    QTest::newRow("zero and DEL") << QString(QStringLiteral("a")) + QChar(0) +
                                         QStringLiteral("\x7f")
                                  << QStringLiteral("a\\x00\\x7f");
    // C1 controls also take the \x form, with codes from 0x80 to 0x9f.
    QTest::newRow("a C1 control sequence introducer")
        << QStringLiteral("\u009b2J") << QStringLiteral("\\x9b2J");
    QTest::newRow("a right-to-left override")
        << QStringLiteral("invoice\u202efdp.exe") << QStringLiteral("invoice\\u202efdp.exe");
    QTest::newRow("every embedding and override")
        << QStringLiteral("\u202a\u202b\u202c\u202d\u202e")
        << QStringLiteral("\\u202a\\u202b\\u202c\\u202d\\u202e");
    QTest::newRow("every isolate") << QStringLiteral("\u2066\u2067\u2068\u2069")
                                   << QStringLiteral("\\u2066\\u2067\\u2068\\u2069");
    QTest::newRow("direction marks")
        << QStringLiteral("\u200e\u200f\u061c") << QStringLiteral("\\u200e\\u200f\\u061c");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029") << QStringLiteral("a\\u2028b\\u2029");
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QStringLiteral("\\ud800");
}

void TestCliText::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(CCliText::Escaped(text), shown);
}

void TestCliText::cellIsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("cell");
    // U+2026 is one character, so a cut cell is still exactly the width.
    const QString ellipsis(QChar(0x2026));

    QTest::newRow("short text stays whole") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
    QTest::newRow("text of the width stays whole")
        << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
    // Six characters into five: four are kept, plus the ellipsis.
    QTest::newRow("longer text ends in an ellipsis")
        << QStringLiteral("abcdef") << 5 << QStringLiteral("abcd") + ellipsis;
    // Escaped, this is ab\x1b[31m; ab plus the four-character \x1b would need six of the four
    // places left before the ellipsis, so the escape is dropped whole.
    QTest::newRow("an escape is never cut in two")
        << QStringLiteral("ab\x1b[31m") << 5 << QStringLiteral("ab") + ellipsis;
    // Escaped to a\x1b, exactly five characters, so no cut is needed.
    QTest::newRow("an escape that fits at the end stays")
        << QStringLiteral("a\x1b") << 5 << QStringLiteral("a\\x1b");
    // The note takes two UTF-16 units, so abc, the pair and x make six; keeping four units would
    // split the pair, so only abc stays before the ellipsis.
    QTest::newRow("a surrogate pair is never cut in two")
        << QStringLiteral("abc\U0001F3B5x") << 5 << QStringLiteral("abc") + ellipsis;
    // A 60000-character name comes out as CELL_WIDTH - 1 characters and an ellipsis.
    QTest::newRow("a 60 KB name is one short cell")
        << QString(60000, QLatin1Char('x')) << int(CCliText::CELL_WIDTH)
        << QString(CCliText::CELL_WIDTH - 1, QLatin1Char('x')) + ellipsis;
}

void TestCliText::cellIsCut()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, cell);
    QCOMPARE(CCliText::Cell(text, width), cell);
}

void TestCliText::tableCellsAreEscapedAndCut()
{
    CCliTable table({QStringLiteral("NAME"), QStringLiteral("IP")});
    table.AddRow({QStringLiteral("Evil\x1b[2J\u202e"), QStringLiteral("127.0.0.2")});
    table.AddRow({QString(60000, QLatin1Char('x')), QStringLiteral("127.0.0.3")});
    const QString text = table.Text();
    // The trailing newline leaves an empty part that SkipEmptyParts drops, so only the header and
    // the two rows remain.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The whole cell is escaped and then followed by the two-space gap that separates the columns.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("Evil\\x1b[2J\\u202e  ")), qPrintable(text));
    // A cut cell fills CELL_WIDTH exactly, so only the two-space gap stands before the IP column.
    QCOMPARE(lines.at(2), QString(CCliText::CELL_WIDTH - 1, QLatin1Char('x')) + QChar(0x2026) +
                              QStringLiteral("  127.0.0.3"));
}

void TestCliText::csvDefusesFormulas_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain text") << QStringLiteral("Kitchen") << QStringLiteral("Kitchen");
    QTest::newRow("a number") << QStringLiteral("2") << QStringLiteral("2");
    QTest::newRow("an empty cell") << QString() << QString();
    // The apostrophe goes in front first; because the field holds quotes, the whole field is then
    // quoted and each inner quote doubled.
    QTest::newRow("= begins a formula") << QStringLiteral("=HYPERLINK(\"http://x\")")
                                        << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"");
    QTest::newRow("+ begins a formula") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
    // A leading minus is marked even when digits follow, which is why -1 below gets an apostrophe
    // too.
    QTest::newRow("- begins a formula, numbers too")
        << QStringLiteral("-2+3+cmd|' /C calc'!A0") << QStringLiteral("'-2+3+cmd|' /C calc'!A0");
    QTest::newRow("a negative number is marked as well")
        << QStringLiteral("-1") << QStringLiteral("'-1");
    QTest::newRow("@ begins a formula")
        << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    // A tab does not force quoting, unlike the carriage return in the next row.
    QTest::newRow("a leading tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("a leading carriage return")
        << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    // Only the first character decides; formula signs further in are left alone.
    QTest::newRow("a formula sign later on stays")
        << QStringLiteral("a=b-c") << QStringLiteral("a=b-c");
    QTest::newRow("a quoted formula with a comma")
        << QStringLiteral("=1,2") << QStringLiteral("\"'=1,2\"");
}

void TestCliText::csvDefusesFormulas()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    // A second field shows the comma separator and the CRLF that ends every record.
    QCOMPARE(CCsv::Record({field, QStringLiteral("x")}), written + QStringLiteral(",x\r\n"));
}

KESTAVON_TEST_MAIN(TestCliText)
#include "tst_clitext.moc"
