#pragma once

#include <linux/capability.h>

// While alive, the calling thread reads files by their permission bits
// alone: root's power to read any file is set aside, so that a test run as
// root meets "Permission denied" where a user would. Other threads keep
// theirs.
class CFileReadDenial
{
public:
    CFileReadDenial();
    ~CFileReadDenial();
    CFileReadDenial(const CFileReadDenial &) = delete;
    CFileReadDenial &operator=(const CFileReadDenial &) = delete;

private:
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3]{};
    bool m_bChanged = false;
};
