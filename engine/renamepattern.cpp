/*
 * Checks a rename pattern and expands it once per player into a preview of new names. Preview runs
 * Problem first, so Expand only ever sees patterns in which every "{" begins a placeholder. It
 * then numbers the players from 1, tests each new name as a device name, and marks any name that
 * occurs more than once.
 */
#include "renamepattern.h"

#include <QHash>

#include "nametext.h"

namespace {

const QString NUMBER = QStringLiteral("{n}");
const QString NAME = QStringLiteral("{name}");
const QString MODEL = QStringLiteral("{model}");
const QString IP = QStringLiteral("{ip}");
constexpr QChar OPEN = u'{';

// The placeholder that begins at text[i], empty when none does.
QString PlaceholderAt(const QString &text, qsizetype i)
{
    // None of the placeholders is a prefix of another, so the first one that matches is the only
    // one that can.
    for (const QString &placeholder : CRenamePattern::Placeholders()) {
        if (QStringView(text).mid(i).startsWith(placeholder))
            return placeholder;
    }
    return {};
}

} // namespace

const QStringList &CRenamePattern::Placeholders()
{
    static const QStringList placeholders = {NUMBER, NAME, MODEL, IP};
    return placeholders;
}

QString CRenamePattern::Problem(const QString &pattern)
{
    if (pattern.trimmed().isEmpty())
        return tr("The pattern is empty.");
    // Each "{" must begin a placeholder; for example, in "Room {num}" the "{" at index 5 matches
    // none and is reported as position 6.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == OPEN && PlaceholderAt(pattern, i).isEmpty())
            return tr("The pattern has a \"{\" at position %1 that begins none of %2.")
                .arg(i + 1)
                .arg(Placeholders().join(QStringLiteral(", ")));
    }
    // What is typed around the placeholders goes into every name as it
    // stands; its length is judged per name, once the placeholders are filled.
    for (const QChar c : pattern) {
        if (CNameText::IsControl(c.unicode()))
            return tr("The pattern %1.").arg(CNameText::DeviceNameProblem(c));
    }
    return {};
}

QString CRenamePattern::Expand(const QString &pattern, const CDeviceSummary &player, int number)
{
    QString name;
    for (qsizetype i = 0; i < pattern.size();) {
        // A "{" that begins no placeholder is copied as a plain character; Preview never passes
        // such a pattern, but Expand itself does not refuse it.
        const QString placeholder = pattern.at(i) == OPEN ? PlaceholderAt(pattern, i) : QString();
        if (placeholder.isEmpty()) {
            name += pattern.at(i++);
            continue;
        }
        // Replaced in one pass: a current name holding "{n}" stays as it is.
        if (placeholder == NUMBER)
            name += QString::number(number);
        else if (placeholder == NAME)
            name += player.name;
        else if (placeholder == MODEL)
            name += player.model;
        else
            name += player.ip;
        i += placeholder.size();
    }
    return name;
}

std::optional<QList<CRenamePattern::CRow>>
CRenamePattern::Preview(const QString &pattern, const QList<CDeviceSummary> &players,
                        QString *error)
{
    if (const QString problem = Problem(pattern); !problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    QList<CRow> rows;
    QHash<QString, int> uses;
    int number = 0;
    for (const CDeviceSummary &player : players) {
        CRow row;
        row.m_strPlayer = player.ip;
        row.m_strOld = player.name;
        // The number counts the players in the order given, from 1, whether or not their new names
        // are refused.
        row.m_strNew = Expand(pattern, player, ++number);
        row.m_strProblem = row.m_strNew.trimmed().isEmpty()
                               ? tr("is empty")
                               : CNameText::DeviceNameProblem(row.m_strNew);
        // Counts are gathered over all rows first, so the second loop marks every row of a clash,
        // not only the later ones.
        ++uses[row.m_strNew];
        rows.append(row);
    }
    for (CRow &row : rows)
        row.m_bDuplicate = uses.value(row.m_strNew) > 1;
    return rows;
}

bool CRenamePattern::HasDuplicates(const QList<CRow> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const CRow &row) { return row.m_bDuplicate; });
}

const CRenamePattern::CRow *CRenamePattern::FirstRefused(const QList<CRow> &rows)
{
    for (const CRow &row : rows) {
        if (!row.m_strProblem.isEmpty())
            return &row;
    }
    return nullptr;
}
