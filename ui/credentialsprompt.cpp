/*
 * Asks for a user name and then a password in two input dialogs, or hands the question to an
 * installed interceptor instead; the interceptor lives in one function-local static shared by
 * every call.
 */
#include "credentialsprompt.h"

#include <QInputDialog>
#include <QLineEdit>

#include "messagebox.h"

std::optional<CCredentialsPrompt::SCredentials>
CCredentialsPrompt::Ask(QWidget *parent, const QUrl &url, const QString &realm)
{
    // An installed interceptor answers alone, and no dialog opens.
    if (const Interceptor &interceptor = CurrentInterceptor())
        return interceptor(url, realm);
    const QString where =
        tr("%1 (%2) asks you to sign in.").arg(url.host(), realm.isEmpty() ? url.host() : realm);
    bool ok = false;
    SCredentials credentials;
    credentials.m_strUser = QInputDialog::getText(
        parent, CMessageBox::Caption(), where + tr("\nUser name:"), QLineEdit::Normal, {}, &ok);
    // Cancelling the name prompt means the password is never asked for.
    if (!ok)
        return std::nullopt;
    credentials.m_strPassword = QInputDialog::getText(
        parent, CMessageBox::Caption(), where + tr("\nPassword:"), QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return credentials;
}

void CCredentialsPrompt::SetInterceptor(Interceptor interceptor)
{
    CurrentInterceptor() = std::move(interceptor);
}

CCredentialsPrompt::Interceptor &CCredentialsPrompt::CurrentInterceptor()
{
    static Interceptor interceptor;
    return interceptor;
}
