#pragma once

#include <QObject>

class QLabel;

// Makes value labels reachable with Tab and copies a label's whole value
// with the copy key when nothing of it is selected: an address or a MAC is
// wanted whole, and selecting it first by keyboard is a chore.
class CValueCopier : public QObject
{
public:
    explicit CValueCopier(QObject *parent = nullptr) : QObject(parent) {}

    void Watch(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
