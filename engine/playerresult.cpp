/*
 * Builds the five kinds of CPlayerResult from two bases. List and Skipped start from Success, so
 * m_bOk is true and only a flag or the rows are added. Cancelled starts from Failure, so m_bOk
 * stays false and the error is kept.
 */
#include "playerresult.h"

CPlayerResult CPlayerResult::Success(const QString &player, CPlayerFields fields)
{
    CPlayerResult result;
    result.m_strPlayer = player;
    result.m_bOk = true;
    result.m_fields = std::move(fields);
    return result;
}

CPlayerResult CPlayerResult::List(const QString &player, QList<CPlayerFields> rows)
{
    // The result keeps no fields of its own: the records go in m_rows, and m_fields stays empty.
    CPlayerResult result = Success(player);
    result.m_bList = true;
    result.m_rows = std::move(rows);
    return result;
}

CPlayerResult CPlayerResult::Failure(const QString &player, const QString &error)
{
    CPlayerResult result;
    result.m_strPlayer = player;
    result.m_strError = error;
    return result;
}

CPlayerResult CPlayerResult::Skipped(const QString &player, CPlayerFields fields)
{
    CPlayerResult result = Success(player, std::move(fields));
    result.m_bSkipped = true;
    return result;
}

CPlayerResult CPlayerResult::Cancelled(const QString &player, const QString &error)
{
    CPlayerResult result = Failure(player, error);
    result.m_bCancelled = true;
    return result;
}
