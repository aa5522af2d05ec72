#pragma once

#include <QAccessibleWidget>

class QLabel;

// A label that shows a value, read out with the name of its field in front
// ("lan ip address: 192.168.1.20") so that a listener knows what the value
// is, and always the value shown now.
class CFieldValueAccessible : public QAccessibleWidget
{
public:
    explicit CFieldValueAccessible(QLabel *label);

    QString text(QAccessible::Text t) const override;
};
