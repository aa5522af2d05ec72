#include "edgemap.h"

#include <algorithm>

void CEdgeMap::Require(int from, int to, int distance)
{
    // Only a pair that is too close asks for anything.
    if (from < to && to - from < distance)
        m_requirements.append({from, to, distance});
}

void CEdgeMap::Solve()
{
    m_shifts.clear();
    std::sort(m_requirements.begin(), m_requirements.end(),
              [](const SRequirement &a, const SRequirement &b) { return a.m_nTo < b.m_nTo; });
    // Every requirement starts before it ends, so the shift of its start is
    // final by the time its end is reached in ascending order.
    for (const SRequirement &requirement : m_requirements) {
        const int wanted = Shift(requirement.m_nFrom) + requirement.m_nDistance -
                           (requirement.m_nTo - requirement.m_nFrom);
        if (wanted > Shift(requirement.m_nTo))
            m_shifts.insert(requirement.m_nTo, wanted);
    }
}

int CEdgeMap::Shift(int coordinate) const
{
    auto next = m_shifts.upperBound(coordinate);
    if (next == m_shifts.begin())
        return 0;
    return std::prev(next).value();
}

int CEdgeMap::Map(int coordinate) const
{
    return coordinate + Shift(coordinate);
}
