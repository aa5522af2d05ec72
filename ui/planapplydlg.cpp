/*
 * Shows a plan's entries in a CApplyTableModel and runs them through a CPlanRunner, one run at a
 * time. Start reads every player in a dry run; Apply then sends every entry, and Retry failed
 * resends those not ok. Run marks the entries and starts the runner with a callback that writes
 * outcomes to the model and calls OnDone. OnDone sets the status text, buttons and column widths,
 * emits RunFinished, and closes the dialog if it was asked to close during the run. Once anything
 * has been sent, Apply stays off and only Retry can send again.
 */
#include "planapplydlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "applytablemodel.h"
#include "mnemonics.h"
#include "planrunner.h"

namespace {

// Room for seven columns of addresses and short texts.
constexpr int MIN_WIDTH_CHARS = 110;

} // namespace

CPlanApplyDlg::CPlanApplyDlg(const QString &path, QList<CPlanEntry> plan, CPlanRunner &runner,
                             QWidget *parent)
    : QDialog(parent), m_runner(runner), m_pModel(new CApplyTableModel(std::move(plan), this)),
      m_pTable(new QTableView(this)), m_pStatus(new QLabel(this)),
      m_pApply(new QPushButton(tr("&Apply"), this)),
      m_pRetry(new QPushButton(tr("&Retry failed"), this)),
      m_pCancel(new QPushButton(tr("Cancel"), this)), m_pClose(new QPushButton(tr("Close"), this))
{
    setWindowTitle(tr("Apply plan"));
    // 110 average character widths, from the dialog's own font.
    setMinimumWidth(fontMetrics().averageCharWidth() * MIN_WIDTH_CHARS);

    auto *file =
        new QLabel(tr("Plan: %1 (%2 players)").arg(path).arg(m_pModel->Plan().size()), this);
    file->setTextFormat(Qt::PlainText);
    file->setAccessibleName(tr("Plan file"));
    m_pTable->setModel(m_pModel);
    m_pTable->setAccessibleName(tr("Changes"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    m_pStatus->setAccessibleName(tr("Status"));

    m_pApply->setAccessibleName(tr("Apply"));
    m_pRetry->setAccessibleName(tr("Retry failed"));
    m_pCancel->setAccessibleName(tr("Cancel"));
    m_pClose->setAccessibleName(tr("Close"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pApply, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pRetry, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(m_pClose, QDialogButtonBox::RejectRole);
    // Enter must never send a plan by itself.
    for (QPushButton *button : {m_pApply, m_pRetry, m_pCancel, m_pClose})
        button->setAutoDefault(false);
    // false: a real run over every entry.
    connect(m_pApply, &QPushButton::clicked, this, [this] { Run(AllEntries(), false); });
    connect(m_pRetry, &QPushButton::clicked, this, [this] { Run(m_pModel->NotOk(), false); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        // Read by the runner's callback when the run answers, so OnDone words the run as
        // cancelled.
        m_bCancelled = true;
        m_pStatus->setText(tr("Cancelling…"));
        m_pCancel->setEnabled(false);
        m_runner.Cancel();
    });
    // Goes through reject, like Escape and the title bar, so a running run is stopped first.
    connect(m_pClose, &QPushButton::clicked, this, &CPlanApplyDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(m_pTable);
    layout->addWidget(m_pStatus);
    layout->addWidget(buttons);
    UpdateButtons();
    CMnemonics::Assign(this, {});
}

void CPlanApplyDlg::FitColumns()
{
    m_pTable->resizeColumnsToContents();
    const QMargins margins = layout()->contentsMargins();
    // Header length, both frame edges and a vertical scroll bar. For example, 900 + 2×1 + 15 =
    // 917, plus margins of 11 and 11 gives 939; a 1920-wide screen caps that at 1728.
    const int tableWidth = m_pTable->horizontalHeader()->length() + 2 * m_pTable->frameWidth() +
                           m_pTable->verticalScrollBar()->sizeHint().width();
    const QScreen *where = screen();
    // With no screen the cap is the table's own width.
    const int most = where ? where->availableGeometry().width() * 9 / 10 : tableWidth;
    const int wanted = qMin(tableWidth + margins.left() + margins.right(), most);
    // Only ever widens the dialog; it never shrinks it.
    if (wanted > width())
        resize(wanted, height());
}

void CPlanApplyDlg::Start()
{
    Run(AllEntries(), true);
}

QString CPlanApplyDlg::StatusText() const
{
    return m_pStatus->text();
}

QList<int> CPlanApplyDlg::AllEntries() const
{
    QList<int> entries;
    for (int i = 0; i < m_pModel->Plan().size(); ++i)
        entries.append(i);
    return entries;
}

void CPlanApplyDlg::Run(const QList<int> &entries, bool dryRun)
{
    // Ignores a click during a run, and a Retry with nothing left to retry.
    if (m_bRunning || entries.isEmpty())
        return;
    m_bRunning = true;
    // Each run starts uncancelled; the flag is read when this run's outcomes arrive.
    m_bCancelled = false;
    QList<CPlanEntry> plan;
    // entries index into the full plan; the runner gets only those entries, and the callback maps
    // the outcomes back through the same list.
    for (const int entry : entries)
        plan.append(m_pModel->Plan().at(entry));
    const QString doing = dryRun ? tr("reading…") : tr("applying…");
    m_pModel->MarkRunning(entries, doing);
    m_pStatus->setText(dryRun ? tr("Reading the players…")
                              : tr("Applying the plan to %1 players…").arg(entries.size()));
    UpdateButtons();
    // The runner may answer after the dialog has gone.
    const QPointer<CPlanApplyDlg> self(this);
    // entries is captured by value, so outcomes land on the rows this run marked.
    m_runner.Start(plan, dryRun, [self, entries, dryRun](const QList<CApplyOutcome> &outcomes) {
        if (!self)
            return;
        self->m_pModel->SetOutcomes(entries, outcomes);
        self->OnDone(entries, dryRun, self->m_bCancelled);
    });
}

void CPlanApplyDlg::OnDone(const QList<int> &entries, bool dryRun, bool cancelled)
{
    m_bRunning = false;
    // Once set by a real run, even a cancelled one, it stays set.
    m_bApplied = m_bApplied || !dryRun;
    const QString summary = m_pModel->Summary();
    QString text;
    if (cancelled)
        text = tr("Cancelled: %1.").arg(summary);
    else if (dryRun)
        text = m_pModel->HasChanges() ? tr("Dry run: %1. Nothing has been sent yet.").arg(summary)
                                      : tr("Dry run: %1. There is nothing to apply.").arg(summary);
    else
        text = tr("Applied to %1 players: %2.").arg(entries.size()).arg(summary);
    m_pStatus->setText(text);
    UpdateButtons();
    FitColumns();
    emit RunFinished(text);
    // Set by reject when the dialog was closed during the run.
    if (m_bCloseWhenStopped)
        QDialog::reject();
}

void CPlanApplyDlg::UpdateButtons()
{
    const bool idle = !m_bRunning;
    // Apply is offered only before anything has been sent and while the dry run found changes.
    m_pApply->setEnabled(idle && !m_bApplied && m_pModel->HasChanges());
    m_pRetry->setEnabled(idle && m_bApplied && !m_pModel->NotOk().isEmpty());
    // Cancel shows only during a run and Close only between runs.
    m_pCancel->setVisible(m_bRunning);
    m_pCancel->setEnabled(m_bRunning && !m_bCancelled);
    m_pClose->setVisible(idle);
}

void CPlanApplyDlg::reject()
{
    if (!m_bRunning) {
        QDialog::reject();
        return;
    }
    // Closed with Escape or the title bar while a run goes on: stop it first.
    m_bCloseWhenStopped = true;
    // When already cancelled, it only waits: OnDone closes the dialog once the runner answers.
    if (!m_bCancelled)
        m_pCancel->click();
}
