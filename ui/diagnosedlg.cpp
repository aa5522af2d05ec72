/*
 * A dialog that runs CDoctor's checks on a worker QThread the first time it is shown and again on
 * Run again, listing one row per finding. A run goes from RunChecks to the worker, which fills
 * m_workerFindings, and then to OnChecksDone on the dialog's thread, which moves them into
 * m_findings, rebuilds the rows through ShowFindings and emits ChecksDone. m_pWorker is set only
 * while a run is on, so it also keeps a second run from starting. The destructor waits for a
 * running worker.
 */
#include "diagnosedlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include "doctor.h"
#include "signallabel.h"

namespace {

// Room for the usual seven or eight findings without scrolling.
constexpr int MIN_WIDTH = 560;
constexpr int MIN_HEIGHT = 420;

} // namespace

CDiagnoseDlg::CDiagnoseDlg(CFirewallCheck::Runner runner, QWidget *parent)
    : QDialog(parent), m_runner(std::move(runner))
{
    setWindowTitle(tr("Diagnose"));
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);

    m_pBusy = new QProgressBar(this);
    // A range of 0 to 0 makes the bar move without a figure, since how long the checks take is not
    // known.
    m_pBusy->setRange(0, 0);
    m_pBusy->setTextVisible(false);
    m_pBusy->setAccessibleName(tr("Checking"));
    m_pSummary = new QLabel(this);
    m_pSummary->setTextFormat(Qt::PlainText);
    m_pSummary->setWordWrap(true);
    m_pSummary->setAccessibleName(tr("Summary"));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(tr("Checks"));
    m_pRows = new QWidget;
    m_pRowLayout = new QVBoxLayout(m_pRows);
    // The stretch stays the last item, so rows inserted before it gather at the top, and
    // ShowFindings keeps it as the one item left.
    m_pRowLayout->addStretch(1);
    scroll->setWidget(m_pRows);

    auto *buttons = new QDialogButtonBox(this);
    m_pRunAgain = buttons->addButton(tr("&Run again"), QDialogButtonBox::ActionRole);
    m_pRunAgain->setAccessibleName(tr("Run again"));
    m_pClose = buttons->addButton(QDialogButtonBox::Close);
    m_pClose->setText(tr("&Close"));
    m_pClose->setAccessibleName(tr("Close"));
    connect(m_pRunAgain, &QPushButton::clicked, this, &CDiagnoseDlg::RunChecks);
    // Close has the rejected role, so pressing it ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pBusy);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
}

CDiagnoseDlg::~CDiagnoseDlg()
{
    // The checks cannot be cut short; each of their waits has its own
    // time-out, so this ends within seconds.
    if (m_pWorker) {
        // A QThread destroyed while still running aborts the program, and the worker writes into
        // this dialog's members, so it must end first.
        m_pWorker->wait();
        delete m_pWorker;
    }
}

void CDiagnoseDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show starts the checks; later shows keep the findings already listed.
    if (!m_bStarted)
        RunChecks();
}

void CDiagnoseDlg::RunChecks()
{
    // A second press while a run is on does nothing.
    if (m_pWorker)
        return;
    m_bStarted = true;
    m_pSummary->setText(tr("Checking adapters, ports, firewall and a test "
                           "announcement\u2026"));
    m_pBusy->show();
    m_pRunAgain->setEnabled(false);
    // The worker gets its own copy of the runner.
    const CFirewallCheck::Runner runner = m_runner;
    // The worker writes the findings; the dialog reads them only once it has
    // finished.
    m_pWorker = QThread::create([this, runner] { m_workerFindings = CDoctor(runner).Run(); });
    // finished is emitted from the worker's thread; with the dialog as receiver, OnChecksDone runs
    // queued on the dialog's thread.
    connect(m_pWorker, &QThread::finished, this, &CDiagnoseDlg::OnChecksDone);
    m_pWorker->start();
}

