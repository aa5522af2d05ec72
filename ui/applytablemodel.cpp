/*
 * Shows a plan's entries in a table with one row per change once an entry's outcome lists changes;
 * an entry with no outcome, or with no changes, keeps a single row. Three lists indexed by entry
 * hold the plan, each entry's optional outcome and the text of what is being done to it. m_rows
 * maps each table row to an entry and a change index. MarkRunning and SetOutcomes change the
 * per-entry lists and then call Rebuild, which resets the model. While an entry's running text is
 * non-empty, it replaces the outcome and blanks the change state. NotOk, HasChanges and Summary
 * read only the outcomes.
 */
#include "applytablemodel.h"

#include <QMap>

#include "applytexts.h"

namespace {

// Ok and Unchanged both count as reached; any other status, such as Failed or Cancelled, makes
// NotOk list the entry.
bool Done(CApplyOutcome::EStatus status)
{
    return status == CApplyOutcome::EStatus::Ok || status == CApplyOutcome::EStatus::Unchanged;
}

} // namespace

// m_outcomes and m_running are sized to the plan, so every entry index is valid in all three
// lists; they start with no outcome and empty text, so Rebuild gives each entry one row.
CApplyTableModel::CApplyTableModel(QList<CPlanEntry> plan, QObject *parent)
    : QAbstractTableModel(parent), m_plan(std::move(plan)), m_outcomes(m_plan.size()),
      m_running(m_plan.size())
{
    Rebuild();
}

int CApplyTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CApplyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant CApplyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order follows EColumn; value() gives an empty string for a section outside the list.
    const QStringList headers = {tr("Player"),         tr("Field"),  tr("Current"), tr("Wanted"),
                                 tr("Pending reboot"), tr("Change"), tr("Outcome")};
    return headers.value(section);
}

QVariant CApplyTableModel::data(const QModelIndex &index, int role) const
{
    // The row check keeps a stale index from a view from reading past m_rows.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SRow &row = m_rows.at(index.row());
    // The player tooltip adds the plan key on a second line, so the udn or lanmac can still be
    // found when a name replaces it; other columns' tooltips repeat their display text.
    if (role == Qt::ToolTipRole && index.column() == COL_PLAYER)
        return QStringLiteral("%1\n%2").arg(PlayerText(row.m_nEntry),
                                            m_plan.at(row.m_nEntry).Key());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return Text(row, index.column());
    return {};
}

void CApplyTableModel::SetPlayerNames(const QHash<QString, QString> &namesByKey)
{
    m_namesByKey = namesByKey;
    // Only the player column depends on the names and the rows stay the same, so a dataChanged
    // from row 0 to the last row is enough and no reset is needed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, COL_PLAYER), index(int(m_rows.size()) - 1, COL_PLAYER));
}

// The plan names a player by udn or lanmac, which means little to a person;
// the name the window knows it by comes first, the key stays in the tooltip.
QString CApplyTableModel::PlayerText(int entry) const
{
    const QString key = m_plan.at(entry).Key();
    const QString name = m_namesByKey.value(key);
    const QString who = name.isEmpty() ? key : name;
    const std::optional<CApplyOutcome> &outcome = m_outcomes.at(entry);
    return outcome && !outcome->m_strPlayer.isEmpty()
               ? tr("%1 at %2").arg(who, outcome->m_strPlayer)
               : who;
}

QString CApplyTableModel::Text(const SRow &row, int column) const
{
    const std::optional<CApplyOutcome> &outcome = m_outcomes.at(row.m_nEntry);
    // A change exists only when the entry has an outcome and the row is a per-change row; an
    // entry's single row (m_nChange -1) leaves the field, current, wanted and reboot columns
    // blank.
    const CApplyChange *change =
        outcome && row.m_nChange >= 0 ? &outcome->m_changes.at(row.m_nChange) : nullptr;
    switch (column) {
    case COL_PLAYER:
        return PlayerText(row.m_nEntry);
    case COL_FIELD:
        return change ? change->m_change.m_strField : QString();
    case COL_CURRENT:
        return change ? change->m_change.m_strFrom : QString();
    case COL_WANTED:
        return change ? change->m_change.m_strTo : QString();
    case COL_REBOOT:
        return change && change->m_state == CApplyChange::EState::PendingReboot ? tr("yes")
                                                                                : QString();
    case COL_CHANGE:
        // While the entry is running, the state from its earlier outcome is blanked so it does not
        // stand beside the running text.
        return change && m_running.at(row.m_nEntry).isEmpty()
                   ? CApplyTexts::ChangeState(change->m_state)
                   : QString();
    case COL_OUTCOME:
        return OutcomeText(row.m_nEntry);
    default:
        return {};
    }
}

