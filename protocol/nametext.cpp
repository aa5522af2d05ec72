#include "nametext.h"

#include <QStringView>

namespace {

constexpr char32_t LAST_C0 = 0x1F;
constexpr char32_t DEL = 0x7F;
constexpr char32_t FIRST_C1 = 0x80;
constexpr char32_t LAST_C1 = 0x9F;
constexpr int CODE_POINT_DIGITS = 4;
constexpr int HEX = 16;

// Characters that change the order in which the text around them is shown,
// so "txt.exe" can be made to read "exe.txt".
constexpr char32_t ARABIC_LETTER_MARK = 0x061C;
constexpr char32_t LEFT_TO_RIGHT_MARK = 0x200E;
constexpr char32_t RIGHT_TO_LEFT_MARK = 0x200F;
constexpr char32_t FIRST_EMBEDDING = 0x202A; // LRE, RLE, PDF, LRO, RLO
constexpr char32_t LAST_EMBEDDING = 0x202E;
constexpr char32_t FIRST_ISOLATE = 0x2066; // LRI, RLI, FSI, PDI
constexpr char32_t LAST_ISOLATE = 0x2069;
// Some viewers start a new line at these.
constexpr char32_t LINE_SEPARATOR = 0x2028;
constexpr char32_t PARAGRAPH_SEPARATOR = 0x2029;

} // namespace

bool CNameText::IsControl(char32_t c)
{
    return c <= LAST_C0 || c == DEL || (c >= FIRST_C1 && c <= LAST_C1);
}

bool CNameText::IsHidden(char32_t c)
{
    return IsControl(c) || c == ARABIC_LETTER_MARK || c == LEFT_TO_RIGHT_MARK ||
           c == RIGHT_TO_LEFT_MARK || (c >= FIRST_EMBEDDING && c <= LAST_EMBEDDING) ||
           (c >= FIRST_ISOLATE && c <= LAST_ISOLATE) || c == LINE_SEPARATOR ||
           c == PARAGRAPH_SEPARATOR;
}

QString CNameText::DeviceNameProblem(const QString &text)
{
    return Problem(text, MAX_DEVICE_NAME_BYTES);
}

QString CNameText::EssidProblem(const QString &text)
{
    return Problem(text, MAX_ESSID_BYTES);
}

QString CNameText::Problem(const QString &text, qsizetype maxBytes)
{
    // Control characters are all below U+0100, so code units are enough.
    for (const QChar c : text) {
        if (IsControl(c.unicode()))
            return tr("holds a control character (U+%1)")
                .arg(QString::number(c.unicode(), HEX)
                         .toUpper()
                         .rightJustified(CODE_POINT_DIGITS, QLatin1Char('0')));
    }
    const qsizetype bytes = text.toUtf8().size();
    if (bytes > maxBytes)
        return tr("is %1 bytes long (UTF-8); a player keeps at most %2").arg(bytes).arg(maxBytes);
    return {};
}
