// COverviewTools: the overview's actions through files and patterns: inventory, plans, renames.
#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "workerjob.h"

class CApplyTableModel;
class CPlanEntry;
class CChosenPlayers;
class COverviewController;
class CSetupManager;
class CStatusLine;
class QAction;
class QPushButton;
class QWidget;

// One button under the overview with a menu: export the chosen players'
// inventory (CSV or JSON, as the command line writes it), save their current
// settings as a plan, apply a plan file, and rename the chosen players by a
// pattern. Every read and change goes through the engine the command line
// uses, on a worker thread; while one runs, the overview's actions wait and
// its Cancel stops it. Each chosen row says what became of its player.
class COverviewTools : public QObject
{
    Q_OBJECT

public:
    // Players read or renamed at once: as many as the overview reads.
    static constexpr int PARALLEL = 8;

    // window: the parent of the dialogs; it outlives the tools.
    COverviewTools(CSetupManager &manager, COverviewController &overview, CStatusLine &status,
                   QWidget *window);
    ~COverviewTools() override;

    QPushButton *Button() const { return m_pButton; }
    QAction *ExportAction() const { return m_pExport; }
    QAction *SavePlanAction() const { return m_pSavePlan; }
    QAction *ApplyPlanAction() const { return m_pApplyPlan; }
    QAction *RenameAction() const { return m_pRename; }
    // Whether an export, a plan being saved or applied, or a rename runs.
    bool IsRunning() const { return m_bRunning; }

    void ExportInventory();
    void SavePlan();
    void ApplyPlan();
    void Rename();

signals:
    // Players took new names: the window shows its list again.
    void DeviceListChanged();
    // A plan was sent: players may have new names and addresses, or be
    // restarting, so the window searches again.
    void SearchRequested();

private:
    using Finish = std::function<void(bool cancelled)>;

    bool IsBusy() const;
    CChosenPlayers Chosen(bool configurableOnly) const;
    // Says refusal when no chosen player can be acted on.
    bool CheckChosen(const CChosenPlayers &chosen, const QString &refusal) const;
    void Run(const CChosenPlayers &chosen, const QString &doing, const QString &status,
             CWorkerJob::Work work, Finish finish);
    void OnFinished();
    void UpdateMenu();
    void ShowOutcome(const QString &text, bool failed) const;
    void ShowPlanOutcomes(const CApplyTableModel &table);
    // The names the overview shows for the plan's players, by their keys.
    QHash<QString, QString> KnownNames(const QList<CPlanEntry> &plan) const;

    CSetupManager &m_manager;
    COverviewController &m_overview;
    CStatusLine &m_status;
    QWidget *m_pWindow;
    QPushButton *m_pButton = nullptr;
    QAction *m_pExport = nullptr;
    QAction *m_pSavePlan = nullptr;
    QAction *m_pApplyPlan = nullptr;
    QAction *m_pRename = nullptr;
    Finish m_finish;
    bool m_bRunning = false;
    CWorkerJob m_job;
};
