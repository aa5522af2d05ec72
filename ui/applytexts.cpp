/*
 * Turns outcome statuses and change states into translated words for the window, with one case for
 * each enumerator.
 */
#include "applytexts.h"

QString CApplyTexts::Status(CApplyOutcome::EStatus status)
{
    using S = CApplyOutcome::EStatus;
    switch (status) {
    case S::Ok:
        return tr("ok");
    case S::Unchanged:
        return tr("unchanged");
    case S::Missing:
        return tr("missing");
    case S::Failed:
        return tr("failed");
    case S::Unverified:
        return tr("unverified");
    case S::Planned:
        return tr("planned");
    case S::Ambiguous:
        return tr("ambiguous");
    case S::Cancelled:
        return tr("cancelled");
    }
    // A value outside the listed enumerators falls through the switch and shows as blank.
    return {};
}

QString CApplyTexts::ChangeState(CApplyChange::EState state)
{
    using S = CApplyChange::EState;
    switch (state) {
    case S::Planned:
        return tr("planned");
    case S::Applied:
        return tr("applied");
    case S::NotSent:
        return tr("not sent");
    case S::Unknown:
        return tr("unknown");
    case S::NotApplied:
        return tr("not applied");
    case S::PendingReboot:
        return tr("pending reboot");
    }
    // As with Status, an unlisted state comes out as an empty string.
    return {};
}
