/*
 * A dialog that asks for one network, written as address/prefix, for a search. The limits stated
 * in the explanation are taken from CSweepRange's constants. accept parses the text with
 * CSweepRange::Parse. On failure it shows the reason below the box, grows the dialog so the reason
 * fits, and stays open with the text selected. On success the range is kept in m_range and the
 * dialog closes. Editing the text hides a problem that is shown.
 */
#include "scanrangedlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mnemonics.h"
#include "signallabel.h"

namespace {

// About one sentence of the explanation a line.
constexpr int MIN_WIDTH_CHARS = 64;

} // namespace

CScanRangeDlg::CScanRangeDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Scan range"));
    // Wrapped text takes its height from the width: without a width of its
    // own the dialog would open too narrow for its sentences.
    setMinimumWidth(fontMetrics().averageCharWidth() * MIN_WIDTH_CHARS);

    auto *intro =
        new QLabel(tr("Players on another network answer only when that network is searched. "
                      "Give it as address/prefix, at most %1 addresses (/%2 or longer).")
                       .arg(CSweepRange::MAX_ADDRESSES)
                       .arg(CSweepRange::MIN_PREFIX),
                   this);
    intro->setWordWrap(true);
    m_pNetwork = new QLineEdit(this);
    // Shown only while the box is empty; Parse reads text(), so the example itself is never taken
    // as input.
    m_pNetwork->setPlaceholderText(QStringLiteral("192.168.1.0/24"));
    m_pNetwork->setAccessibleName(tr("Network"));
    auto *label = new QLabel(tr("&Network:"), this);
    label->setBuddy(m_pNetwork);
    // Hidden until a parse fails; Problem() reports nothing while it is hidden.
    m_pProblem = new CSignalLabel(CSignalLabel::ESignal::Problem, this);
    m_pProblem->setTextFormat(Qt::PlainText);
    m_pProblem->setWordWrap(true);
    m_pProblem->setAccessibleName(tr("Problem"));
    m_pProblem->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Search"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("Search"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CScanRangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The problem goes once the user changes what it was about.
    connect(m_pNetwork, &QLineEdit::textEdited, m_pProblem, &QLabel::hide);

    auto *form = new QFormLayout;
    form->addRow(label, m_pNetwork);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_pProblem);
    layout->addWidget(buttons);
    CMnemonics::Assign(this, {});
}

QString CScanRangeDlg::Problem() const
{
    return m_pProblem->isHidden() ? QString() : m_pProblem->text();
}

void CScanRangeDlg::accept()
{
    QString error;
    // Overwritten on every attempt, so a failed attempt leaves no range from an earlier one.
    m_range = CSweepRange::Parse(m_pNetwork->text(), &error);
    if (!m_range) {
        m_pProblem->setText(tr("Network: %1.").arg(error));
        m_pProblem->show();
        // Room for the whole explanation, however long.
        layout()->activate();
        resize(width(),
               heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
        m_pNetwork->setFocus();
        // Selecting the whole text lets the user type the network again straight over the wrong
        // one.
        m_pNetwork->selectAll();
        return;
    }
    QDialog::accept();
}
