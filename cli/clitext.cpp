#include "clitext.h"

#include "nametext.h"

namespace {

constexpr char32_t LAST_LATIN1 = 0xFF;
constexpr int BYTE_DIGITS = 2;
constexpr int UNIT_DIGITS = 4;
constexpr int HEX = 16;
const QChar ELLIPSIS(0x2026);

QString Shown(char32_t c)
{
    const bool byte = c <= LAST_LATIN1;
    return (byte ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
           QString::number(c, HEX).rightJustified(byte ? BYTE_DIGITS : UNIT_DIGITS,
                                                  QLatin1Char('0'));
}

struct CPiece
{
    QString text;
    qsizetype units; // code units taken from the input
};

// The shown form of the code point that starts at text[i].
CPiece PieceAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {text.mid(i, 2), 2};
    // A surrogate without its partner cannot be encoded as it stands.
    if (c.isSurrogate() || CNameText::IsHidden(c.unicode()))
        return {Shown(c.unicode()), 1};
    return {QString(c), 1};
}

} // namespace

QString CCliText::Escaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const CPiece piece = PieceAt(text, i);
        escaped += piece.text;
        i += piece.units;
    }
    return escaped;
}

QString CCliText::Cell(const QString &text, qsizetype width)
{
    // Cut while escaping: an escaped 60 KB name is never built whole.
    QString cell;
    for (qsizetype i = 0; i < text.size();) {
        const CPiece piece = PieceAt(text, i);
        const bool last = i + piece.units == text.size();
        // Room is kept for the ellipsis unless this piece ends the text.
        const qsizetype room = last ? width : width - 1;
        if (cell.size() + piece.text.size() > room)
            return cell + ELLIPSIS;
        cell += piece.text;
        i += piece.units;
    }
    return cell;
}
