#pragma once

#include <QStringList>

// The desktop's side, in a child process of its own so that its peak memory
// is its own: the real main window, offscreen, finds the players; every row
// is chosen and the overview's Firmware button updates them all. Prints one
// line of figures (see desktoprun.cpp) and returns 0 when every player
// reports the new version.
namespace DesktopRun {

inline constexpr char CHILD_FLAG[] = "--desktop-child";

// arguments: image path, player count, time-out in ms.
QStringList Arguments(const QString &image, int players, int timeoutMs);
int Main(const QStringList &arguments);

} // namespace DesktopRun
