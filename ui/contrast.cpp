/*
 * Contrast between two colours comes from Luminance, which weighs each channel after Linear undoes
 * the screen's curve, and Ratio, which compares two luminances.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen's stored value of a channel, back to light.
double Linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double CContrast::Luminance(const QColor &colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double CContrast::Ratio(const QColor &one, const QColor &other)
{
    const double a = Luminance(one);
    const double b = Luminance(other);
    // White (1) against black (0) gives 1.05 / 0.05 = 21, and a colour against itself gives 1, in
    // either order of arguments.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
