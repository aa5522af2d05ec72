/*
 * Tests CRenamePattern's preview of a batch rename. Players() builds summaries from a row's names,
 * and Preview fills the pattern for each one. For each player it returns a row with the address,
 * the old and new names, a problem text and a duplicate flag. A pattern it refuses gives no rows
 * and an error text instead. HasDuplicates and FirstRefused are checked against those same rows,
 * and Problem against Preview's refusal text.
 */
#include <QTest>

#include "devicesummary.h"
#include "isolatednetwork.h"
#include "renamepattern.h"

namespace {

QList<CDeviceSummary> Players(const QStringList &names)
{
    QList<CDeviceSummary> players;
    int host = 1;
    for (const QString &name : names) {
        ++host;
        players.append(CDeviceSummary(name, QStringLiteral("KS-210"),
                                      QStringLiteral("127.0.0.%1").arg(host),
                                      QStringLiteral("uuid:%1").arg(host)));
    }
    return players;
}

} // namespace

// Every new name is shown before anything is sent: placeholders filled in
// the order shown, each name judged by the single rename's rules, names
// given twice marked, and a pattern that cannot be meant refused by name.
class TestRenamePattern : public QObject
{
    Q_OBJECT

private slots:
    void previewsEveryNewName_data();
    void previewsEveryNewName();
    void refusesAPatternNamingTheField_data();
    void refusesAPatternNamingTheField();
};

void TestRenamePattern::previewsEveryNewName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("wanted");
    // Per row: the problem of its new name, empty when it can be sent.
    QTest::addColumn<QStringList>("problems");
    // Per row: y when another row has the same new name.
    QTest::addColumn<QString>("duplicates");

    // 40 one-byte characters in UTF-8; {name}{name} doubles this to 80, past the 64 that row's
    // problem names.
    const QString longName(40, QLatin1Char('x'));
    // The names keep list order and are not sorted, so b becomes Room 1. Both new names differ,
    // hence nn.
    QTest::newRow("numbers count from 1 in the order shown")
        << QStringLiteral("Room {n}") << QStringList{QStringLiteral("b"), QStringLiteral("a")}
        << QStringList{QStringLiteral("Room 1"), QStringLiteral("Room 2")}
        << QStringList{QString(), QString()} << QStringLiteral("nn");
    QTest::newRow("the current name is kept inside the new one")
        << QStringLiteral("{name} old") << QStringList{QStringLiteral("Hall")}
        << QStringList{QStringLiteral("Hall old")} << QStringList{QString()} << QStringLiteral("n");
    QTest::newRow("model and address fill in")
        << QStringLiteral("{model}-{n} at {ip}") << QStringList{QStringLiteral("Hall")}
        << QStringList{QStringLiteral("KS-210-1 at 127.0.0.2")} << QStringList{QString()}
        << QStringLiteral("n");
    // {name} is filled in once, so a placeholder inside the current name comes out as written.
    QTest::newRow("a name holding a placeholder is not filled again")
        << QStringLiteral("{name}") << QStringList{QStringLiteral("Room {n}")}
        << QStringList{QStringLiteral("Room {n}")} << QStringList{QString()} << QStringLiteral("n");
    // Without {n} every new name is the same, so each row is marked and HasDuplicates must be
    // true.
    QTest::newRow("a pattern without a number names every player alike")
        << QStringLiteral("Room") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QStringList{QStringLiteral("Room"), QStringLiteral("Room")}
        << QStringList{QString(), QString()} << QStringLiteral("yy");
    // Only the rows sharing a are marked. The flag belongs to each name, not to the whole set.
    QTest::newRow("only the names given twice are marked")
        << QStringLiteral("{name}")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}
        << QStringList{QString(), QString(), QString()} << QStringLiteral("yny");
    QTest::newRow("a name too long for the player")
        << QStringLiteral("{name}{name}") << QStringList{longName}
        << QStringList{longName + longName}
        << QStringList{QStringLiteral("is 80 bytes long (UTF-8); a player keeps at most 64")}
        << QStringLiteral("n");
    // The pattern itself is clean. The control character arrives through {name} and is reported by
    // its code point.
    QTest::newRow("a player's control character is judged in its new name")
        << QStringLiteral("{name} 2") << QStringList{QStringLiteral("Hall\x1b")}
        << QStringList{QStringLiteral("Hall\x1b 2")}
        << QStringList{QStringLiteral("holds a control character (U+001B)")} << QStringLiteral("n");
    // An empty new name is a problem of its row, not a refused pattern, so Preview still returns
    // rows.
    QTest::newRow("an empty new name")
        << QStringLiteral("{name}") << QStringList{QString()} << QStringList{QString()}
        << QStringList{QStringLiteral("is empty")} << QStringLiteral("n");
}

