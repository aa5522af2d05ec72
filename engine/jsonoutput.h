#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

// JSON as this tool writes it for scripts and files, from the command line
// and the desktop alike: an indented document in UTF-8 in which every
// character a terminal or a viewer could act on is escaped, player text
// included, so the file reads the same wherever it is shown.
class CJsonOutput
{
public:
    static QByteArray Document(const QJsonArray &array);
    // A serialised JSON document with the characters CNameText::IsHidden
    // names written as JSON escapes (\u00HH, \uHHHH): JSON's writer escapes
    // only those below U+0020 and leaves DEL, C1 and the bidirectional
    // controls raw. They only ever stand inside strings, where an escape
    // means the same.
    static QString Escaped(const QString &json);
};
