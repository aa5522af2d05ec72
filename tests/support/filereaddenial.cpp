#include "filereaddenial.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

__user_cap_header_struct ThisThread()
{
    // pid 0: the calling thread, whose capabilities alone change.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

CFileReadDenial::CFileReadDenial()
{
    __user_cap_header_struct header = ThisThread();
    if (::syscall(SYS_capget, &header, m_saved) != 0)
        return;
    __user_cap_data_struct denied[_LINUX_CAPABILITY_U32S_3];
    for (int word = 0; word < _LINUX_CAPABILITY_U32S_3; ++word)
        denied[word] = m_saved[word];
    // Only the effective set: the permitted one keeps them, so they can be
    // taken back.
    denied[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    header = ThisThread();
    m_bChanged = ::syscall(SYS_capset, &header, denied) == 0;
}

CFileReadDenial::~CFileReadDenial()
{
    if (!m_bChanged)
        return;
    __user_cap_header_struct header = ThisThread();
    ::syscall(SYS_capset, &header, m_saved);
}