void CDiagnoseDlg::OnChecksDone()
{
    // Nothing to collect when no worker is recorded.
    if (!m_pWorker)
        return;
    // finished can arrive before the thread has fully stopped; wait lets it end before the delete.
    m_pWorker->wait();
    delete m_pWorker;
    m_pWorker = nullptr;
    // Only now, with the thread ended, are the worker's findings read.
    m_findings = std::move(m_workerFindings);
    m_workerFindings.clear();
    m_pBusy->hide();
    m_pRunAgain->setEnabled(true);
    ShowFindings();
    emit ChecksDone();
}

void CDiagnoseDlg::ShowFindings()
{
    // Removes every row but the trailing stretch, deleting each row's widget with its layout item.
    while (m_pRowLayout->count() > 1) {
        QLayoutItem *item = m_pRowLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    qsizetype problems = 0;
    for (int index = 0; index < m_findings.size(); ++index) {
        if (!m_findings[index].m_bOk)
            ++problems;
        // Inserting at index keeps the rows in findings order and above the stretch.
        m_pRowLayout->insertWidget(index, FindingRow(m_findings[index], index));
    }
    // Two failed findings give "2 problems found; each fix is shown with its problem."
    m_pSummary->setText(problems == 0   ? tr("All checks passed: nothing on this computer "
                                               "keeps players from answering. Players on "
                                               "another network answer to Scan range.")
                        : problems == 1 ? tr("1 problem found; its fix is shown with it.")
                                        : tr("%1 problems found; each fix is shown with "
                                             "its problem.")
                                              .arg(problems));
}

// A process may give itself any name and an adapter any description: every
// text is shown as plain text.
QWidget *CDiagnoseDlg::FindingRow(const CDoctorFinding &finding, int index)
{
    auto *row = new QFrame;
    row->setFrameShape(QFrame::StyledPanel);
    // The index goes into the name, giving finding0, finding1 and so on, so each row can be found
    // by name.
    row->setObjectName(QStringLiteral("finding%1").arg(index));
    auto *grid = new QGridLayout(row);

    // A word as well as a colour, for those who cannot tell the colours apart.
    auto *mark = new CSignalLabel(finding.m_bOk ? CSignalLabel::ESignal::Ok
                                                : CSignalLabel::ESignal::Problem);
    mark->setText(finding.m_bOk ? tr("\u2714 ok") : tr("\u2716 problem"));
    mark->setObjectName(QStringLiteral("mark"));
    auto *check = new QLabel(finding.m_strCheck);
    check->setObjectName(QStringLiteral("check"));
    check->setTextFormat(Qt::PlainText);
    QFont bold = check->font();
    bold.setBold(true);
    check->setFont(bold);
    mark->setFont(bold);
    auto *detail = new QLabel(finding.m_strDetail);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const QString state = finding.m_bOk ? tr("ok") : tr("problem");
    // The state word goes into both accessible names, so a listener hears it without the colour or
    // the mark.
    row->setAccessibleName(QStringLiteral("%1: %2").arg(finding.m_strCheck, state));
    detail->setAccessibleName(QStringLiteral("%1: %2").arg(finding.m_strCheck, state));

    grid->addWidget(mark, 0, 0);
    grid->addWidget(check, 0, 1);
    grid->addWidget(detail, 1, 1);
    grid->setColumnStretch(1, 1);
    // A fix row is added, as a third grid row, only when the finding names a fix.
    if (!finding.m_strFix.isEmpty()) {
        auto *label = new QLabel(tr("Fix:"));
        // Read-only and focusable: the user selects and copies the command;
        // the tool never runs it.
        auto *fix = new QLineEdit(finding.m_strFix);
        fix->setObjectName(QStringLiteral("fix"));
        fix->setReadOnly(true);
        // With the cursor at 0, a command longer than the box shows its start.
        fix->setCursorPosition(0);
        fix->setAccessibleName(tr("Fix for %1").arg(finding.m_strCheck));
        label->setBuddy(fix);
        grid->addWidget(label, 2, 0);
        grid->addWidget(fix, 2, 1);
    }
    return row;
}
