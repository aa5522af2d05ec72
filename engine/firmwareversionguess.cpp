#include "firmwareversionguess.h"

#include <QFileInfo>
#include <QRegularExpression>

QString CFirmwareVersionGuess::FromFileName(const QString &path)
{
    // Digits glued to letters ("fw2") are not a version's start, save a "v"
    // ("v2.1.7"); a suffix joined by '-' is part of it, an extension is not.
    static const QRegularExpression version(QStringLiteral(
        "(?<![0-9A-UW-Za-uw-z.])([0-9]+(?:\\.[0-9]+){1,3}(?:-[0-9A-Za-z]+)?)(?![0-9])"));
    QString found;
    auto matches = version.globalMatch(QFileInfo(path).fileName());
    while (matches.hasNext())
        found = matches.next().captured(1);
    return found;
}
