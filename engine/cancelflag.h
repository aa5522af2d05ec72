#pragma once

#include <atomic>
#include <memory>

class QEventLoop;

// A request to stop, shared between whoever may ask for it (a Cancel button)
// and the work that looks at it (a batch on a worker thread). Copies share
// one flag; a default one is never raised unless someone holding it asks.
class CCancelFlag
{
public:
    // How often a waiting event loop looks at the flag.
    static constexpr int POLL_INTERVAL_MS = 20;

    CCancelFlag();

    void Cancel() const;
    bool IsCancelled() const;
    // The loop quits soon after the flag is raised; the caller still checks
    // IsCancelled() before it runs the loop at all.
    void QuitOnCancel(QEventLoop &loop) const;

private:
    std::shared_ptr<std::atomic_bool> m_pCancelled;
};
