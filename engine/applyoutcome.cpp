/*
 * Gives each apply outcome status a lower-case word and decides whether an outcome counts as done,
 * which depends on whether the run was a dry run.
 */
#include "applyoutcome.h"

QString CApplyOutcome::StatusName(EStatus status)
{
    switch (status) {
    case EStatus::Ok:
        return QStringLiteral("ok");
    case EStatus::Unchanged:
        return QStringLiteral("unchanged");
    case EStatus::Missing:
        return QStringLiteral("missing");
    case EStatus::Failed:
        return QStringLiteral("failed");
    case EStatus::Unverified:
        return QStringLiteral("unverified");
    case EStatus::Planned:
        return QStringLiteral("planned");
    case EStatus::Ambiguous:
        return QStringLiteral("ambiguous");
    case EStatus::Cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached only for a value outside the enumeration, which gives an empty name.
    return {};
}

bool CApplyOutcome::IsGood(bool dryRun) const
{
    if (dryRun)
        return m_status == EStatus::Planned || m_status == EStatus::Unchanged;
    return m_status == EStatus::Ok || m_status == EStatus::Unchanged;
}
