// How many of the overview's rows answered the search that is showing.
#pragma once

#include "overviewmodel.h"

inline int AnsweringRows(const COverviewModel &model)
{
    int rows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.index(row, 0).data(COverviewModel::AnsweringIpRole).toString().isEmpty())
            ++rows;
    }
    return rows;
}
