// CApplyTableModel: a plan's entries and what became of them, one row per change.
#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include "applyoutcome.h"
#include "plan.h"

// The table of the apply dialog: for every entry of a plan, a row per field
// that differs (player, field, current, wanted, whether only a reboot is
// missing, what became of the change) and the entry's outcome on each of its
// rows; an entry with nothing to change has one row. Player text is shown as
// data, plain.
class CApplyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EColumn
    {
        COL_PLAYER,
        COL_FIELD,
        COL_CURRENT,
        COL_WANTED,
        COL_REBOOT,
        COL_CHANGE,
        COL_OUTCOME,
        COLUMN_COUNT
    };

    explicit CApplyTableModel(QList<CPlanEntry> plan, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<CPlanEntry> &Plan() const { return m_plan; }
    // The names the window knows the plan's players by, by udn (or lanmac):
    // a row then reads "Kitchen at 192.168.1.20" instead of a udn.
    void SetPlayerNames(const QHash<QString, QString> &namesByKey);
    // The entries' rows say what is being done to them until their outcomes come.
    void MarkRunning(const QList<int> &entries, const QString &doing);
    // outcomes.at(i) is what became of entry entries.at(i).
    void SetOutcomes(const QList<int> &entries, const QList<CApplyOutcome> &outcomes);
    std::optional<CApplyOutcome> Outcome(int entry) const { return m_outcomes.at(entry); }
    // The entries that have an outcome and did not reach ok or unchanged.
    QList<int> NotOk() const;
    // Whether any entry has a change to send.
    bool HasChanges() const;
    // How many entries have each outcome: "2 ok, 1 failed".
    QString Summary() const;
    // The entry a row belongs to.
    int EntryOf(int row) const { return m_rows.at(row).m_nEntry; }

private:
    struct SRow
    {
        int m_nEntry = 0;
        // Into the outcome's changes; -1 for an entry's only row.
        int m_nChange = -1;
    };

    QString Text(const SRow &row, int column) const;
    QString OutcomeText(int entry) const;
    void Rebuild();

    QString PlayerText(int entry) const;

    QList<CPlanEntry> m_plan;
    QHash<QString, QString> m_namesByKey;
    QList<std::optional<CApplyOutcome>> m_outcomes;
    QList<QString> m_running;
    QList<SRow> m_rows;
};
