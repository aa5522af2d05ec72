/*
 * Tests the rename dialog with two players by typing patterns into its edit and pressing Return,
 * as a user would. Column reads the preview one column at a time. CMessageBoxRecorder stands in
 * for message boxes: it records their texts and answers with the button it was given. Each test
 * can therefore check both the table and any question asked.
 */
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "messageboxrecorder.h"
#include "renamedlg.h"
#include "uitestmain.h"

namespace {

// Their order is the order of the preview rows the tests expect.
QList<CDeviceSummary> Players()
{
    return {CDeviceSummary(QStringLiteral("Kitchen"), QStringLiteral("KS-210"),
                           QStringLiteral("127.0.0.2"), QStringLiteral("uuid:a")),
            CDeviceSummary(QStringLiteral("Hall"), QStringLiteral("KS-210"),
                           QStringLiteral("127.0.0.3"), QStringLiteral("uuid:b"))};
}

// Reads the cell text of every row. Each cell must hold an item, since QTableWidget::item returns
// null for an empty cell.
QStringList Column(const QTableWidget *table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells.append(table->item(row, column)->text());
    return cells;
}

// Clears first so the pattern replaces the old text, then sends it as key events one character at
// a time. An empty pattern only clears.
void Type(CRenameDlg &dialog, const QString &pattern)
{
    dialog.PatternEdit()->clear();
    QTest::keyClicks(dialog.PatternEdit(), pattern);
}

} // namespace

// Every new name is seen before anything could be sent; names given twice
// need an explicit yes; a pattern or a name that cannot be sent is refused
// with the field named, and the dialog stays open.
class TestRenameDlg : public QObject
{
    Q_OBJECT

private slots:
    void previewFollowsThePattern();
    void sharedNamesNeedAYes_data();
    void sharedNamesNeedAYes();
    void refusalsNameTheField_data();
    void refusalsNameTheField();
};

void TestRenameDlg::previewFollowsThePattern()
{
    CMessageBoxRecorder boxes;
    CRenameDlg dialog(Players());
    dialog.show();
    // {name} is replaced by each player's current name.
    Type(dialog, QStringLiteral("{name} old"));
    QCOMPARE(Column(dialog.Preview(), CRenameDlg::COL_PLAYER),
             (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    QCOMPARE(Column(dialog.Preview(), CRenameDlg::COL_OLD),
             (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Hall")}));
    QCOMPARE(Column(dialog.Preview(), CRenameDlg::COL_NEW),
             (QStringList{QStringLiteral("Kitchen old"), QStringLiteral("Hall old")}));
    QCOMPARE(dialog.Warning(), QString());
    // With no shared names and no problem, Return accepts without asking anything.
    QTest::keyClick(dialog.PatternEdit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Rows().size(), 2);
    QCOMPARE(dialog.Rows().at(1).m_strNew, QStringLiteral("Hall old"));
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(dialog.PatternEdit()->accessibleName(), QStringLiteral("Pattern"));
    QCOMPARE(dialog.Preview()->accessibleName(), QStringLiteral("New names"));
}

void TestRenameDlg::sharedNamesNeedAYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    // The button the recorder answers with, and the dialog result that answer should lead to.
    QTest::newRow("no keeps the dialog open") << int(QMessageBox::No) << int(QDialog::Rejected);
    QTest::newRow("yes renames anyway") << int(QMessageBox::Yes) << int(QDialog::Accepted);
}

void TestRenameDlg::sharedNamesNeedAYes()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    CMessageBoxRecorder boxes{QMessageBox::StandardButton(answer)};
    CRenameDlg dialog(Players());
    dialog.show();
    // A pattern with no placeholder gives both players the same new name.
    Type(dialog, QStringLiteral("Lounge"));
    QCOMPARE(dialog.Warning(), QStringLiteral("Some players would get the same name."));
    // Both rows carry the note, since each shares its name with the other.
    QCOMPARE(Column(dialog.Preview(), CRenameDlg::COL_NOTE),
             QStringList(2, QStringLiteral("another player gets this name too")));
    QTest::keyClick(dialog.PatternEdit(), Qt::Key_Return);
    // The question counts the players sharing a name against all players (here 2 of 2), and No is
    // the default.
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                                "2 of the 2 players would share a name with another player. "
                                "Rename them anyway?")});
    QCOMPARE(boxes.Requests().first().m_buttons, CMessageBox::EButtons::YesNoDefaultNo);
    QCOMPARE(dialog.result(), result);
    // No keeps the dialog open; Yes accepts and hides it.
    QCOMPARE(dialog.isVisible(), result != int(QDialog::Accepted));
}

void TestRenameDlg::refusalsNameTheField_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("problem");
    // Positions count from 1: "R", "o", "o", "m" and a space come before the brace, which is the
    // sixth character.
    QTest::newRow("an unknown placeholder")
        << QStringLiteral("Room {x}")
        << QStringLiteral("The pattern has a \"{\" at position 6 that begins none of {n}, "
                          "{name}, {model}, {ip}.");
    QTest::newRow("an empty pattern") << QString() << QStringLiteral("The pattern is empty.");
    // "Kitchen " is 8 bytes and the 60 x's bring it to 68, over the 64 a player keeps. The first
    // player's address is the one named.
    QTest::newRow("a name too long for the player")
        << QStringLiteral("{name} ") + QString(60, QLatin1Char('x'))
        << QStringLiteral("The new name for 127.0.0.2 is 68 bytes long (UTF-8); a player "
                          "keeps at most 64.");
}

void TestRenameDlg::refusalsNameTheField()
{
    QFETCH(QString, pattern);
    QFETCH(QString, problem);
    CMessageBoxRecorder boxes;
    CRenameDlg dialog(Players());
    dialog.show();
    Type(dialog, pattern);
    // A refused pattern shows its problem in the dialog, leaves the dialog open and rejected, and
    // asks no question.
    QTest::keyClick(dialog.PatternEdit(), Qt::Key_Return);
    QCOMPARE(dialog.Problem(), problem);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(boxes.Texts(), QStringList());
}

KESTAVON_UI_TEST_MAIN(TestRenameDlg)
#include "tst_renamedlg.moc"
