#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QWidget;

// Underlined letters for a window's buttons and for the labels of its boxes:
// Alt and the letter reach the control. Only an & goes into a text, so its
// words stay as they are; a text with a letter of its own keeps it, and no
// letter is given twice within one scope.
class CMnemonics
{
public:
    // The letter marked in text, in lower case, or a null character.
    static QChar Of(const QString &text);
    // text without its marker.
    static QString Strip(const QString &text);

    // The letters the controls under root already have.
    static QSet<QChar> Used(QWidget *root);
    // Gives letters to the controls under root that have none, except those
    // under one of the excluded widgets. taken holds letters already in use
    // beside root and receives those given here; returns the letters used
    // under root.
    static QSet<QChar> Assign(QWidget *root, QSet<QChar> taken,
                              const QList<QWidget *> &excluded = {});

private:
    static QList<QWidget *> Candidates(QWidget *root, const QList<QWidget *> &excluded);
    static QString TextOf(const QWidget *widget);
    static void SetText(QWidget *widget, const QString &text);
    static QString Marked(const QString &text, const QSet<QChar> &taken);
};
