// CBatchSummary: what a batch on the overview's chosen players came to, in one line.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "overviewmodel.h"
#include "playerresult.h"

// Counts the outcomes of a batch for the status line; the rows themselves
// carry each player's own outcome. A cancelled player is never counted as
// succeeded, and rows left out before anything was sent are counted apart.
class CBatchSummary
{
    Q_DECLARE_TR_FUNCTIONS(CBatchSummary)

public:
    CBatchSummary(QList<CPlayerResult> results, qsizetype leftOut);

    int Succeeded() const { return m_nSucceeded; }
    int Failed() const { return m_nFailed; }
    int Cancelled() const { return m_nCancelled; }
    // "Firmware update: 2 succeeded, 1 failed; the Action column says why."
    QString Text(const QString &action) const;

    // Where a player's row stands after its result.
    static COverviewModel::EActionState StateOf(const CPlayerResult &result);
    // "1 player", "3 players".
    static QString Players(qsizetype count);

private:
    int m_nSucceeded = 0;
    int m_nFailed = 0;
    int m_nCancelled = 0;
    qsizetype m_nLeftOut = 0;
};
