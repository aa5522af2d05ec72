/*
 * Gives a QLabel an accessible form whose name joins the field name, read from the label's
 * FIELD_PROPERTY, to the label's current text, and whose value is that text alone.
 */
#include "fieldvalueaccessible.h"

#include <QLabel>

#include "accessiblefactory.h"

CFieldValueAccessible::CFieldValueAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{}

QString CFieldValueAccessible::text(QAccessible::Text t) const
{
    const auto *label = static_cast<const QLabel *>(widget());
    const QString field = label->property(CAccessibleFactory::FIELD_PROPERTY).toString();
    switch (t) {
    case QAccessible::Name:
        // With no text, only the field name is read, never a bare "field: ".
        return label->text().isEmpty() ? field : QStringLiteral("%1: %2").arg(field, label->text());
    case QAccessible::Value:
        return label->text();
    default:
        return QAccessibleWidget::text(t);
    }
}
