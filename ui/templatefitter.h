#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class CDialogUnits;
class QWidget;

// Makes a window built from a template hold its texts. A template places its
// controls in fixed rectangles made for the English texts at the template's
// font; a translation or a larger font may need more. A control whose text
// needs more room takes the free room beside or below it; when that is not
// enough, the controls after it on its row (or below it in its column) move
// on, a group box around it grows, and so does the window. Columns stay lined
// up: a coordinate moves as far as the largest move asked of anything at or
// before it. A centred title stays centred over the box it spans. Texts the
// template's rectangles hold leave every control where the template put it.
//
// The builder fits each window once its controls are made. A dialog or page
// is fitted again as it shows and whenever a control's text changes (a value
// filled in later never ends clipped); the main window, whose controls its
// own layout moves afterwards, only once.
class CTemplateFitter : public QObject
{
    Q_OBJECT

public:
    // Space kept between neighbours and before a box's or the window's edge,
    // in dialog units, when text pushes them apart; less when the template
    // itself leaves less.
    static constexpr int GAP_UNITS_X = 4;
    static constexpr int GAP_UNITS_Y = 3;
    static constexpr int MARGIN_UNITS = 7;

    // Takes the template's controls of window where they are now as their
    // places, fits them, and, unless once, keeps them fitted.
    static CTemplateFitter *Attach(QWidget *window, const QList<QWidget *> &controls,
                                   const QSize &templateSize, const CDialogUnits &units, bool once);
    static CTemplateFitter *Of(const QWidget *window);

    // Gives control the template's place of another control (a box that
    // stands in for another) and fits the window again.
    void TakePlace(QWidget *control, const QWidget *placeOf);
    // Fits the window to its controls' present texts.
    void Fit();
    QSize FittedSize() const { return m_sizeFitted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SControl
    {
        QPointer<QWidget> m_pWidget;
        QRect m_rcTemplate;
        // Where the last fit put it.
        QRect m_rcFitted;
    };
    CTemplateFitter(QWidget *window, const QList<QWidget *> &controls, const QSize &templateSize,
                    const CDialogUnits &units);
    void Apply(const QList<QRect> &places, const QSize &size);

    QWidget *m_pWindow;
    QList<SControl> m_controls;
    QSize m_sizeTemplate;
    QSize m_sizeFitted;
    QSize m_gap;
    QSize m_margin;
    bool m_bFitting = false;
};
