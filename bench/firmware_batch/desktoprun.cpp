#include "answeringrows.h"
#include "desktoprun.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "batchactions.h"
#include "filechooser.h"
#include "firmwareversionguess.h"
#include "halvorinsetup101dlg.h"
#include "messagebox.h"
#include "overviewmodel.h"
#include "overviewpage.h"
#include "uploadfile.h"

namespace {

// Every wait here ends by itself; the window finding 32 players on loopback
// in this time is broken, not slow.
constexpr int FIND_TIMEOUT_MS = 60000;
// How often the image copies alive are counted during the batch.
constexpr int COPIES_POLL_MS = 5;

// A figure of the kernel's for this process, in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// From here on VmHWM is the peak of what follows.
void ResetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// Serves events meanwhile, asleep between them.
void Sleep(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int RowsWith(const COverviewModel &model, const QString &text)
{
    int rows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, COverviewModel::COL_ACTION).data().toString() == text)
            ++rows;
    }
    return rows;
}

} // namespace

QStringList DesktopRun::Arguments(const QString &image, int players, int timeoutMs)
{
    return {QLatin1String(CHILD_FLAG), image, QString::number(players), QString::number(timeoutMs)};
}

int DesktopRun::Main(const QStringList &arguments)
{
    if (arguments.size() < 4)
        return 2;
    const QString image = arguments.at(1);
    const int players = arguments.at(2).toInt();
    const int timeoutMs = arguments.at(3).toInt();
    const QString version = CFirmwareVersionGuess::FromFileName(image);

    CHalvorinSetup101Dlg window;
    window.show();
    const COverviewModel &model = window.OverviewModel();
    QElapsedTimer finding;
    finding.start();
    while ((AnsweringRows(model) < players || model.ReadsPending() > 0 || window.IsSearching()) &&
           finding.elapsed() < FIND_TIMEOUT_MS)
        Sleep(COPIES_POLL_MS);
    if (AnsweringRows(model) < players) {
        std::fprintf(stderr, "the window found %d of %d players\n", AnsweringRows(model), players);
        return 1;
    }
    window.Overview().Table()->selectAll();
    const QFileInfo file(image);
    CFileChooser::SetInterceptor([file] {
        return std::optional<CFileChooser::SChoice>({file.absolutePath(), file.fileName()});
    });
    CMessageBox::SetInterceptor([](const CMessageBox::SRequest &) { return QMessageBox::Yes; });
    CBatchActions &batch = window.BatchActions();
    batch.Firmware().SetTimeoutMs(timeoutMs);

    const long rssBefore = StatusKiB("VmRSS");
    ResetPeak();
    int copies = 0;
    QElapsedTimer timer;
    timer.start();
    // Waits as the window does, asleep between events: a loop that spun
    // would take a core from the batch it measures.
    QEventLoop loop;
    QObject::connect(&batch, &CBatchActions::Finished, &loop, &QEventLoop::quit);
    QTimer copiesWatch;
    QObject::connect(&copiesWatch, &QTimer::timeout, &loop,
                     [&copies] { copies = std::max(copies, CUploadFile::LiveCount()); });
    copiesWatch.start(COPIES_POLL_MS);
    batch.FirmwareButton()->click();
    if (batch.IsRunning())
        loop.exec();
    const double elapsedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int updated = RowsWith(model, QStringLiteral("updated to %1").arg(version));
    std::printf("elapsed_ms=%.1f updated=%d rss_before_kib=%ld batch_peak_kib=%ld copies=%d\n",
                elapsedMs, updated, rssBefore, StatusKiB("VmHWM"), copies);
    std::fflush(stdout);
    if (updated == players)
        return 0;
    // What became of the others, for whoever looks into a failed run.
    QMap<QString, int> outcomes;
    for (int row = 0; row < model.rowCount(); ++row)
        ++outcomes[model.index(row, COverviewModel::COL_ACTION).data().toString()];
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        std::fprintf(stderr, "%d rows: %s\n", *it, qPrintable(it.key()));
    return 1;
}
