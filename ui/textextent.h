#pragma once

#include <QSize>

class QWidget;

// How large a control has to be to show its whole text: its words on one
// line (or, for a label laid out over several lines, wrapped at its width),
// plus the frame and padding the style puts around them. Not the control's
// size hint, which adds room the text does not need (a push button's least
// width, a line edit's seventeen characters).
class CTextExtent
{
public:
    // The size control needs in a place of this size (a label meant for
    // several lines wraps at its width), or an invalid size when it shows no
    // text (an empty label, a picture, an edit, a list).
    static QSize Needed(const QWidget *control, const QSize &place);
    // Whether a label at this height is meant to hold more than one line.
    static bool HoldsSeveralLines(const QWidget *label, int height);
};