QString CApplyTableModel::OutcomeText(int entry) const
{
    // Running text takes priority over any outcome the entry already has.
    if (!m_running.at(entry).isEmpty())
        return m_running.at(entry);
    const std::optional<CApplyOutcome> &outcome = m_outcomes.at(entry);
    if (!outcome)
        return {};
    const QString status = CApplyTexts::Status(outcome->m_status);
    // For example, Failed with error "timeout" reads "failed: timeout"; with no error only the
    // status word shows.
    return outcome->m_strError.isEmpty()
               ? status
               : QStringLiteral("%1: %2").arg(status, outcome->m_strError);
}

// Each entry must be an index into the plan; the rows are rebuilt even though only texts change.
void CApplyTableModel::MarkRunning(const QList<int> &entries, const QString &doing)
{
    for (const int entry : entries)
        m_running[entry] = doing;
    Rebuild();
}

void CApplyTableModel::SetOutcomes(const QList<int> &entries, const QList<CApplyOutcome> &outcomes)
{
    // Every listed entry leaves the running state, even one past the end of outcomes; such an
    // entry keeps the outcome it had before.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        m_running[entries.at(i)].clear();
        if (i < outcomes.size())
            m_outcomes[entries.at(i)] = outcomes.at(i);
    }
    Rebuild();
}

QList<int> CApplyTableModel::NotOk() const
{
    QList<int> entries;
    for (int i = 0; i < m_outcomes.size(); ++i) {
        // Entries with no outcome yet are not listed, because they have not failed.
        if (m_outcomes.at(i) && !Done(m_outcomes.at(i)->m_status))
            entries.append(i);
    }
    return entries;
}

bool CApplyTableModel::HasChanges() const
{
    // An entry with no outcome counts as having nothing to send.
    return std::any_of(m_outcomes.cbegin(), m_outcomes.cend(),
                       [](const std::optional<CApplyOutcome> &outcome) {
                           return outcome && !outcome->m_changes.isEmpty();
                       });
}

QString CApplyTableModel::Summary() const
{
    // In the order of the statuses, so the same outcomes always read alike.
    QMap<int, int> counts;
    // QMap iterates keys in ascending order, so parts follow the enum's order; for example, two Ok
    // and one Failed give "2 ok, 1 failed". Entries with no outcome are not counted, and with none
    // at all the result is empty.
    for (const std::optional<CApplyOutcome> &outcome : m_outcomes) {
        if (outcome)
            ++counts[int(outcome->m_status)];
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QStringLiteral("%1 %2")
                         .arg(it.value())
                         .arg(CApplyTexts::Status(CApplyOutcome::EStatus(it.key()))));
    return parts.join(QStringLiteral(", "));
}

void CApplyTableModel::Rebuild()
{
    // A full reset is used because an outcome can change how many rows an entry has, so no single
    // insert or remove describes the change.
    beginResetModel();
    m_rows.clear();
    for (int entry = 0; entry < m_plan.size(); ++entry) {
        const std::optional<CApplyOutcome> &outcome = m_outcomes.at(entry);
        // For example, entry 0 with no outcome and entry 1 with three changes give rows {0,-1},
        // {1,0}, {1,1}, {1,2}.
        const int changes = outcome ? int(outcome->m_changes.size()) : 0;
        if (changes == 0)
            m_rows.append({entry, -1});
        for (int change = 0; change < changes; ++change)
            m_rows.append({entry, change});
    }
    endResetModel();
}
