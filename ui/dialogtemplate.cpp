/*
 * Reads a dialog's layout from a JSON resource into a CDialogTemplate. Load opens the file for an
 * id and passes it to FromJson, which parses it and has ReadTemplate fill in caption, styles,
 * size, font and controls, each control through ReadControl and ReadRect. Captions, texts and
 * control names go through translation as they are read. Any failure yields no template, and
 * FromJson can also report why through an optional error text.
 */
#include "dialogtemplate.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A rectangle is four numbers: x, y, width, height.
constexpr qsizetype RECT_FIELDS = 4;
// A size is two numbers: width, height.
constexpr qsizetype SIZE_FIELDS = 2;

QStringList ToStringList(const QJsonValue &value)
{
    QStringList list;
    // A value that is no array gives an empty list, and an item that is no string becomes an empty
    // string.
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array)
        list.append(item.toString());
    return list;
}

// The templates' texts and control names are English; their translations are
// listed under "Template" with the code's.
QString Translated(const QJsonValue &value)
{
    const QString text = value.toString();
    // Empty text is returned as it is, never looked up.
    if (text.isEmpty())
        return text;
    return QCoreApplication::translate("Template", text.toUtf8().constData());
}

bool ReadRect(const QJsonValue &value, QRect &rect)
{
    const QJsonArray array = value.toArray();
    if (array.size() != RECT_FIELDS)
        return false;
    // Entries that are not numbers read as 0; [10, 20, 50, 14] gives a 50 by 14 rectangle at 10,
    // 20.
    rect = QRect(array[0].toInt(), array[1].toInt(), array[2].toInt(), array[3].toInt());
    return true;
}

bool ReadControl(const QJsonObject &object, CControlTemplate &control)
{
    control.m_nId = object.value(QLatin1String("id")).toInt(CControlTemplate::NO_ID);
    control.m_strKind = object.value(QLatin1String("kind")).toString();
    control.m_strText = Translated(object.value(QLatin1String("text")));
    control.m_styles = ToStringList(object.value(QLatin1String("style")));
    control.m_nIcon = object.value(QLatin1String("icon")).toInt();
    control.m_strName = Translated(object.value(QLatin1String("name")));
    // Kind and rectangle are required; id, text, style, icon and name may be missing.
    return !control.m_strKind.isEmpty() &&
           ReadRect(object.value(QLatin1String("rect")), control.m_rcDialogUnits);
}

bool Fail(QString *error, const QString &text)
{
    // The error pointer may be null, and the text is then dropped.
    if (error)
        *error = text;
    return false;
}

bool ReadTemplate(const QJsonObject &root, CDialogTemplate &dialog, QString *error)
{
    dialog.m_nId = root.value(QLatin1String("id")).toInt();
    dialog.m_strCaption = Translated(root.value(QLatin1String("caption")));
    dialog.m_styles = ToStringList(root.value(QLatin1String("style")));

    const QJsonArray size = root.value(QLatin1String("size")).toArray();
    if (size.size() != SIZE_FIELDS)
        return Fail(error, QStringLiteral("size needs width and height"));
    dialog.m_sizeDialogUnits = QSize(size[0].toInt(), size[1].toInt());

    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    dialog.m_strFontFace = font.value(QLatin1String("face")).toString();
    dialog.m_nPointSize =
        font.value(QLatin1String("points")).toInt(CDialogTemplate::DEFAULT_POINT_SIZE);
    dialog.m_nWeight = font.value(QLatin1String("weight")).toInt(CDialogTemplate::DEFAULT_WEIGHT);

    const QJsonArray controls = root.value(QLatin1String("controls")).toArray();
    for (const QJsonValue &value : controls) {
        CControlTemplate control;
        // The first bad control ends reading, and the count read so far names it: a third control
        // without a rect reports control 2.
        if (!ReadControl(value.toObject(), control))
            return Fail(error, QStringLiteral("control %1 needs a kind and a rectangle")
                                   .arg(dialog.m_controls.size()));
        dialog.m_controls.append(control);
    }
    return true;
}

} // namespace

QString CDialogTemplate::ResourcePath(int id)
{
    return QStringLiteral(":/templates/%1.json").arg(id);
}

std::optional<CDialogTemplate> CDialogTemplate::Load(int id)
{
    QFile file(ResourcePath(id));
    // A file over MAX_TEMPLATE_BYTES is refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_TEMPLATE_BYTES)
        return std::nullopt;
    return FromJson(file.readAll());
}

std::optional<CDialogTemplate> CDialogTemplate::FromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON whose top level is not an object fails here as well.
    if (!document.isObject()) {
        Fail(error, parseError.errorString());
        return std::nullopt;
    }
    CDialogTemplate dialog;
    if (!ReadTemplate(document.object(), dialog, error))
        return std::nullopt;
    return dialog;
}

const CControlTemplate *CDialogTemplate::Control(int id) const
{
    for (const CControlTemplate &control : m_controls) {
        // The first control with the id wins, so asking for NO_ID finds the first control that has
        // no id.
        if (control.m_nId == id)
            return &control;
    }
    return nullptr;
}
