#include "jsonoutput.h"

#include <QJsonDocument>

#include "nametext.h"

namespace {

constexpr char32_t DEL = 0x7F;
constexpr int UNIT_DIGITS = 4;
constexpr int HEX = 16;

} // namespace

QByteArray CJsonOutput::Document(const QJsonArray &array)
{
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Indented);
    return Escaped(QString::fromUtf8(json)).toUtf8();
}

QString CJsonOutput::Escaped(const QString &json)
{
    QString escaped;
    escaped.reserve(json.size());
    for (qsizetype i = 0; i < json.size();) {
        const QChar c = json.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < json.size() && json.at(i + 1).isLowSurrogate();
        if (pair) {
            escaped += json.mid(i, 2);
            i += 2;
            continue;
        }
        // Below DEL the writer has escaped all it must; what is left raw
        // there is the document's own layout.
        if (c.isSurrogate() || (c.unicode() >= DEL && CNameText::IsHidden(c.unicode())))
            escaped +=
                QStringLiteral("\\u") +
                QString::number(c.unicode(), HEX).rightJustified(UNIT_DIGITS, QLatin1Char('0'));
        else
            escaped += c;
        ++i;
    }
    return escaped;
}
