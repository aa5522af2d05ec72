// CWindowFinder: finds players again through the window's own discovery.
#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "playerfinder.h"
#include "sweeprange.h"

class CSetupManager;

// The window's discovery as the engine's player finder, for work that runs
// on a worker thread (a firmware batch waiting for its players to come back,
// a plan). Made and destroyed on the user-interface thread, where the
// manager lives, and it must outlive the work that uses it. The sweeps are
// posted to that thread; the answers are heard through the manager's
// announcement observer, so the window's own list of players is never
// emptied under the user's eyes.
class CWindowFinder : public CPlayerFinder
{
public:
    // range: what the sweeps cover; the manager's address's /24 without one.
    explicit CWindowFinder(CSetupManager &manager, std::optional<CSweepRange> range = {});
    ~CWindowFinder() override;
    CWindowFinder(const CWindowFinder &) = delete;
    CWindowFinder &operator=(const CWindowFinder &) = delete;

    // The window's players now, ordered by address.
    QList<CDeviceSummary> Devices() const override;
    // The manager's address when the finder was made.
    QString SweepAddress() const override { return m_strSweepIp; }
    // Any thread but the user interface's, whose events it waits for.
    QHash<QString, CDeviceSummary> FindAgain(const QSet<QString> &udns,
                                             const QDeadlineTimer &deadline) override;

private:
    class CHeard;

    void PostSweep();

    CSetupManager &m_manager;
    const std::optional<CSweepRange> m_range;
    const QString m_strSweepIp;
    // Lives on the user-interface thread: the sweeps posted to it run there.
    QObject m_sweeper;
    std::shared_ptr<CHeard> m_pHeard;
    int m_nObserver = 0;
};
