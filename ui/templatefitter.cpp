#include "templatefitter.h"

#include <algorithm>

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "dialogunits.h"
#include "edgemap.h"
#include "textextent.h"

namespace {

// A rectangle's far edges, one past its last pixel, as the template counts.
int Right(const QRect &rect)
{
    return rect.x() + rect.width();
}

int Bottom(const QRect &rect)
{
    return rect.y() + rect.height();
}

bool Overlap(int a1, int a2, int b1, int b2)
{
    return a1 < b2 && b1 < a2;
}

// A box (or frame) drawn around other controls holds them: they are not its
// neighbours but its contents.
bool Holds(const QRect &outer, const QRect &inner)
{
    return outer != inner && outer.contains(inner);
}

// A title centred over what it spans keeps spanning it: it grows from both of
// its edges instead of into the room beside it.
bool Spans(const QWidget *control)
{
    if (qobject_cast<const QGroupBox *>(control))
        return true;
    const auto *label = qobject_cast<const QLabel *>(control);
    return label && (label->alignment() & (Qt::AlignHCenter | Qt::AlignRight));
}

// The space text keeps from what follows it: what the template leaves, but
// never more than usual when the text has to push.
int Gap(int templateGap, int usual)
{
    return std::clamp(templateGap, 0, usual);
}

// Edges of one axis: start and end of a rectangle, the window's extent.
struct SAxis
{
    int (*m_pStart)(const QRect &);
    int (*m_pEnd)(const QRect &);
    int (*m_pCrossStart)(const QRect &);
    int (*m_pCrossEnd)(const QRect &);
};

int Left(const QRect &rect)
{
    return rect.x();
}

int Top(const QRect &rect)
{
    return rect.y();
}

const SAxis HORIZONTAL{Left, Right, Top, Bottom};
const SAxis VERTICAL{Top, Bottom, Left, Right};

// What one control's text asks of the axis: room to its neighbours after it
// on the same line, to the end of each box holding it, and to the window's
// edge. across are the controls' places on the other axis, by which rows (or
// columns) are told apart.
void RequireRoom(CEdgeMap &map, const SAxis &axis, int index, int needed,
                 const QList<QRect> &places, const QList<QRect> &across, bool spans, int extent,
                 int gap, int margin)
{
    const QRect &own = places[index];
    const int start = axis.m_pStart(own);
    const int end = axis.m_pEnd(own);
    if (spans)
        map.Require(start, end, needed);
    for (int other = 0; other < places.size(); ++other) {
        const QRect &place = places[other];
        if (other == index || Holds(own, place))
            continue;
        if (Holds(place, own)) {
            map.Require(start, axis.m_pEnd(place), needed + Gap(axis.m_pEnd(place) - end, gap));
        } else if (axis.m_pStart(place) > start &&
                   Overlap(axis.m_pCrossStart(across[index]), axis.m_pCrossEnd(across[index]),
                           axis.m_pCrossStart(across[other]), axis.m_pCrossEnd(across[other]))) {
            map.Require(start, axis.m_pStart(place), needed + Gap(axis.m_pStart(place) - end, gap));
        }
    }
    map.Require(start, extent, needed + Gap(extent - end, margin));
}

} // namespace

CTemplateFitter::CTemplateFitter(QWidget *window, const QList<QWidget *> &controls,
                                 const QSize &templateSize, const CDialogUnits &units)
    : QObject(window), m_pWindow(window), m_sizeTemplate(templateSize), m_sizeFitted(templateSize),
      m_gap(units.ToPixels(QSize(GAP_UNITS_X, GAP_UNITS_Y))),
      m_margin(units.ToPixels(QSize(MARGIN_UNITS, MARGIN_UNITS)))
{
    for (QWidget *control : controls)
        m_controls.append({control, control->geometry(), control->geometry()});
}

CTemplateFitter *CTemplateFitter::Attach(QWidget *window, const QList<QWidget *> &controls,
                                         const QSize &templateSize, const CDialogUnits &units,
                                         bool once)
{
    delete Of(window);
    auto *fitter = new CTemplateFitter(window, controls, templateSize, units);
    fitter->Fit();
    if (!once)
        window->installEventFilter(fitter);
    return fitter;
}

