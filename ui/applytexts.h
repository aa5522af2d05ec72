// CApplyTexts: a plan entry's outcome and a change's state as the window words them.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "applychange.h"
#include "applyoutcome.h"

// The engine's names of outcomes and states are words of the command line's
// output and its JSON, and stay as they are there; the window shows them in
// the user's language.
class CApplyTexts
{
    Q_DECLARE_TR_FUNCTIONS(CApplyTexts)

public:
    static QString Status(CApplyOutcome::EStatus status);
    static QString ChangeState(CApplyChange::EState state);
};
