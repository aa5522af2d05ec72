/*
 * Checks CInventoryExport on two inventory rows built by CInventory::Rows. In one row the player's
 * name and model start with formula signs; in the other the name holds a right-to-left override
 * and the player's earlier result was a failure. The CSV form is parsed back with CCsv to check
 * the header and that formula-like values come back with an apostrophe in front. The JSON form
 * must write the override as an escape yet parse back to the same text, and Write must choose the
 * format by extension and name the path when it cannot write.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "csv.h"
#include "devicesummary.h"
#include "inventory.h"
#include "inventoryexport.h"
#include "isolatednetwork.h"

namespace {

// Announced texts a spreadsheet or a terminal would act on.
const QString FORMULA_NAME = QStringLiteral("=HYPERLINK(\"http://x\")");
const QString PLUS_MODEL = QStringLiteral("+1+1");
const QString REORDERED = QStringLiteral("Hall\u202etxt.exe");

QList<CPlayerFields> Rows()
{
    CDeviceSummary formula(FORMULA_NAME, PLUS_MODEL, QStringLiteral("127.0.0.2"),
                           QStringLiteral("uuid:a"));
    CDeviceSummary reordered(REORDERED, QStringLiteral("KS-210"), QStringLiteral("127.0.0.3"),
                             QStringLiteral("uuid:b"));
    return CInventory::Rows(
        {formula, reordered},
        {CPlayerResult::Failure(QStringLiteral("127.0.0.3"), QStringLiteral("-error: refused"))});
}

} // namespace

// The inventory's files: formulas defused in CSV, controls escaped in JSON,
// and every value kept for whoever reads the file back.
class TestInventoryExport : public QObject
{
    Q_OBJECT

private slots:
    void csvDefusesFormulasAndKeepsEveryColumn();
    void jsonEscapesControlsAndKeepsTheText();
    void writesTheDocumentOrNamesThePath();
};

void TestInventoryExport::csvDefusesFormulasAndKeepsEveryColumn()
{
    const QByteArray csv = CInventoryExport::Document(Rows(), CInventoryExport::EFormat::Csv);
    QString error;
    const auto records = CCsv::Parse(QString::fromUtf8(csv), &error);
    QVERIFY2(records, qPrintable(error));
    // A header record plus one record per player.
    QCOMPARE(records->size(), 3);
    const QStringList header = records->at(0);
    // The header is the inventory columns, followed by the duplicate-UDN field and then the error
    // field.
    const QStringList columns = CInventory::Columns() + QStringList{CInventory::DuplicateUdnField(),
                                                                    CInventory::ErrorField()};
    QCOMPARE(header, columns);
    const QStringList first = records->at(1);
    QCOMPARE(first.at(header.indexOf(QStringLiteral("name"))), QLatin1Char('\'') + FORMULA_NAME);
    QCOMPARE(first.at(header.indexOf(QStringLiteral("model"))), QLatin1Char('\'') + PLUS_MODEL);
    const QStringList second = records->at(2);
    QCOMPARE(second.at(header.indexOf(CInventory::ErrorField())),
             QStringLiteral("'-error: refused"));
    // The override character is kept as it is in the CSV.
    QCOMPARE(second.at(header.indexOf(QStringLiteral("name"))), REORDERED);
}

void TestInventoryExport::jsonEscapesControlsAndKeepsTheText()
{
    const QByteArray json = CInventoryExport::Document(Rows(), CInventoryExport::EFormat::Json);
    // The override appears as the six-character JSON escape and never as the raw character.
    QVERIFY2(json.contains("Hall\\u202etxt.exe"), json.constData());
    QVERIFY(!QString::fromUtf8(json).contains(QChar(0x202e)));
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    // Parsing undoes the escape, so the file holds the same values as CInventoryExport::Json.
    QCOMPARE(array, CInventoryExport::Json(Rows()));
    QCOMPARE(array.at(1).toObject().value(QStringLiteral("name")).toString(), REORDERED);
}

void TestInventoryExport::writesTheDocumentOrNamesThePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : {QStringLiteral("site.csv"), QStringLiteral("site.JSON")}) {
        const QString path = dir.filePath(name);
        // The upper-case .JSON name checks that the extension match ignores case.
        const CInventoryExport::EFormat format = CInventoryExport::FormatFor(path);
        QString error;
        QVERIFY2(CInventoryExport::Write(path, Rows(), format, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), CInventoryExport::Document(Rows(), format));
    }
    QCOMPARE(CInventoryExport::FormatFor(QStringLiteral("site.JSON")),
             CInventoryExport::EFormat::Json);
    // Only the last suffix counts.
    QCOMPARE(CInventoryExport::FormatFor(QStringLiteral("site.json.csv")),
             CInventoryExport::EFormat::Csv);
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/site.csv"));
    QString error;
    QVERIFY(!CInventoryExport::Write(missing, Rows(), CInventoryExport::EFormat::Csv, &error));
    // The message starts with the path in single quotes, followed by the system's reason.
    QVERIFY2(
        error.startsWith(QLatin1Char('\'') + missing + QStringLiteral("' cannot be written: ")),
        qPrintable(error));
}

KESTAVON_TEST_MAIN(TestInventoryExport)
#include "tst_inventoryexport.moc"
