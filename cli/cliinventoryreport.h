#pragma once

#include <QList>
#include <QString>

#include "playerresult.h"

// The inventory's rows for a person: a table. Scripts and spreadsheets get
// the files the desktop writes too (CInventoryExport).
class CCliInventoryReport
{
public:
    static QString Text(const QList<CPlayerFields> &rows);
};
