/*
 * Writes inventory rows as a JSON array of objects or as CSV text. CSV cells go through CellText,
 * which renders each value according to its column. JSON keeps the raw values. Document chooses
 * between the two, and Write stores the result through QSaveFile.
 */
#include "inventoryexport.h"

#include <QJsonObject>
#include <QSaveFile>

#include "csv.h"
#include "inventory.h"
#include "jsonoutput.h"
#include "wirevocabulary.h"

namespace {

// Null gives an empty cell, Wi-Fi gives on or off, and the duplicate mark gives "yes" or nothing.
// Other numbers print as integers, so 42.0 prints as 42 and any fraction is dropped.
QString CellText(const QString &column, const QJsonValue &value)
{
    if (value.isNull())
        return {};
    if (column == WireVocabulary::WIFIONOFF)
        return value.toBool() ? QStringLiteral("on") : QStringLiteral("off");
    if (column == CInventory::DuplicateUdnField())
        return value.toBool() ? QStringLiteral("yes") : QString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

} // namespace

CInventoryExport::EFormat CInventoryExport::FormatFor(const QString &path)
{
    // "site.JSON" gives JSON; "site.txt" or a name with no extension gives CSV.
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? EFormat::Json
                                                                      : EFormat::Csv;
}

QJsonArray CInventoryExport::Json(const QList<CPlayerFields> &rows)
{
    QJsonArray array;
    for (const CPlayerFields &row : rows) {
        QJsonObject object;
        // Insert replaces an earlier field of the same name, so a repeated name keeps its last
        // value.
        for (const auto &[name, value] : row)
            object.insert(name, value);
        array.append(object);
    }
    return array;
}

QStringList CInventoryExport::Cells(const CPlayerFields &row, bool withDuplicate, bool withError)
{
    QStringList cells;
    for (const QString &column : CInventory::Columns())
        cells.append(CellText(column, CInventory::Value(row, column)));
    if (withDuplicate)
        cells.append(CellText(CInventory::DuplicateUdnField(),
                              CInventory::Value(row, CInventory::DuplicateUdnField())));
    if (withError)
        cells.append(
            CellText(CInventory::ErrorField(), CInventory::Value(row, CInventory::ErrorField())));
    return cells;
}

QString CInventoryExport::Csv(const QList<CPlayerFields> &rows)
{
    // The header adds the two extra fields by their own names, matching the two cells Cells(row,
    // true, true) appends.
    QString text = CCsv::Record(CInventory::Columns() + QStringList{CInventory::DuplicateUdnField(),
                                                                    CInventory::ErrorField()});
    for (const CPlayerFields &row : rows)
        text += CCsv::Record(Cells(row, true, true));
    return text;
}

QByteArray CInventoryExport::Document(const QList<CPlayerFields> &rows, EFormat format)
{
    return format == EFormat::Json ? CJsonOutput::Document(Json(rows)) : Csv(rows).toUtf8();
}

bool CInventoryExport::Write(const QString &path, const QList<CPlayerFields> &rows, EFormat format,
                             QString *error)
{
    QSaveFile file(path);
    const QByteArray document = Document(rows, format);
    // Stops at the first failing step, and a short write also counts as failing. Without commit,
    // QSaveFile discards its temporary file, so path keeps its old contents.
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return true;
    *error = tr("'%1' cannot be written: %2").arg(path, file.errorString());
    return false;
}
