#pragma once

#include <QString>
#include <QStringList>

// One child process run to its end: its exit, its wall time and its own peak
// resident memory (from wait4, so nothing of the parent's is counted).
struct CChildRun
{
    bool bStarted = false;
    int nExitCode = -1;
    double wallMs = 0;
    long peakKiB = 0;
    QString strOut;

    // Runs program with arguments; stdout is kept, stderr goes to the
    // parent's. The wait ends with the child; every child here ends by its
    // own time-outs.
    static CChildRun Run(const QString &program, const QStringList &arguments);
};
