#include "cancelflag.h"

#include <QEventLoop>
#include <QTimer>

CCancelFlag::CCancelFlag() : m_pCancelled(std::make_shared<std::atomic_bool>(false)) {}

void CCancelFlag::Cancel() const
{
    m_pCancelled->store(true);
}

bool CCancelFlag::IsCancelled() const
{
    return m_pCancelled->load();
}

void CCancelFlag::QuitOnCancel(QEventLoop &loop) const
{
    // A timer owned by the loop, so it goes with it; polling rather than a
    // signal, as the flag may be raised on any thread without an event loop.
    auto *poll = new QTimer(&loop);
    QObject::connect(poll, &QTimer::timeout, &loop, [flag = m_pCancelled, &loop] {
        if (flag->load())
            loop.quit();
    });
    poll->start(POLL_INTERVAL_MS);
}
