/*
 * Reduces a batch's results to counts and one status-line sentence; each result is classed by
 * StateOf, the same mapping the rows use, so the total and the rows agree.
 */
#include "batchsummary.h"

#include <QStringList>

// Skipped results add to the leftOut count passed in, so rows set aside before sending and rows
// skipped by the work form one figure.
CBatchSummary::CBatchSummary(QList<CPlayerResult> results, qsizetype leftOut) : m_nLeftOut(leftOut)
{
    for (const CPlayerResult &result : results) {
        switch (StateOf(result)) {
        case COverviewModel::EActionState::Succeeded:
            ++m_nSucceeded;
            break;
        case COverviewModel::EActionState::Cancelled:
            ++m_nCancelled;
            break;
        case COverviewModel::EActionState::Skipped:
            ++m_nLeftOut;
            break;
        default:
            ++m_nFailed;
            break;
        }
    }
}

QString CBatchSummary::Text(const QString &action) const
{
    // The succeeded part appears even at zero, the others only when nonzero: 0 succeeded and 3
    // cancelled give "Restart: 0 succeeded, 3 cancelled; the Action column says why."
    QStringList parts{tr("%1 succeeded").arg(m_nSucceeded)};
    if (m_nFailed > 0)
        parts.append(tr("%1 failed").arg(m_nFailed));
    if (m_nCancelled > 0)
        parts.append(tr("%1 cancelled").arg(m_nCancelled));
    if (m_nLeftOut > 0)
        parts.append(tr("%1 left out").arg(m_nLeftOut));
    QString text = QStringLiteral("%1: %2").arg(action, parts.join(QStringLiteral(", ")));
    if (m_nFailed + m_nCancelled + m_nLeftOut > 0)
        text += tr("; the Action column says why");
    return text + QLatin1Char('.');
}

COverviewModel::EActionState CBatchSummary::StateOf(const CPlayerResult &result)
{
    if (result.m_bCancelled)
        return COverviewModel::EActionState::Cancelled;
    if (result.m_bSkipped)
        return COverviewModel::EActionState::Skipped;
    return result.m_bOk ? COverviewModel::EActionState::Succeeded
                        : COverviewModel::EActionState::Failed;
}

QString CBatchSummary::Players(qsizetype count)
{
    return count == 1 ? tr("1 player") : tr("%1 players").arg(count);
}
