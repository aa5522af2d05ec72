#include "pseudotranslator.h"

#include <QStringList>

namespace {

// Letters beyond ASCII, as translations have; short words, so that a text
// meant to wrap still can.
constexpr int FILLER_WORD_LENGTH = 5;
const QString &FillerLetters()
{
    static const QString letters =
        QStringLiteral("\u00c4\u00e9\u00ee\u00f5\u00fc\u00df\u00e7\u00d8");
    return letters;
}

QString Filler(qsizetype length)
{
    QString filler;
    for (qsizetype i = 0; filler.size() < length; ++i) {
        // A space every few letters, never as the last character.
        if (i % (FILLER_WORD_LENGTH + 1) == 0)
            filler.append(QLatin1Char(' '));
        else
            filler.append(FillerLetters().at(i % FillerLetters().size()));
    }
    if (filler.endsWith(QLatin1Char(' ')))
        filler.append(FillerLetters().front());
    return filler;
}

QString LengthenLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return line;
    const qsizetype wanted = (line.size() * CPseudoTranslator::LENGTH_PERCENT + 99) / 100;
    return line + Filler(wanted - line.size());
}

} // namespace

QString CPseudoTranslator::Lengthen(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = LengthenLine(line);
    return lines.join(QLatin1Char('\n'));
}

QString CPseudoTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    return Lengthen(QString::fromUtf8(sourceText));
}