CTemplateFitter *CTemplateFitter::Of(const QWidget *window)
{
    return window->findChild<CTemplateFitter *>(QString(), Qt::FindDirectChildrenOnly);
}

void CTemplateFitter::TakePlace(QWidget *control, const QWidget *placeOf)
{
    QRect place;
    for (const SControl &entry : std::as_const(m_controls)) {
        if (entry.m_pWidget == placeOf)
            place = entry.m_rcTemplate;
    }
    for (SControl &entry : m_controls) {
        if (entry.m_pWidget == control && place.isValid())
            entry.m_rcTemplate = place;
    }
    Fit();
}

bool CTemplateFitter::eventFilter(QObject *watched, QEvent *event)
{
    // A text set on a control asks its parent to lay it out again; the
    // window fits then, and before it first shows, when its dialog code has
    // filled its controls.
    if (watched == m_pWindow && (event->type() == QEvent::LayoutRequest ||
                                 event->type() == QEvent::Polish || event->type() == QEvent::Show))
        Fit();
    return QObject::eventFilter(watched, event);
}

void CTemplateFitter::Fit()
{
    if (m_bFitting)
        return;
    m_bFitting = true;
    QList<QRect> places;
    for (const SControl &entry : std::as_const(m_controls))
        places.append(entry.m_rcTemplate);

    // Widths first: how tall a wrapped text is depends on its width.
    CEdgeMap columns;
    QList<int> widths;
    for (int i = 0; i < m_controls.size(); ++i) {
        const QWidget *widget = m_controls[i].m_pWidget;
        const QSize needed = widget ? CTextExtent::Needed(widget, places[i].size()) : QSize();
        widths.append(needed.isValid() ? needed.width() : 0);
        if (widths[i] > 0)
            RequireRoom(columns, HORIZONTAL, i, widths[i], places, places, Spans(widget),
                        m_sizeTemplate.width(), m_gap.width(), m_margin.width());
    }
    columns.Solve();
    QList<QRect> fitted;
    for (int i = 0; i < places.size(); ++i) {
        const int left = columns.Map(places[i].x());
        const int right = std::max(columns.Map(Right(places[i])), left + widths[i]);
        fitted.append(QRect(left, places[i].y(), right - left, places[i].height()));
    }

    CEdgeMap rows;
    QList<int> heights;
    for (int i = 0; i < m_controls.size(); ++i) {
        const QWidget *widget = m_controls[i].m_pWidget;
        const QSize needed =
            widget ? CTextExtent::Needed(widget, QSize(fitted[i].width(), places[i].height()))
                   : QSize();
        heights.append(needed.isValid() ? needed.height() : 0);
        if (heights[i] > 0)
            RequireRoom(rows, VERTICAL, i, heights[i], places, fitted, false,
                        m_sizeTemplate.height(), m_gap.height(), m_margin.height());
    }
    rows.Solve();
    for (int i = 0; i < places.size(); ++i) {
        const int top = rows.Map(places[i].y());
        const int bottom = std::max(rows.Map(Bottom(places[i])), top + heights[i]);
        fitted[i].setTop(top);
        fitted[i].setBottom(bottom - 1);
    }
    Apply(fitted, QSize(columns.Map(m_sizeTemplate.width()), rows.Map(m_sizeTemplate.height())));
    m_bFitting = false;
}

void CTemplateFitter::Apply(const QList<QRect> &places, const QSize &size)
{
    // Only what the fit changes is placed: a control the window's own code
    // has placed since (a browser filling its page) stays where it was put.
    for (int i = 0; i < m_controls.size(); ++i) {
        SControl &control = m_controls[i];
        if (control.m_pWidget && control.m_rcFitted != places[i])
            control.m_pWidget->setGeometry(places[i]);
        control.m_rcFitted = places[i];
    }
    if (size == m_sizeFitted)
        return;
    m_sizeFitted = size;
    if (m_pWindow->isWindow()) {
        m_pWindow->setFixedSize(size);
    } else {
        // A page in a scrolling area: it scrolls rather than squeezes.
        m_pWindow->setMinimumSize(size);
        m_pWindow->resize(m_pWindow->size().expandedTo(size));
    }
}
