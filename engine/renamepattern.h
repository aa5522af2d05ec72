#pragma once

#include <optional>

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "devicesummary.h"

// A new name for each of several players from one pattern, shown before
// anything is sent. The pattern is text with placeholders:
//   {n}      the player's number, from 1, in the order the players are given
//   {name}   its current name
//   {model}  its model
//   {ip}     the address it answers at
// Every other "{" is refused, so a mistyped placeholder never becomes part
// of a name. Each new name meets the rules a single rename meets.
class CRenamePattern
{
    Q_DECLARE_TR_FUNCTIONS(CRenamePattern)

public:
    // One player's new name and what stands against it.
    class CRow
    {
    public:
        QString m_strPlayer;
        QString m_strOld;
        QString m_strNew;
        // Why the new name cannot be sent, e.g. "is empty"; empty when it can.
        QString m_strProblem;
        // Another row has the same new name.
        bool m_bDuplicate = false;
    };

    static const QStringList &Placeholders();

    // Why pattern cannot be used, naming the pattern field; empty when it can.
    static QString Problem(const QString &pattern);
    // Every player's new name, in order; nullopt with *error set when the
    // pattern itself is refused.
    static std::optional<QList<CRow>> Preview(const QString &pattern,
                                              const QList<CDeviceSummary> &players, QString *error);
    static bool HasDuplicates(const QList<CRow> &rows);
    // The first row whose new name cannot be sent, or nullptr.
    static const CRow *FirstRefused(const QList<CRow> &rows);

private:
    static QString Expand(const QString &pattern, const CDeviceSummary &player, int number);
};
