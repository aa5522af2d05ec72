#include "templateaccessibility.h"

#include <algorithm>

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include "accessiblefactory.h"
#include "mnemonics.h"

namespace {

bool IsKind(const CControlTemplate &control, const char *kind)
{
    return control.m_strKind == QLatin1String(kind);
}

// A caption across a group is not the label of what lies below it.
bool CanLabel(const CControlTemplate &control)
{
    return IsKind(control, "label") && !control.m_strText.trimmed().isEmpty() &&
           !control.HasStyle(QStringLiteral("center"));
}

} // namespace

bool CTemplateAccessibility::NeedsLabel(const CControlTemplate &control)
{
    return IsKind(control, "edit") || IsKind(control, "combobox") || IsKind(control, "listbox") ||
           IsKind(control, "listview") || IsKind(control, "progress");
}

// The program fills it; the template leaves it empty.
bool CTemplateAccessibility::IsValue(const CControlTemplate &control)
{
    return IsKind(control, "label") && control.m_nId != CControlTemplate::NO_ID &&
           control.m_strText.isEmpty();
}

QString CTemplateAccessibility::FieldName(const QString &labelText)
{
    QString name = CMnemonics::Strip(labelText);
    name.remove(QRegularExpression(QStringLiteral("[\\s:]+$")));
    return name.trimmed();
}

int CTemplateAccessibility::FindLabel(const QList<CControlTemplate> &controls, int index)
{
    const QRect box = controls[index].m_rcDialogUnits;
    int beside = -1;
    int above = -1;
    for (int i = 0; i < controls.size(); ++i) {
        if (i == index || !CanLabel(controls[i]))
            continue;
        const QRect label = controls[i].m_rcDialogUnits;
        const int middle = label.center().y();
        // On the box's row and ending before it: the nearest such wins.
        if (middle >= box.top() - 2 && middle <= box.bottom() + 2 &&
            label.right() <= box.left() + 2) {
            if (beside < 0 || label.right() > controls[beside].m_rcDialogUnits.right())
                beside = i;
            continue;
        }
        // Just above the box, starting over it.
        const int gap = box.top() - label.bottom() - 1;
        if (gap >= 0 && gap <= LABEL_ABOVE_GAP && label.left() >= box.left() - 4 &&
            label.left() <= box.right()) {
            if (above < 0 || label.bottom() > controls[above].m_rcDialogUnits.bottom())
                above = i;
        }
    }
    return beside >= 0 ? beside : above;
}

void CTemplateAccessibility::Apply(const CDialogTemplate &dialogTemplate,
                                   const QList<QWidget *> &widgets)
{
    CAccessibleFactory::Install();
    const QList<CControlTemplate> &controls = dialogTemplate.m_controls;
    for (int i = 0; i < controls.size() && i < widgets.size(); ++i) {
        QWidget *widget = widgets[i];
        if (!NeedsLabel(controls[i]) && !IsValue(controls[i])) {
            if (!controls[i].m_strName.isEmpty())
                widget->setAccessibleName(controls[i].m_strName);
            continue;
        }
        const int labelIndex = FindLabel(controls, i);
        if (labelIndex < 0) {
            if (!controls[i].m_strName.isEmpty())
                AddUnseenLabel(controls[i].m_strName, widget);
            continue;
        }
        const QString field = FieldName(controls[labelIndex].m_strText);
        if (IsValue(controls[i])) {
            widget->setProperty(CAccessibleFactory::FIELD_PROPERTY, field);
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widgets[labelIndex]))
            label->setBuddy(widget);
        if (widget->accessibleName().isEmpty())
            widget->setAccessibleName(field);
    }
    OrderTabs(controls, widgets);
}

// A box the template sets apart from any text still has a label, one a
// screen reader finds and the eye does not need.
void CTemplateAccessibility::AddUnseenLabel(const QString &name, QWidget *widget)
{
    widget->setAccessibleName(name);
    auto *label = new QLabel(name, widget->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(widget);
    label->hide();
}

// Row by row from the top, left to right in a row; the order the template
// lists its controls in is the order they were drawn in, not read in.
void CTemplateAccessibility::OrderTabs(const QList<CControlTemplate> &controls,
                                       const QList<QWidget *> &widgets)
{
    struct SPlace
    {
        QWidget *m_pWidget;
        QRect m_rect;
        int m_nRow = 0;
    };
    QList<SPlace> places;
    for (int i = 0; i < controls.size() && i < widgets.size(); ++i) {
        if (widgets[i]->focusPolicy() & Qt::TabFocus)
            places.append({widgets[i], controls[i].m_rcDialogUnits});
    }
    std::stable_sort(places.begin(), places.end(), [](const SPlace &a, const SPlace &b) {
        return a.m_rect.top() < b.m_rect.top();
    });
    int rowTop = 0;
    int row = -1;
    for (SPlace &place : places) {
        if (row < 0 || place.m_rect.top() > rowTop + ROW_TOLERANCE) {
            ++row;
            rowTop = place.m_rect.top();
        }
        place.m_nRow = row;
    }
    std::stable_sort(places.begin(), places.end(), [](const SPlace &a, const SPlace &b) {
        return a.m_nRow != b.m_nRow ? a.m_nRow < b.m_nRow : a.m_rect.left() < b.m_rect.left();
    });
    for (int i = 1; i < places.size(); ++i)
        QWidget::setTabOrder(places[i - 1].m_pWidget, places[i].m_pWidget);
}
