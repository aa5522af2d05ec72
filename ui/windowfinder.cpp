#include "windowfinder.h"

#include <mutex>

#include <QEventLoop>
#include <QTimer>

#include "setupmanager.h"
#include "sitediscovery.h"
#include "threadhandover.h"

// The answers of one round of sweeps, written by the announcement threads.
class CWindowFinder::CHeard
{
public:
    // A new round: only these udns are listened for, and nothing heard yet.
    void Begin(const QSet<QString> &udns)
    {
        std::lock_guard lock(m_mutex);
        m_wanted = udns;
        m_heard.clear();
    }

    void Hear(const CDeviceSummary &device)
    {
        std::lock_guard lock(m_mutex);
        if (m_wanted.contains(device.udn))
            m_heard[device.udn].append(device);
    }

    // The udns heard from one address only in this round.
    QHash<QString, CDeviceSummary> Take()
    {
        std::lock_guard lock(m_mutex);
        QHash<QString, CDeviceSummary> found;
        for (auto it = m_heard.cbegin(); it != m_heard.cend(); ++it) {
            if (CSiteDiscovery::DuplicateUdns(*it).isEmpty())
                found.insert(it.key(), it->last());
        }
        m_wanted.clear();
        m_heard.clear();
        return found;
    }

private:
    std::mutex m_mutex;
    QSet<QString> m_wanted;
    QHash<QString, QList<CDeviceSummary>> m_heard;
};

CWindowFinder::CWindowFinder(CSetupManager &manager, std::optional<CSweepRange> range)
    : m_manager(manager), m_range(std::move(range)), m_strSweepIp(manager.GetLocalIp()),
      m_pHeard(std::make_shared<CHeard>())
{
    m_nObserver = m_manager.AddAnnouncementObserver(
        [heard = m_pHeard](const CDeviceSummary &device) { heard->Hear(device); });
}

CWindowFinder::~CWindowFinder()
{
    // Once removed, no announcement thread is inside the observer any more.
    m_manager.RemoveAnnouncementObserver(m_nObserver);
}

QList<CDeviceSummary> CWindowFinder::Devices() const
{
    QList<CDeviceSummary> devices = m_manager.GetDevices();
    CSiteDiscovery::SortByAddress(devices);
    return devices;
}

void CWindowFinder::PostSweep()
{
    QMetaObject::invokeMethod(&m_sweeper,
                              ThreadHandover::Handed([manager = &m_manager, range = m_range] {
                                  manager->SweepNow(range);
                              }),
                              Qt::QueuedConnection);
}

QHash<QString, CDeviceSummary> CWindowFinder::FindAgain(const QSet<QString> &udns,
                                                        const QDeadlineTimer &deadline)
{
    QHash<QString, CDeviceSummary> found;
    while (found.size() < udns.size() && !deadline.hasExpired()) {
        // Only answers to this round's sweep count, as a player that moved
        // may still be listed at its old address.
        m_pHeard->Begin(udns);
        PostSweep();
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(CSiteDiscovery::RESWEEP_INTERVAL_MS,
                                            std::max<qint64>(0, deadline.remainingTime())),
                           &loop, &QEventLoop::quit);
        loop.exec();
        const QHash<QString, CDeviceSummary> round = m_pHeard->Take();
        for (auto it = round.cbegin(); it != round.cend(); ++it)
            found.insert(it.key(), *it);
    }
    return found;
}
