#include "signallabel.h"

#include <QEvent>

#include "contrast.h"

namespace {

// Each reads at better than 4.5:1 against white (the deep ones) or black
// (the light ones), and against the greys of common themes on its side.
const QColor PROBLEM_ON_LIGHT(0xb0, 0x00, 0x20);
const QColor PROBLEM_ON_DARK(0xff, 0x8a, 0x80);
const QColor OK_ON_LIGHT(0x1b, 0x7a, 0x1b);
const QColor OK_ON_DARK(0x7d, 0xdc, 0x7d);

} // namespace

CSignalLabel::CSignalLabel(ESignal signal, QWidget *parent) : QLabel(parent), m_eSignal(signal)
{
    TakeColour();
}

QColor CSignalLabel::Colour(ESignal signal, const QPalette &palette)
{
    // The window's colour, not its text's: the label's own text colour is
    // this very choice.
    const QColor window = palette.color(QPalette::Window);
    const QColor onLight = signal == ESignal::Problem ? PROBLEM_ON_LIGHT : OK_ON_LIGHT;
    const QColor onDark = signal == ESignal::Problem ? PROBLEM_ON_DARK : OK_ON_DARK;
    return CContrast::Ratio(onLight, window) >= CContrast::Ratio(onDark, window) ? onLight : onDark;
}

void CSignalLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        TakeColour();
    QLabel::changeEvent(event);
}

void CSignalLabel::TakeColour()
{
    const QColor colour = Colour(m_eSignal, palette());
    // Setting the colour changes the palette again; only a new one is set.
    if (palette().color(QPalette::WindowText) == colour)
        return;
    // Only this role is the label's own; the others stay the window's.
    QPalette own;
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
}
