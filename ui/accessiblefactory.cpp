/*
 * Installs a factory that Qt asks when it creates accessible interfaces, and replaces the
 * interface only for non-editable combo boxes and for labels that carry FIELD_PROPERTY.
 */
#include "accessiblefactory.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>

#include "comboaccessible.h"
#include "fieldvalueaccessible.h"

void CAccessibleFactory::Install()
{
    // Guards against installing the factory more than once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&CAccessibleFactory::Create);
}

QAccessibleInterface *CAccessibleFactory::Create(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox")) {
        auto *combo = qobject_cast<QComboBox *>(object);
        if (combo && !combo->isEditable())
            return new CComboAccessible(combo);
    }
    if (className == QLatin1String("QLabel")) {
        auto *label = qobject_cast<QLabel *>(object);
        if (label && label->property(FIELD_PROPERTY).isValid())
            return new CFieldValueAccessible(label);
    }
    // nullptr lets Qt use its own interface for every other widget.
    return nullptr;
}
