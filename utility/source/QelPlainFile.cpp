/*
 * Reads files of the disk only after checking what kind of entry their name is. OpenPlainFile
 * classifies the name with stat and opens it without blocking. It then checks the opened
 * descriptor again for type and size, and clears O_NONBLOCK before handing it to the caller, who
 * must close it. ReadPlainFile resolves the name ignoring case and reads the whole file through
 * that descriptor. KeepDamagedFile renames a file to the first free numbered name without
 * replacing anything, then flushes the folder so the rename persists.
 */
#include "utility/source/QelPlainFile.h"

#include "utility/source/QelPathResolve.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Only a regular file passes. A type not tested here is reported as Unreadable.
EFileRefusal ClassifyMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EFileRefusal::None;
    if (S_ISDIR(mode))
        return EFileRefusal::Folder;
    if (S_ISFIFO(mode))
        return EFileRefusal::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return EFileRefusal::Device;
    if (S_ISSOCK(mode))
        return EFileRefusal::Socket;
    return EFileRefusal::Unreadable;
}

// Why stat failed: a missing name, a link to nothing, or links in a circle.
EFileRefusal ClassifyMissing(const std::string& path, int error)
{
    // stat reports ELOOP when following links never reaches a real entry.
    if (error == ELOOP)
        return EFileRefusal::LinkLoop;
    struct stat entry;
    // stat gives ENOENT both for a missing name and for a link whose target is missing. Only
    // lstat, which finds the link itself, tells them apart.
    if (error == ENOENT && lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode))
        return EFileRefusal::DanglingLink;
    // ENOTDIR means an earlier component is a file, so the name cannot exist and is reported as
    // missing.
    return error == ENOENT || error == ENOTDIR ? EFileRefusal::Missing : EFileRefusal::Unreadable;
}

// Checks what the descriptor is before anything is read from it.
EFileRefusal CheckOpened(int fd, uint64_t limit, uint32_t& size)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return EFileRefusal::Unreadable;
    EFileRefusal refusal = ClassifyMode(info.st_mode);
    if (refusal != EFileRefusal::None)
        return refusal;
    // The size has to fit both the caller's limit and the 32-bit size handed back.
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > limit ||
        static_cast<uint64_t>(info.st_size) > UINT32_MAX)
        return EFileRefusal::Oversized;
    size = static_cast<uint32_t>(info.st_size);
    return EFileRefusal::None;
}
} // namespace

const char* DescribeFileRefusal(EFileRefusal refusal)
{
    switch (refusal)
    {
    case EFileRefusal::None:
        return "can be read";
    case EFileRefusal::Missing:
        return "does not exist";
    case EFileRefusal::Folder:
        return "is a folder, not a file";
    case EFileRefusal::Fifo:
        return "is a named pipe, not a file";
    case EFileRefusal::Device:
        return "is a device, not a file";
    case EFileRefusal::Socket:
        return "is a socket, not a file";
    case EFileRefusal::DanglingLink:
        return "is a link to nothing";
    case EFileRefusal::LinkLoop:
        return "is a link that leads round in a loop";
    case EFileRefusal::Oversized:
        return "is far larger than such a file can be";
    case EFileRefusal::Unreadable:
        break;
    }
    return "cannot be read";
}

int OpenPlainFile(const std::string& path, uint64_t limit, uint32_t& size, EFileRefusal& refusal)
{
    // What the name is comes first, so that a device is never opened at all; the
    // open cannot block (a pipe put there meanwhile) and the check is made again on
    // what was opened.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        refusal = ClassifyMissing(path, errno);
        return -1;
    }
    refusal = ClassifyMode(info.st_mode);
    if (refusal != EFileRefusal::None)
        return -1;
    // O_CLOEXEC keeps the descriptor out of spawned programs. O_NOCTTY stops a terminal from
    // becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        // The name may have vanished or become a looping link since the stat, so it is classified
        // again.
        refusal = errno == ENOENT || errno == ELOOP ? ClassifyMissing(path, errno) : EFileRefusal::Unreadable;
        return -1;
    }
    // The opened entry may differ from the one stat saw, so its type and size are checked on the
    // descriptor itself.
    refusal = CheckOpened(fd, limit, size);
    if (refusal == EFileRefusal::None)
    {
        // Blocking reads are restored for the caller. If that fails, the descriptor is closed and
        // the file refused.
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            return fd;
        refusal = EFileRefusal::Unreadable;
    }
    close(fd);
    return -1;
}

bool ReadPlainFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, EFileRefusal& refusal)
{
    bytes.clear();
    uint32_t size = 0;
    // The name is resolved ignoring case first, and the size_t limit widens to uint64_t.
    int fd = OpenPlainFile(ResolvePathNoCase(path), limit, size, refusal);
    if (fd < 0)
        return false;
    bytes.resize(size);
    size_t done = 0;
    // Reads repeat until every byte has arrived. EINTR is retried, while an error or an early end
    // (the file shrank) fails the whole read and leaves bytes empty.
    while (done < size)
    {
        ssize_t got = read(fd, bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    if (done == size)
        return true;
    bytes.clear();
    refusal = EFileRefusal::Unreadable;
    return false;
}

bool SyncFolder(const std::string& folder)
{
    // An empty folder means the current one.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    // errno is kept across close so that the caller sees fsync's error.
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

namespace
{
// Renames without ever replacing what has the new name; false with EEXIST when
// something does.
bool RenameAside(const std::string& from, const std::string& to)
{
    // With RENAME_NOREPLACE the call fails with EEXIST when the new name is taken.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS are taken as the flag not being available. Other errors, EEXIST among
    // them, are passed on.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a link under the new name, then the old one goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    // link already failed with EEXIST if the name was taken, so nothing was replaced.
    unlink(from.c_str());
    return true;
}
} // namespace

std::string GetDamagedCopyName(const std::string& path, int number)
{
    // For "options.cfg", number 1 gives "options.cfg.damaged" and number 3 gives
    // "options.cfg.damaged.3".
    return path + DAMAGED_FILE_SUFFIX + (number > 1 ? "." + std::to_string(number) : std::string());
}

std::string KeepDamagedFile(const std::string& path)
{
    const std::string found = ResolvePathNoCase(path);
    struct stat entry;
    // lstat is used so that a link, even one to a regular file, is left where it is.
    if (lstat(found.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return std::string();
    for (int number = 1; number <= DAMAGED_COPY_LIMIT; ++number)
    {
        const std::string kept = GetDamagedCopyName(found, number);
        // Numbers are tried in order. A taken name moves on to the next, and any other error ends
        // the attempt.
        if (RenameAside(found, kept))
        {
            const size_t slash = kept.rfind('/');
            // "/x.damaged" syncs "/" through substr(0, 1), and a bare name syncs the current
            // folder. The sync result does not change the return value.
            SyncFolder(slash == std::string::npos ? std::string() : kept.substr(0, slash == 0 ? 1 : slash));
            return kept;
        }
        if (errno != EEXIST)
            break;
    }
    return std::string();
}