void TestRenamePattern::previewsEveryNewName()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, problems);
    QFETCH(QString, duplicates);

    const QList<CDeviceSummary> players = Players(names);
    QString error;
    // rows tests false when the pattern is refused, with error set. Otherwise it holds one row per
    // player, in input order.
    const auto rows = CRenamePattern::Preview(pattern, players, &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), names.size());
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const CRenamePattern::CRow &row = rows->at(i);
        QCOMPARE(row.m_strPlayer, players.at(i).ip);
        QCOMPARE(row.m_strOld, names.at(i));
        QCOMPARE(row.m_strNew, wanted.at(i));
        QCOMPARE(row.m_strProblem, problems.at(i));
        // One letter per row; y means another row has the same new name.
        QCOMPARE(row.m_bDuplicate, duplicates.at(i) == QLatin1Char('y'));
    }
    QCOMPARE(CRenamePattern::HasDuplicates(*rows), duplicates.contains(QLatin1Char('y')));
    // FirstRefused is expected to give the first row whose problem is not empty, or null when none
    // is. The wanted text is looked up the same way in the problems column.
    const CRenamePattern::CRow *refused = CRenamePattern::FirstRefused(*rows);
    const auto firstProblem = std::find_if(problems.cbegin(), problems.cend(),
                                           [](const QString &p) { return !p.isEmpty(); });
    QCOMPARE(refused ? refused->m_strProblem : QString(),
             firstProblem == problems.cend() ? QString() : *firstProblem);
}

void TestRenamePattern::refusesAPatternNamingTheField_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QString() << QStringLiteral("The pattern is empty.");
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("The pattern is empty.");
    // Placeholders are case-sensitive. Positions count from 1: in Room {N} the brace is the sixth
    // character.
    QTest::newRow("a placeholder in capitals")
        << QStringLiteral("Room {N}")
        << QStringLiteral("The pattern has a \"{\" at position 6 that begins none of {n}, "
                          "{name}, {model}, {ip}.");
    // The unclosed placeholder is reported at its opening brace, the fifth character.
    QTest::newRow("a placeholder not closed")
        << QStringLiteral("{n} {name")
        << QStringLiteral("The pattern has a \"{\" at position 5 that begins none of {n}, "
                          "{name}, {model}, {ip}.");
    QTest::newRow("a control character")
        << QStringLiteral("Room\t{n}")
        << QStringLiteral("The pattern holds a control character (U+0009).");
}

void TestRenamePattern::refusesAPatternNamingTheField()
{
    QFETCH(QString, pattern);
    QFETCH(QString, error);
    QString why;
    // Preview's refusal text must match, word for word, what Problem gives for the pattern alone,
    // without players.
    QVERIFY(!CRenamePattern::Preview(pattern, Players({QStringLiteral("a")}), &why));
    QCOMPARE(why, error);
    QCOMPARE(CRenamePattern::Problem(pattern), error);
}

KESTAVON_TEST_MAIN(TestRenamePattern)
#include "tst_renamepattern.moc"
