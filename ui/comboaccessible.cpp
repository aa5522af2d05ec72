/*
 * Gives a combo box's accessible interface a name from its label, its current text as value and
 * its popup view as the single child, and lets both the show-menu and press actions open the
 * popup.
 */
#include "comboaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "mnemonics.h"

namespace {

// The text of the label that names widget, its mnemonic marker taken out.
QString LabelText(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return {};
    // Only direct children of the parent are searched, and the first label whose buddy is this
    // widget wins.
    for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == widget)
            return CMnemonics::Strip(label->text());
    }
    return {};
}

} // namespace

CComboAccessible::CComboAccessible(QComboBox *combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{}

QComboBox *CComboAccessible::Combo() const
{
    return static_cast<QComboBox *>(widget());
}

QString CComboAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        const QString name = widget()->accessibleName();
        // An accessible name set on the widget takes precedence over the label.
        return name.isEmpty() ? LabelText(widget()) : name;
    }
    case QAccessible::Value:
        return Combo()->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

int CComboAccessible::childCount() const
{
    // With no view there are no children, and child and indexOfChild then return null and -1 for
    // every request.
    return Combo()->view() ? 1 : 0;
}

QAccessibleInterface *CComboAccessible::child(int index) const
{
    if (index != 0 || !Combo()->view())
        return nullptr;
    return QAccessible::queryAccessibleInterface(Combo()->view());
}

int CComboAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && Combo()->view() && child->object() == Combo()->view() ? 0 : -1;
}

QStringList CComboAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void CComboAccessible::doAction(const QString &actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction())
        Combo()->showPopup();
}
