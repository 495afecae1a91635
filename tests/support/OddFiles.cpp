/*
 * Lists the odd file kinds that the file layer is tested against and creates each of them at a
 * given path with POSIX calls. It also makes sparse files by truncating an empty file up to a
 * size.
 */
#include "tests/support/OddFiles.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const std::vector<SOddFile>& GetOddFiles()
{
    static const std::vector<SOddFile> files = {
        {"fifo", EFileRefusal::Fifo},          {"device", EFileRefusal::Device},
        {"folder", EFileRefusal::Folder},      {"dangling link", EFileRefusal::DanglingLink},
        {"link loop", EFileRefusal::LinkLoop},
    };
    return files;
}

bool MakeOddFile(const std::string& path, const char* what)
{
    if (std::strcmp(what, "fifo") == 0)
        return mkfifo(path.c_str(), 0644) == 0;
    if (std::strcmp(what, "device") == 0)
        return symlink("/dev/null", path.c_str()) == 0; // a link to a device is a device to the reader
    if (std::strcmp(what, "folder") == 0)
        return mkdir(path.c_str(), 0755) == 0;
    // The target is a sibling name that is never created, so the link points nowhere.
    if (std::strcmp(what, "dangling link") == 0)
        return symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
    // Two links point at each other. If the second cannot be made, the first remains as a dangling
    // link and false is returned.
    if (std::strcmp(what, "link loop") == 0)
        return symlink((path + ".back").c_str(), path.c_str()) == 0 &&
               symlink(path.c_str(), (path + ".back").c_str()) == 0;
    return false;
}

bool MakeSparseFile(const std::string& path, uint64_t size)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // ftruncate sets the length without writing any data; the descriptor is closed whether or not
    // it succeeded.
    const bool made = ftruncate(fd, static_cast<off_t>(size)) == 0;
    close(fd);
    return made;
}
