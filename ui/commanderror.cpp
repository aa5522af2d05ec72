#include "commanderror.h"

#include <QStringList>

#include "messagebox.h"
#include "setupmanager.h"

QString CCommandError::Text(const CSetupManager *manager, const QString &fallback)
{
    QString text = manager ? manager->GetCommandErrorText() : QString();
    if (text.isEmpty())
        text = fallback;
    // A cause such as "connection failed" does not say which player was
    // meant; the player list may name several.
    const QString unreached = manager ? manager->GetUnreachedText() : QString();
    return unreached.isEmpty() ? text : unreached + QLatin1Char('\n') + text;
}

void CCommandError::Show(const CSetupManager *manager, const QString &fallback)
{
    CMessageBox::Show(Text(manager, fallback));
}

// "errcode =0" tells a person nothing; the sentence before it says what it
// meant for what they did, and the player's own words stay for whoever must
// look further.
QString CCommandError::Explained(const CSetupManager *manager, const QString &plain,
                                 const QString &refused)
{
    if (!manager)
        return plain;
    QString first = manager->GetUnreachedText();
    if (first.isEmpty())
        first = !refused.isEmpty() && manager->WasRefused() ? refused : plain;
    QStringList lines{first};
    lines.append(manager->GetCommandErrors());
    return lines.join(QLatin1Char('\n'));
}

void CCommandError::ShowExplained(const CSetupManager *manager, const QString &plain,
                                  const QString &refused)
{
    CMessageBox::Show(Explained(manager, plain, refused));
}
