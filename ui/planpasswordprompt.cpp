#include "planpasswordprompt.h"

#include <memory>

#include <QDialogButtonBox>
#include <QHash>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "mnemonics.h"

namespace {

// Room for the explanation and a long variable name on one line or two.
constexpr int MIN_WIDTH_CHARS = 60;

} // namespace

CPlanPasswordPrompt::CPlanPasswordPrompt(const QString &variable, QWidget *parent)
    : QDialog(parent), m_pText(new QLabel(this)), m_pPassword(new QLineEdit(this))
{
    setWindowTitle(tr("Network password"));
    setMinimumWidth(fontMetrics().averageCharWidth() * MIN_WIDTH_CHARS);
    // The variable's name comes from the file: shown as written, never as markup.
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setText(tr("The plan takes a network's password from the "
                        "environment variable %1, which is not set. Type the "
                        "password: it is used for this plan only and kept "
                        "nowhere.")
                         .arg(variable));
    m_pText->setWordWrap(true);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setAccessibleName(tr("Password"));
    auto *label = new QLabel(tr("&Password:"), this);
    label->setBuddy(m_pPassword);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(label, m_pPassword);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addLayout(form);
    layout->addWidget(buttons);
    CMnemonics::Assign(this, {});
}

// A window's layout does not ask a wrapping text for the height its width
// needs, so on a narrow screen or with a longer translation the last lines
// would be cut: the text's minimum follows the width it was given.
void CPlanPasswordPrompt::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int needed = m_pText->heightForWidth(m_pText->width());
    if (needed > 0 && needed != m_pText->minimumHeight())
        m_pText->setMinimumHeight(needed);
}

std::optional<QString> CPlanPasswordPrompt::Ask(const QString &variable, QWidget *parent)
{
    CPlanPasswordPrompt prompt(variable, parent);
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.PasswordEdit()->text();
}

CPlan::Environment CPlanPasswordPrompt::Environment(QWidget *parent)
{
    auto asked = std::make_shared<QHash<QString, std::optional<QString>>>();
    return [parent, asked](const QString &name) -> std::optional<QString> {
        if (name.isEmpty())
            return std::nullopt;
        if (qEnvironmentVariableIsSet(qPrintable(name)))
            return qEnvironmentVariable(qPrintable(name));
        if (!asked->contains(name))
            asked->insert(name, Ask(name, parent));
        return asked->value(name);
    };
}
