#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "playerresult.h"

// The inventory's rows as files for scripts (JSON) and spreadsheets (CSV),
// byte for byte what the command line prints, so a file saved from the
// desktop and the command's output can be compared or merged.
class CInventoryExport
{
    Q_DECLARE_TR_FUNCTIONS(CInventoryExport)

public:
    enum class EFormat
    {
        Csv,
        Json
    };

    // JSON for a path ending in .json, whatever its case; CSV otherwise.
    static EFormat FormatFor(const QString &path);

    static QJsonArray Json(const QList<CPlayerFields> &rows);
    // Every column, the duplicate mark and the error included; formulas
    // defused (CCsv).
    static QString Csv(const QList<CPlayerFields> &rows);
    static QByteArray Document(const QList<CPlayerFields> &rows, EFormat format);
    // Replaces path as a whole or leaves it as it was; false with *error set
    // ("'PATH' cannot be written: REASON") when it could not.
    [[nodiscard]] static bool Write(const QString &path, const QList<CPlayerFields> &rows,
                                    EFormat format, QString *error);

    // A row's cells as text: Wi-Fi as on/off, the duplicate mark as yes,
    // nothing for a field not read; the mark and the error only when asked.
    static QStringList Cells(const CPlayerFields &row, bool withDuplicate, bool withError);
};
