// A firmware batch of 32 players from the desktop's overview against the
// command line's `firmware --all --parallel 8 --expect-version` for the same
// rollout: the same image, the same reference players, the same version
// check. Each tool runs in a child process of its own, so its peak resident
// memory is its own; the players run in this process. Rounds alternate which
// tool goes first, so a machine busy with something else slows both alike.
//
// The desktop's time runs from the click on Firmware to the end of the
// batch (the window has found the players before). The command line's runs
// from its start to its exit, less the fixed time its discovery listens
// (--wait), which the window spent before the click; its start-up stays in.
//
//   bench_firmware_batch [--size-mib N] [--rounds N] [--players N]

#include <algorithm>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "roundstats.h"
#include "childrun.h"
#include "desktoprun.h"
#include "firmwareimage.h"
#include "isolatednetwork.h"
#include "simnetwork.h"

namespace {

constexpr qint64 MIB = 1024 * 1024;
// Every player's download is read and hashed by the one thread of the
// reference players, and the server serves 16 at once: with a much larger
// image on a busy machine the players queued behind the first 16 wait past
// the reference player's idle time-out and give up.
constexpr int DEFAULT_SIZE_MIB = 16;
constexpr int DEFAULT_ROUNDS = 3;
constexpr int DEFAULT_PLAYERS = 32;
constexpr int FIRST_HOST = 20;
// Both tools talk to this many players at once.
constexpr int PARALLEL = 8;
// The command line's discovery listens this long before the rollout.
constexpr int CLI_WAIT_SECONDS = 1;
// A restarting player is away this long, as a quick real one is.
constexpr int AWAY_MS = 500;
// Downloads and return each; reached only when something is broken.
constexpr int TIMEOUT_SECONDS = 300;
// Goals: the desktop's batch costs at most 10% more time than the command
// line's, and holds at most the image plus this much more than before it.
constexpr double TIME_RATIO_GOAL = 1.1;
constexpr qint64 MEMORY_ALLOWANCE = 64 * MIB;
// "KSFW 9.RR.T\n": the players take the version from the image's first
// line; every run a new one, so that no player passes for updated by the
// version it had already.
constexpr qsizetype HEADER_SIZE = 12;

struct CRun
{
    double ms = 0;
    long processPeakKiB = 0;
    long batchPeakKiB = 0;
    long before = 0;
    int copies = 0;
};

double MiB(double kib)
{
    return kib / 1024.0;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QStringLiteral("unknown");
}

// Gives the image its new version, in its first line and in its name.
QString Version(const QString &folder, QString &path, int round, int tool)
{
    const QString version = QStringLiteral("9.%1.%2").arg(round, 2, 10, QLatin1Char('0')).arg(tool);
    const QString renamed = folder + QStringLiteral("/ks210_%1.bin").arg(version);
    QFile file(path);
    if (!file.rename(renamed) || !file.open(QIODevice::ReadWrite))
        return {};
    const QByteArray header = "KSFW " + version.toLatin1() + '\n';
    if (header.size() != HEADER_SIZE || file.write(header) != HEADER_SIZE)
        return {};
    path = renamed;
    return version;
}

bool AllRun(const CSimNetwork &network, const QStringList &players, const QString &version)
{
    for (const QString &ip : players) {
        if (network.State(ip).m_strFirmVersion != version) {
            std::fprintf(stderr, "%s runs %s, not %s\n", qPrintable(ip),
                         qPrintable(network.State(ip).m_strFirmVersion), qPrintable(version));
            return false;
        }
    }
    return true;
}

std::optional<CRun> RunDesktop(const QString &image, int players)
{
    const CChildRun child =
        CChildRun::Run(QCoreApplication::applicationFilePath(),
                       DesktopRun::Arguments(image, players, TIMEOUT_SECONDS * 1000));
    if (child.nExitCode != 0) {
        std::fprintf(stderr, "desktop run failed (%d): %s\n", child.nExitCode,
                     qPrintable(child.strOut));
        return std::nullopt;
    }
    CRun run;
    run.processPeakKiB = child.peakKiB;
    for (const QString &pair : child.strOut.trimmed().split(QLatin1Char(' '))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (name == QLatin1String("elapsed_ms"))
            run.ms = value.toDouble();
        else if (name == QLatin1String("batch_peak_kib"))
            run.batchPeakKiB = value.toLong();
        else if (name == QLatin1String("rss_before_kib"))
            run.before = value.toLong();
        else if (name == QLatin1String("copies"))
            run.copies = value.toInt();
    }
    return run;
}

std::optional<CRun> RunCli(const QString &image, const QString &version, int players)
{
    const CChildRun child = CChildRun::Run(
        QStringLiteral(KESTAVON_CLI_EXECUTABLE),
        {QStringLiteral("--all"), QStringLiteral("--wait"), QString::number(CLI_WAIT_SECONDS),
         QStringLiteral("--parallel"), QString::number(PARALLEL), QStringLiteral("firmware"), image,
         QStringLiteral("--expect-version"), version, QStringLiteral("--timeout"),
         QString::number(TIMEOUT_SECONDS)});
    const int updated =
        static_cast<int>(child.strOut.count(QStringLiteral(": updated to ") + version));
    if (child.nExitCode != 0 || updated != players) {
        std::fprintf(stderr, "command line run failed (%d, %d updated): %s\n", child.nExitCode,
                     updated, qPrintable(child.strOut));
        return std::nullopt;
    }
    CRun run;
    run.ms = child.wallMs - CLI_WAIT_SECONDS * 1000.0;
    run.processPeakKiB = child.peakKiB;
    return run;
}

int RunBench(const QCommandLineParser &parser)
{
    KestavonTest::RequireIsolatedNetwork();
    const qint64 sizeMib = std::max(1, parser.value(QStringLiteral("size-mib")).toInt());
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    const int count = std::clamp(parser.value(QStringLiteral("players")).toInt(), 1, 200);

    QStringList players;
    QList<CSimPlayerConfig> configs;
    for (int i = 0; i < count; ++i) {
        const QString ip = QStringLiteral("127.0.0.%1").arg(FIRST_HOST + i);
        players.append(ip);
        configs.append(CSimPlayerConfig::ForAddress(ip));
    }
    CSimNetwork network;
    network.SetUnreachableTime(AWAY_MS);
    QString error;
    if (!network.Start(configs, &error)) {
        std::fprintf(stderr, "cannot start the reference players: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    QString image = folder.filePath(QStringLiteral("image.bin"));
    if (CFirmwareImage::Write(image, sizeMib * MIB).sha256Hex.isEmpty()) {
        std::fprintf(stderr, "cannot write the image\n");
        return 1;
    }
    std::printf("%d players, a %lld MiB image, %d rounds, %u cores, load average at start: %s\n",
                count, static_cast<long long>(sizeMib), rounds, std::thread::hardware_concurrency(),
                qPrintable(LoadAverage()));

    QList<double> desktopMs, cliMs, ratios;
    long desktopProcessPeak = 0, desktopBatchGrowth = 0, cliPeak = 0;
    int copies = 0;
    for (int round = 0; round < rounds; ++round) {
        std::optional<CRun> desktop, cli;
        for (int step = 0; step < 2; ++step) {
            const bool desktopTurn = (step == 0) == (round % 2 == 0);
            const QString version = Version(folder.path(), image, round, desktopTurn ? 0 : 1);
            if (version.isEmpty()) {
                std::fprintf(stderr, "cannot version the image\n");
                return 1;
            }
            if (desktopTurn)
                desktop = RunDesktop(image, count);
            else
                cli = RunCli(image, version, count);
            if (!(desktopTurn ? desktop : cli) || !AllRun(network, players, version))
                return 1;
        }
        desktopMs.append(desktop->ms);
        cliMs.append(cli->ms);
        ratios.append(desktop->ms / cli->ms);
        desktopProcessPeak = std::max(desktopProcessPeak, desktop->processPeakKiB);
        desktopBatchGrowth = std::max(desktopBatchGrowth, desktop->batchPeakKiB - desktop->before);
        cliPeak = std::max(cliPeak, cli->processPeakKiB);
        copies = std::max(copies, desktop->copies);
        std::printf("  round %d: desktop %.0f ms (peak %.1f MiB, batch %.1f MiB over %.1f MiB "
                    "before), command line %.0f ms (peak %.1f MiB), ratio %.3f\n",
                    round, desktop->ms, MiB(desktop->processPeakKiB),
                    MiB(desktop->batchPeakKiB - desktop->before), MiB(desktop->before), cli->ms,
                    MiB(cli->processPeakKiB), desktop->ms / cli->ms);
    }
    const double fileMiB = static_cast<double>(sizeMib);
    const double goalMiB = fileMiB + static_cast<double>(MEMORY_ALLOWANCE / MIB);
    std::printf("desktop: median %.0f ms, worst %.0f ms; command line: median %.0f ms, worst %.0f "
                "ms\n",
                Median(desktopMs), Worst(desktopMs), Median(cliMs), Worst(cliMs));
    std::printf("time ratio desktop / command line: median %.3f, worst %.3f (goal <= %.2f)\n",
                Median(ratios), Worst(ratios), TIME_RATIO_GOAL);
    std::printf("desktop batch memory over the window before it: worst %.1f MiB (goal <= %.0f "
                "MiB: the %.0f MiB file + %lld MiB); whole desktop process peak %.1f MiB; command "
                "line process peak %.1f MiB\n",
                MiB(desktopBatchGrowth), goalMiB, fileMiB,
                static_cast<long long>(MEMORY_ALLOWANCE / MIB), MiB(desktopProcessPeak),
                MiB(cliPeak));
    std::printf("image copies held by the desktop at once: %d\n", copies);
    std::printf("load average at end: %s\n", qPrintable(LoadAverage()));
    const bool met =
        Median(ratios) <= TIME_RATIO_GOAL && MiB(desktopBatchGrowth) <= goalMiB && copies == 1;
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], DesktopRun::CHILD_FLAG) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Nothing of the user's is read or remembered.
        const QTemporaryDir folders;
        qputenv("XDG_CONFIG_HOME", folders.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folders.filePath(QStringLiteral("data")).toLocal8Bit());
        QApplication app(argc, argv);
        KestavonTest::RequireIsolatedNetwork();
        return DesktopRun::Main(QCoreApplication::arguments().mid(1));
    }
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("size-mib"), QStringLiteral("Image size."),
                      QStringLiteral("N"), QString::number(DEFAULT_SIZE_MIB)});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("Rounds of both tools."),
                      QStringLiteral("N"), QString::number(DEFAULT_ROUNDS)});
    parser.addOption({QStringLiteral("players"), QStringLiteral("Reference players."),
                      QStringLiteral("N"), QString::number(DEFAULT_PLAYERS)});
    parser.process(app);
    return RunBench(parser);
}
