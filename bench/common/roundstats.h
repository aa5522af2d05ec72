// What the benchmarks report of their rounds: the median and the worst.
#pragma once

#include <algorithm>

#include <QList>

// The middle round; the upper of the two middle ones for an even count.
inline double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline double Worst(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}
