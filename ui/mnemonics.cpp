/*
 * Gives Alt-key letters to buttons, and to visible labels that have a buddy, under a root widget.
 * Assign first gathers the letters the candidates already carry and adds them to taken. It then
 * walks the candidates in findChildren order and marks each unmarked text with the first free
 * word-initial letter, or else any free letter. Of reads a marker in lower case, and every set
 * here holds that form.
 */
#include "mnemonics.h"

#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

QChar CMnemonics::Of(const QString &text)
{
    // The loop stops one short of the end, so a trailing & marks nothing; in "Save && E&xit" the
    // pair is skipped and x is returned.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

QString CMnemonics::Strip(const QString &text)
{
    // Each & is replaced by the character after it, so "&&" becomes one "&", and a lone trailing &
    // stays.
    static const QRegularExpression marker(QStringLiteral("&(.)"));
    return QString(text).replace(marker, QStringLiteral("\\1"));
}

QString CMnemonics::TextOf(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    return {};
}

void CMnemonics::SetText(QWidget *widget, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
}

// Buttons and the labels that stand for a box; a label no one sees (one that
// only names a box to a screen reader) has no key to show.
QList<QWidget *> CMnemonics::Candidates(QWidget *root, const QList<QWidget *> &excluded)
{
    QList<QWidget *> candidates;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<const QLabel *>(widget);
        // A label counts only when it has a buddy and was not itself hidden; isHidden ignores
        // hidden ancestors.
        if (!qobject_cast<QAbstractButton *>(widget) &&
            !(label && label->buddy() && !label->isHidden()))
            continue;
        if (std::any_of(excluded.cbegin(), excluded.cend(), [widget](const QWidget *under) {
                return under == widget || under->isAncestorOf(widget);
            }))
            continue;
        if (!TextOf(widget).trimmed().isEmpty())
            candidates.append(widget);
    }
    return candidates;
}

// The first letter of a word if one is free, else any free letter; the text
// as it was when every letter of it is taken.
QString CMnemonics::Marked(const QString &text, const QSet<QChar> &taken)
{
    auto free = [&taken](QChar c) { return c.isLetterOrNumber() && !taken.contains(c.toLower()); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A word starts at index 0 or after any character that is not a letter or digit; for "Scan
        // range" with s taken, the result is "Scan &range".
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && free(text[i]))
            return QString(text).insert(i, u'&');
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (free(text[i]))
            return QString(text).insert(i, u'&');
    }
    return text;
}

QSet<QChar> CMnemonics::Used(QWidget *root)
{
    QSet<QChar> used;
    for (const QWidget *widget : Candidates(root, {})) {
        if (const QChar key = Of(TextOf(widget)); !key.isNull())
            used.insert(key);
    }
    return used;
}

QSet<QChar> CMnemonics::Assign(QWidget *root, QSet<QChar> taken, const QList<QWidget *> &excluded)
{
    const QList<QWidget *> candidates = Candidates(root, excluded);
    QSet<QChar> used;
    for (const QWidget *widget : candidates) {
        if (const QChar key = Of(TextOf(widget)); !key.isNull())
            used.insert(key);
    }
    taken.unite(used);
    for (QWidget *widget : candidates) {
        const QString text = TextOf(widget);
        // Texts with a marker, or with any & at all, such as an escaped &&, are left as written.
        if (!Of(text).isNull() || text.contains(u'&'))
            continue;
        const QString marked = Marked(text, taken);
        // When no letter is free, Marked returns the text unchanged, Of finds nothing, and the
        // widget keeps its text.
        if (const QChar key = Of(marked); !key.isNull()) {
            taken.insert(key);
            used.insert(key);
            SetText(widget, marked);
        }
    }
    return used;
}
