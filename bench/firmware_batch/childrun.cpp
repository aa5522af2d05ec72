/*
 * Runs one program to its end with its stdout captured in a temporary file, then fills a CChildRun
 * with its exit code, wall time, peak memory and the captured text.
 */
#include "childrun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

extern char **environ;

CChildRun CChildRun::Run(const QString &program, const QStringList &arguments)
{
    CChildRun run;
    QTemporaryFile out;
    if (!out.open())
        return run;
    // The argument bytes live here and argv points into them, so argv is built only once storage
    // is complete, and neither may outlive the other.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &bytes : storage)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, static_cast<int>(out.handle()), STDOUT_FILENO);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path to the executable itself.
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return run;
    }
    run.bStarted = true;
    int status = 0;
    rusage usage{};
    pid_t waited = -1;
    // The wait is retried while a signal interrupts it, so an interrupted wait does not end the
    // run early.
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return run;
    run.wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // A child ended by a signal reports -1.
    run.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    // The child wrote through the shared descriptor, so reading starts again from the file's
    // beginning.
    out.seek(0);
    run.strOut = QString::fromLocal8Bit(out.readAll());
    return run;
}
