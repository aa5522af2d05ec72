// CPlanApplyDlg: a plan's dry run as a table, then applying it and retrying what failed.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "plan.h"

class CApplyTableModel;
class CPlanRunner;
class QLabel;
class QPushButton;
class QTableView;

// Opens with the dry run of a plan that was read and checked: what each
// player is and what it would become. Apply sends the plan; "Retry failed"
// sends again only the entries that did not reach ok. Every run can be
// cancelled; closing while one runs cancels it and closes when it has stopped.
class CPlanApplyDlg : public QDialog
{
    Q_OBJECT

public:
    CPlanApplyDlg(const QString &path, QList<CPlanEntry> plan, CPlanRunner &runner,
                  QWidget *parent = nullptr);

    // Starts the dry run; the window calls it once the dialog is set up.
    void Start();

    CApplyTableModel &Model() const { return *m_pModel; }
    QTableView *Table() const { return m_pTable; }
    QPushButton *ApplyButton() const { return m_pApply; }
    QPushButton *RetryButton() const { return m_pRetry; }
    QPushButton *CancelButton() const { return m_pCancel; }
    QPushButton *CloseButton() const { return m_pClose; }
    QString StatusText() const;
    bool IsRunning() const { return m_bRunning; }
    // Whether anything was sent: an apply or a retry has run.
    bool HasApplied() const { return m_bApplied; }

    void reject() override;

signals:
    // A run has ended; summary says how, in plain words.
    void RunFinished(const QString &summary);

private:
    void Run(const QList<int> &entries, bool dryRun);
    void OnDone(const QList<int> &entries, bool dryRun, bool cancelled);
    void UpdateButtons();
    // Widens the dialog, up to most of its screen, until every column shows
    // its text whole.
    void FitColumns();
    QList<int> AllEntries() const;

    CPlanRunner &m_runner;
    CApplyTableModel *m_pModel;
    QTableView *m_pTable;
    QLabel *m_pStatus;
    QPushButton *m_pApply;
    QPushButton *m_pRetry;
    QPushButton *m_pCancel;
    QPushButton *m_pClose;
    bool m_bRunning = false;
    bool m_bApplied = false;
    bool m_bCancelled = false;
    bool m_bCloseWhenStopped = false;
};
