/*
 * A dialog that turns one pattern into a new name for each player and shows the result before
 * anything is sent. Each edit of the pattern reruns UpdatePreview, which asks
 * CRenamePattern::Preview for one row per player, fills the four table columns and notes, and sets
 * the warning and problem labels. m_rows holds the rows of the last preview; it is empty when the
 * pattern was refused, and Rows hands it back. accept rebuilds the preview, keeps the dialog open
 * on a refused pattern or name, asks before names are shared, and only then closes.
 */
#include "renamedlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "mnemonics.h"
#include "messagebox.h"
#include "signallabel.h"

namespace {

// Room for the explanation and four columns of names.
constexpr int MIN_WIDTH_CHARS = 80;

// Shared set-up for the warning and problem labels. Plain text keeps player names from being read
// as markup. The label starts hidden and comes back the same, so creating and setting it up fit in
// one expression.
QLabel *MessageLabel(QLabel *label, const QString &name)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAccessibleName(name);
    label->hide();
    return label;
}

} // namespace

CRenameDlg::CRenameDlg(QList<CDeviceSummary> players, QWidget *parent)
    : QDialog(parent), m_players(std::move(players))
{
    setWindowTitle(tr("Rename players"));
    setMinimumWidth(fontMetrics().averageCharWidth() * MIN_WIDTH_CHARS);

    auto *intro =
        new QLabel(tr("One pattern names all %1 players. %2 counts from 1 in the order shown, "
                      "%3 is the current name, %4 the model and %5 the address.")
                       .arg(m_players.size())
                       .arg(QStringLiteral("{n}"), QStringLiteral("{name}"),
                            QStringLiteral("{model}"), QStringLiteral("{ip}")),
                   this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    m_pPattern = new QLineEdit(tr("Room {n}"), this);
    m_pPattern->setAccessibleName(tr("Pattern"));
    auto *label = new QLabel(tr("&Pattern:"), this);
    label->setBuddy(m_pPattern);

    m_pPreview = new QTableWidget(0, COLUMN_COUNT, this);
    m_pPreview->setAccessibleName(tr("New names"));
    m_pPreview->setHorizontalHeaderLabels(
        {tr("Player"), tr("Current name"), tr("New name"), tr("Note")});
    m_pPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPreview->setSelectionMode(QAbstractItemView::NoSelection);
    m_pPreview->verticalHeader()->hide();
    m_pPreview->horizontalHeader()->setStretchLastSection(true);
    m_pWarning = MessageLabel(new QLabel(this), tr("Warning"));
    m_pProblem =
        MessageLabel(new CSignalLabel(CSignalLabel::ESignal::Problem, this), tr("Problem"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Rename"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("Rename"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CRenameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pPattern, &QLineEdit::textChanged, this, &CRenameDlg::UpdatePreview);

    auto *form = new QFormLayout;
    form->addRow(label, m_pPattern);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_pPreview);
    layout->addWidget(m_pWarning);
    layout->addWidget(m_pProblem);
    layout->addWidget(buttons);
    // Fills the table for the default pattern, so the dialog never opens with an empty preview.
    UpdatePreview();
    CMnemonics::Assign(this, {});
}

QString CRenameDlg::Problem() const
{
    // Visibility, not text, decides: UpdatePreview hides the label without clearing its old text.
    return m_pProblem->isHidden() ? QString() : m_pProblem->text();
}

QString CRenameDlg::Warning() const
{
    return m_pWarning->isHidden() ? QString() : m_pWarning->text();
}

void CRenameDlg::UpdatePreview()
{
    m_pProblem->hide();
    QString error;
    const std::optional<QList<CRenamePattern::CRow>> rows =
        CRenamePattern::Preview(m_pPattern->text(), m_players, &error);
    // A refused pattern empties m_rows, so neither Rows nor the duplicate check sees names from an
    // earlier pattern.
    m_rows = rows.value_or(QList<CRenamePattern::CRow>());
    m_pPreview->setRowCount(int(m_players.size()));
    for (int i = 0; i < m_players.size(); ++i) {
        // Rows are looked up by player position, so this relies on Preview giving one row per
        // player in the same order. After a refused pattern, the New name and Note cells stay
        // empty.
        const CRenamePattern::CRow *row = rows ? &m_rows.at(i) : nullptr;
        QString note;
        // A row's own problem takes the note before its duplicate flag, so a row with both shows
        // only why it cannot be sent.
        if (row && !row->m_strProblem.isEmpty())
            note = tr("cannot be sent: it %1").arg(row->m_strProblem);
        else if (row && row->m_bDuplicate)
            note = tr("another player gets this name too");
        const QStringList cells = {m_players.at(i).ip, m_players.at(i).name,
                                   row ? row->m_strNew : QString(), note};
        for (int column = 0; column < COLUMN_COUNT; ++column)
            m_pPreview->setItem(i, column, new QTableWidgetItem(cells.at(column)));
    }
    if (!rows)
        ShowProblem(error);
    const bool twice = CRenamePattern::HasDuplicates(m_rows);
    m_pWarning->setText(twice ? tr("Some players would get the same name.") : QString());
    m_pWarning->setVisible(twice);
}

void CRenameDlg::ShowProblem(const QString &text)
{
    m_pProblem->setText(text);
    m_pProblem->show();
}

void CRenameDlg::accept()
{
    // Rebuilt so the checks below read the rows and problem of the pattern as it stands now.
    UpdatePreview();
    if (!Problem().isEmpty()) {
        m_pPattern->setFocus();
        return;
    }
    // A pattern that parses can still give some player a name that cannot be sent. The first such
    // row is named in the problem label, which is shown outside the table.
    if (const CRenamePattern::CRow *refused = CRenamePattern::FirstRefused(m_rows)) {
        ShowProblem(tr("The new name for %1 %2.").arg(refused->m_strPlayer, refused->m_strProblem));
        m_pPattern->setFocus();
        return;
    }
    if (CRenamePattern::HasDuplicates(m_rows)) {
        // Counts every row flagged as a duplicate against all rows, e.g. 2 flagged of 5 gives "2
        // of the 5 players".
        const auto twice =
            std::count_if(m_rows.cbegin(), m_rows.cend(),
                          [](const CRenamePattern::CRow &r) { return r.m_bDuplicate; });
        const QString question = tr("%1 of the %2 players would share a name with another player. "
                                    "Rename them anyway?")
                                     .arg(twice)
                                     .arg(m_rows.size());
        // No is the default, so Enter does not confirm. Any answer but Yes leaves the dialog open
        // with its rows.
        if (CMessageBox::Show(question, CMessageBox::EButtons::YesNoDefaultNo) != QMessageBox::Yes)
            return;
    }
    QDialog::accept();
}
