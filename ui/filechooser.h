#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

// The file choosers: to open (every file is offered) and to save. The
// choice comes back as the folder and the file's name. Tests install an
// interceptor that chooses in place of a person, for either.
class CFileChooser
{
public:
    struct SChoice
    {
        QString m_strFolder;
        QString m_strFileName;

        QString Path() const;
    };

    // Answers in place of the chooser; nothing means the user cancelled.
    using Interceptor = std::function<std::optional<SChoice>()>;

    // Nothing when the user cancelled.
    static std::optional<SChoice> Choose(QWidget *parent);
    // A file to write, under one of filters ("CSV files (*.csv)"), the
    // first chosen; a name typed without a suffix gets the chosen filter's
    // (an interceptor's, the first filter's). Replacing a file is confirmed
    // first. Nothing when the user cancelled.
    static std::optional<SChoice> ChooseToSave(QWidget *parent, const QString &caption,
                                               const QStringList &filters,
                                               const QString &suggestedName);
    // An empty interceptor brings the real chooser back.
    static void SetInterceptor(Interceptor interceptor);

private:
    static Interceptor &CurrentInterceptor();
};
