#pragma once

#include <QColor>

// How well one colour reads against another, as the accessibility
// guidelines measure it: from 1 (the same) to 21 (black on white).
class CContrast
{
public:
    // Text wants at least this much against its background, the outline of a
    // shape at least SHAPE.
    static constexpr double TEXT = 4.5;
    static constexpr double SHAPE = 3.0;

    static double Ratio(const QColor &one, const QColor &other);
    // From 0 (black) to 1 (white), as the eye weighs red, green and blue.
    static double Luminance(const QColor &colour);
};
