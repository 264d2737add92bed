// The engine's log: the process's standard output, reopened onto "Log.txt" in the
// working folder and unbuffered, so anything the application prints lands beside the
// engine's own lines and a crash loses none of them.
#include "internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

// Set when "Log.txt" could not be opened: standard output then goes to /dev/null,
// and the engine does not bother to write its lines there.
bool logDiscarded = false;

}  // namespace

void OpenLog()
{
    std::fflush(stdout);
    int fd = open("Log.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int why = errno;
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
        std::fprintf(stderr, "Veltrix: the log \"Log.txt\" cannot be written (%s); its lines are discarded\n",
                     std::strerror(why));
}

bool LogWritten()
{
    return !logDiscarded;
}

void LogLine(const char* format, ...)
{
    if (logDiscarded) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}

void LogBlock(const char* text, size_t size)
{
    if (logDiscarded) return;
    std::fwrite(text, 1, size, stdout);
    std::fflush(stdout);
}
