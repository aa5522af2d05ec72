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
      m_pApply(new QPushButton(QStringLiteral("&Apply"), this)),
      m_pRetry(new QPushButton(QStringLiteral("&Retry failed"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_pClose(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Apply plan"));
    setMinimumWidth(fontMetrics().averageCharWidth() * MIN_WIDTH_CHARS);

    auto *file = new QLabel(
        QStringLiteral("Plan: %1 (%2 players)").arg(path).arg(m_pModel->Plan().size()), this);
    file->setTextFormat(Qt::PlainText);
    file->setAccessibleName(QStringLiteral("Plan file"));
    m_pTable->setModel(m_pModel);
    m_pTable->setAccessibleName(QStringLiteral("Changes"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    m_pStatus->setAccessibleName(QStringLiteral("Status"));

    m_pApply->setAccessibleName(QStringLiteral("Apply"));
    m_pRetry->setAccessibleName(QStringLiteral("Retry failed"));
    m_pCancel->setAccessibleName(QStringLiteral("Cancel"));
    m_pClose->setAccessibleName(QStringLiteral("Close"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pApply, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pRetry, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(m_pClose, QDialogButtonBox::RejectRole);
    // Enter must never send a plan by itself.
    for (QPushButton *button : {m_pApply, m_pRetry, m_pCancel, m_pClose})
        button->setAutoDefault(false);
    connect(m_pApply, &QPushButton::clicked, this, [this] { Run(AllEntries(), false); });
    connect(m_pRetry, &QPushButton::clicked, this, [this] { Run(m_pModel->NotOk(), false); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        m_bCancelled = true;
        m_pStatus->setText(QStringLiteral("Cancelling…"));
        m_pCancel->setEnabled(false);
        m_runner.Cancel();
    });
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
    const int tableWidth = m_pTable->horizontalHeader()->length() + 2 * m_pTable->frameWidth() +
                           m_pTable->verticalScrollBar()->sizeHint().width();
    const QScreen *where = screen();
    const int most = where ? where->availableGeometry().width() * 9 / 10 : tableWidth;
    const int wanted = qMin(tableWidth + margins.left() + margins.right(), most);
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
    if (m_bRunning || entries.isEmpty())
        return;
    m_bRunning = true;
    m_bCancelled = false;
    QList<CPlanEntry> plan;
    for (const int entry : entries)
        plan.append(m_pModel->Plan().at(entry));
    const QString doing = dryRun ? QStringLiteral("reading…") : QStringLiteral("applying…");
    m_pModel->MarkRunning(entries, doing);
    m_pStatus->setText(
        dryRun ? QStringLiteral("Reading the players…")
               : QStringLiteral("Applying the plan to %1 players…").arg(entries.size()));
    UpdateButtons();
    // The runner may answer after the dialog has gone.
    const QPointer<CPlanApplyDlg> self(this);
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
    m_bApplied = m_bApplied || !dryRun;
    const QString summary = m_pModel->Summary();
    QString text;
    if (cancelled)
        text = QStringLiteral("Cancelled: %1.").arg(summary);
    else if (dryRun)
        text = m_pModel->HasChanges()
                   ? QStringLiteral("Dry run: %1. Nothing has been sent yet.").arg(summary)
                   : QStringLiteral("Dry run: %1. There is nothing to apply.").arg(summary);
    else
        text = QStringLiteral("Applied to %1 players: %2.").arg(entries.size()).arg(summary);
    m_pStatus->setText(text);
    UpdateButtons();
    FitColumns();
    emit RunFinished(text);
    if (m_bCloseWhenStopped)
        QDialog::reject();
}

void CPlanApplyDlg::UpdateButtons()
{
    const bool idle = !m_bRunning;
    m_pApply->setEnabled(idle && !m_bApplied && m_pModel->HasChanges());
    m_pRetry->setEnabled(idle && m_bApplied && !m_pModel->NotOk().isEmpty());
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
    if (!m_bCancelled)
        m_pCancel->click();
}
