#pragma once

#include <QList>
#include <QMap>

// One axis of a window whose controls have to move apart: coordinates of the
// window's original layout map to new ones that keep their order and put
// each pair that asks for it at least a given distance apart, moving nothing
// further than that. A coordinate moves as far as the furthest requirement
// that ends at or before it, so controls lined up in a column stay lined up.
//
//   CEdgeMap map;
//   map.Require(label.left(), edit.left(), labelTextWidth + gap);
//   map.Solve();
//   edit.moveLeft(map.Map(edit.left()));
class CEdgeMap
{
public:
    // from and to (from < to) end up at least distance apart.
    void Require(int from, int to, int distance);
    void Solve();
    int Map(int coordinate) const;
    // Whether any coordinate moves at all.
    bool Moves() const { return !m_shifts.isEmpty(); }

private:
    struct SRequirement
    {
        int m_nFrom;
        int m_nTo;
        int m_nDistance;
    };
    int Shift(int coordinate) const;

    QList<SRequirement> m_requirements;
    // How far each coordinate from this one on moves, until the next entry.
    QMap<int, int> m_shifts;
};
