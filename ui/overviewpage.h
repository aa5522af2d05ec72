// COverviewPage: the table of every player, with its filter, count and Forget.
#pragma once

#include <functional>

#include <QList>
#include <QStringList>
#include <QWidget>

class COverviewFilter;
class COverviewModel;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Shown in the page area whenever no single player is chosen. The table is
// a sorted and filtered view of the model; rows can be chosen several at a
// time. Choosing one row (double click or Enter) asks for its player's page.
class COverviewPage : public QWidget
{
    Q_OBJECT

public:
    explicit COverviewPage(COverviewModel *model, QWidget *parent = nullptr);

    QTableView *Table() const { return m_pTable; }
    QLineEdit *FilterBox() const { return m_pFilter; }
    QLabel *CountLabel() const { return m_pCount; }
    QPushButton *ForgetButton() const { return m_pForget; }
    QPushButton *CancelButton() const { return m_pCancel; }
    // A button under the table for an action on the chosen rows (text with
    // its & mnemonic); usable only while rows are chosen and no action runs.
    // One that also acts without chosen rows (a menu of actions, some on
    // files) goes beside the filter and is usable whenever no action runs.
    // An empty slot connects nothing, for a button that opens a menu.
    QPushButton *AddActionButton(const QString &text, const std::function<void()> &slot,
                                 bool needsRows = true);
    // Offered on the chosen rows' own menu too, after Forget; their owner
    // keeps them enabled as fits.
    void AddContextActions(const QList<QAction *> &actions);
    // While an action runs, the action buttons and Forget are disabled and
    // Cancel shows.
    void SetActionRunning(bool running);
    bool IsActionRunning() const { return m_bActionRunning; }
    COverviewFilter *Proxy() const { return m_pProxy; }
    // The keys of the chosen rows, in the order shown.
    QStringList SelectedKeys() const;
    // Asks for the page of the current row's player.
    void ActivateCurrent();
    // Column widths and the sort order, to keep between runs.
    QByteArray HeaderState() const;
    void RestoreHeaderState(const QByteArray &state);

signals:
    // ip: where the row's player answered in this search.
    void PlayerChosen(const QString &ip);
    void ForgetRequested(const QStringList &keys);
    void CancelRequested();

private:
    void UpdateCount();
    void UpdateButtons();
    void ShowContextMenu(const QPoint &position);
    void Activate(const QModelIndex &index);
    void RequestForget();

    COverviewModel *m_pModel;
    COverviewFilter *m_pProxy;
    QLineEdit *m_pFilter;
    QLabel *m_pCount;
    QTableView *m_pTable;
    QPushButton *m_pForget;
    QPushButton *m_pCancel;
    QHBoxLayout *m_pActions;
    QHBoxLayout *m_pTools;
    QList<QPushButton *> m_actionButtons;
    QList<QPushButton *> m_rowlessButtons;
    QList<QAction *> m_contextActions;
    bool m_bActionRunning = false;
};
