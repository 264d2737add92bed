// SPDX-License-Identifier: Zlib
// The engine's log: the process's standard output, reopened onto "Log.txt" in the
// working folder and unbuffered, so anything the application prints lands beside the
// engine's own lines and a crash loses none of them.
#include "internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

const char* const kLogName = "Log.txt";

// Opens the log for writing, emptied, when it is a regular file or does not exist yet;
// -1 otherwise, with why saying what was wrong. Never waits: a named pipe would hold
// open() until a reader came, so the file is opened without blocking and anything but
// a regular file is refused.
int OpenLogFile(std::string& why)
{
    int fd = open(kLogName, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        close(fd);
        return -1;
    }
    if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        why = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// When "Log.txt" cannot be opened, standard output goes to /dev/null, and the engine
// does not bother to write its lines there.
void OpenLog()
{
    bool& logDiscarded = Internals().log.discarded;
    std::fflush(stdout);
    std::string why;
    int fd = OpenLogFile(why);
    logDiscarded = fd < 0;
    // Descriptor 1 stays open whatever happens: left closed, the next file or socket
    // opened (the X connection) would take its number and receive the log.
    if (logDiscarded) fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && fd != STDOUT_FILENO) {
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    std::clearerr(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (logDiscarded)
        std::fprintf(stderr, "Veltrix: the log \"%s\" cannot be written (%s); its lines are discarded\n", kLogName,
                     why.c_str());
}

bool LogWritten()
{
    return !Internals().log.discarded;
}

void LogLine(const char* format, ...)
{
    if (Internals().log.discarded) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}

void LogBlock(const char* text, size_t size)
{
    if (Internals().log.discarded) return;
    std::fwrite(text, 1, size, stdout);
    std::fflush(stdout);
}
