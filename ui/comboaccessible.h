#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down list as a screen reader sees it: named by its own accessible
// name or its label, with the chosen line as its value and the list that
// drops down as its child. The toolkit's own names it by the chosen line on
// this platform, so a listener hears an adapter's name and not what it is.
class CComboAccessible : public QAccessibleWidget
{
public:
    explicit CComboAccessible(QComboBox *combo);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QComboBox *Combo() const;
};
