#include "core/app/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The lock file itself, never what a link under its name points at (nothing is ever
// created through a link), and never blocking on a pipe. When something other than a
// plain file stands under the name, the folder it would be in is locked instead: every
// copy of the game finds the same thing there, and so locks the same.
int OpenLockFile(const char* lockPath)
{
    int fd = open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return fd;
    if (fd >= 0)
        close(fd);
    std::string folder(lockPath);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
} // namespace

bool CSingleInstance::Acquire(const char* lockPath)
{
    Release();
    int fd = OpenLockFile(lockPath);
    if (fd < 0)
        return false; // no lock file possible: do not stop the player from playing
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        bool other = errno == EWOULDBLOCK;
        close(fd);
        return other;
    }
    m_fd = fd;
    return false;
}

void CSingleInstance::Release()
{
    if (m_fd >= 0)
    {
        close(m_fd); // closing drops the lock
        m_fd = -1;
    }
}
