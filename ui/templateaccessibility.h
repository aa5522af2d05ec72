#pragma once

#include <QList>

#include "dialogtemplate.h"

class QWidget;

// What a template says about its controls without saying it outright, made
// known to the keyboard and to screen readers: the text beside or above a
// box is that box's label, the text beside a value names the value's field,
// and Tab moves through the controls as a reader's eye does, row by row.
class CTemplateAccessibility
{
public:
    // Rows whose tops lie this close (dialog units) are one row.
    static constexpr int ROW_TOLERANCE = 5;
    // A label above a box is its label only this close to it (dialog units).
    static constexpr int LABEL_ABOVE_GAP = 6;

    // widgets[i] is the control built for dialogTemplate.m_controls[i].
    static void Apply(const CDialogTemplate &dialogTemplate, const QList<QWidget *> &widgets);

    // The index of the text that labels control index, or -1.
    static int FindLabel(const QList<CControlTemplate> &controls, int index);
    // A label's words without the colon and blanks after them ("essid :").
    static QString FieldName(const QString &labelText);

private:
    static bool NeedsLabel(const CControlTemplate &control);
    static bool IsValue(const CControlTemplate &control);
    static void AddUnseenLabel(const QString &name, QWidget *widget);
    static void OrderTabs(const QList<CControlTemplate> &controls, const QList<QWidget *> &widgets);
};
