#pragma once

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

// The catalogues that put the window's texts, and Qt's own (the buttons of
// its message boxes, its file chooser), into the user's language. English
// needs none: it is the language of the sources.
class CTranslations
{
public:
    // Installs the catalogues for locale's languages into the application,
    // in place of any installed before. Returns whether the tool speaks one
    // of them; when it does not, it stays English, Qt's texts too.
    static bool Install(const QLocale &locale = QLocale::system());
    // Back to the English of the sources.
    static void Remove();

private:
    static bool Add(const QLocale &locale, const QString &name, const QString &folder);

    static QList<QPointer<QTranslator>> s_installed;
};
