#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QString>

// Writes a plan file, only one that apply would take: the plan is read back
// as apply reads it first, so a player's text that no plan may hold (a
// control character in a name, a set-up mode apply does not know) stops the
// file instead of a later apply.
class CPlanWriter
{
    Q_DECLARE_TR_FUNCTIONS(CPlanWriter)

public:
    // The file's bytes: indented JSON, what no viewer may act on escaped.
    static QByteArray Document(const QJsonArray &plan);
    // Why apply would refuse plan, empty when it would take it once its
    // password variables are set.
    static QString Problem(const QJsonArray &plan);
    // Replaces path as a whole or leaves it as it was; false with *error set
    // when the plan would be refused or the file cannot be written.
    [[nodiscard]] static bool Write(const QString &path, const QJsonArray &plan, QString *error);
};
