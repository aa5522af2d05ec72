// CPlanPasswordPrompt: asks for a network's password that a plan names but the environment lacks.
#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "plan.h"

class QLabel;
class QLineEdit;

// A plan never holds a password: it names the environment variable to take
// it from. A desktop started from a menu has none of them set, so the
// password is asked for here instead, without echo, and kept only for the
// plan being opened.
class CPlanPasswordPrompt : public QDialog
{
    Q_OBJECT

public:
    CPlanPasswordPrompt(const QString &variable, QWidget *parent = nullptr);

    QLineEdit *PasswordEdit() const { return m_pPassword; }

    // Nothing when the user cancelled.
    static std::optional<QString> Ask(const QString &variable, QWidget *parent);
    // For one plan being opened: a variable's value when it is set, else
    // what the user types, asked once a variable.
    static CPlan::Environment Environment(QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_pText;
    QLineEdit *m_pPassword;
};
