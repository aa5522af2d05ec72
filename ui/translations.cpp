#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QList<QPointer<QTranslator>> CTranslations::s_installed;

bool CTranslations::Install(const QLocale &locale)
{
    Remove();
    // Qt's own texts follow only when the tool speaks the language too: a
    // window half in one language and half in another helps no one.
    if (!Add(locale, QStringLiteral("kestavon"), QStringLiteral(":/i18n")))
        return false;
    Add(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

void CTranslations::Remove()
{
    for (const QPointer<QTranslator> &translator : std::as_const(s_installed)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    s_installed.clear();
}

bool CTranslations::Add(const QLocale &locale, const QString &name, const QString &folder)
{
    // Owned by the application, so it goes with it; the list only finds it
    // again for Remove.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Looks through the locale's languages in the user's order of
    // preference, each with and without its country.
    if (!translator->load(locale, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    s_installed.append(translator);
    return true;
}
