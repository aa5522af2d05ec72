/*
 * Turns inventory rows into a table for people. The upper-cased inventory columns always appear. A
 * duplicate-UDN column is added only when some row has that field set, and an error column only
 * when CInventory::AllRead reports a row that was not read.
 */
#include "cliinventoryreport.h"

#include "clitable.h"
#include "inventory.h"
#include "inventoryexport.h"

QString CCliInventoryReport::Text(const QList<CPlayerFields> &rows)
{
    // The mark and error columns only when there is something in them.
    const bool withDuplicate =
        std::any_of(rows.cbegin(), rows.cend(), [](const CPlayerFields &row) {
            return CInventory::Value(row, CInventory::DuplicateUdnField()).toBool();
        });
    const bool withError = !CInventory::AllRead(rows);
    QStringList header;
    for (const QString &column : CInventory::Columns())
        header.append(column.toUpper());
    if (withDuplicate)
        header.append(QStringLiteral("DUPLICATE UDN"));
    if (withError)
        header.append(CInventory::ErrorField().toUpper());
    CCliTable table(header);
    // Cells gets the same two flags as the header, so each row's extra cells line up under the
    // extra header columns.
    for (const CPlayerFields &row : rows)
        table.AddRow(CInventoryExport::Cells(row, withDuplicate, withError));
    return table.Text();
}
