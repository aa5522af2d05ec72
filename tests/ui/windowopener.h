#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class CMainWindowFixture;
class QWidget;

// Opens each window of the tool by a name, in front of a running main window
// with its players found, and hands it, shown, to a check: the main window
// (with its overview), the device page, every dialog and a message box.
class CWindowOpener
{
public:
    static QStringList Names();
    // Opens name over fixture's window, shows it and calls check with it;
    // a modal message box is checked while it runs.
    static void OpenAndCheck(CMainWindowFixture &fixture, const QString &name,
                             const std::function<void(QWidget *)> &check);
};
