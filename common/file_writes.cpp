// SPDX-License-Identifier: Zlib
#include "file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Tries this many names for a temporary file before giving up: another writer of the
// same target may hold one for a moment, a stale one may be left from a crash.
const int kTemporaryNames = 100;

// Restores errno when it goes out of scope, so that clean-up keeps the cause.
class KeepErrno {
public:
    KeepErrno() : saved_(errno) {}
    ~KeepErrno() { errno = saved_; }

private:
    int saved_;
};

// The file a write to target reaches: the file a symbolic link names when it exists,
// else target itself. Empty, errno set, when the link cannot be followed.
fs::path RealTarget(const std::string& target)
{
    std::error_code error;
    if (!fs::exists(target, error)) return target;
    fs::path real = fs::canonical(target, error);
    if (error) {
        errno = error.value();
        return {};
    }
    return real;
}

// Makes a new, empty file beside real, hidden and named after it, with the usual
// permissions, or with those of real when it is a regular file. Its path, or empty
// (errno set).
std::string MakeTemporaryBeside(const fs::path& real)
{
    fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
    std::string stem = "." + real.filename().string() + "." + std::to_string(getpid()) + ".";
    for (int n = 0; n < kTemporaryNames; ++n) {
        std::string path = (folder / (stem + std::to_string(n))).string();
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "";
        struct stat old;
        bool ok = lstat(real.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || fchmod(fd, old.st_mode & 07777) == 0;
        ok = close(fd) == 0 && ok;
        if (ok) return path;
        KeepErrno keep;
        unlink(path.c_str());
        return "";
    }
    errno = EEXIST;
    return "";
}

// Renames the temporary file to real, where nothing may be unless placing allows it.
bool Place(const std::string& temporary, const fs::path& real, Placing placing)
{
    if (placing != Placing::NewOnly) return std::rename(temporary.c_str(), real.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, real.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system (or C library) that cannot rename without replacing: a hard link
    // is made only where nothing is, too.
    if (link(temporary.c_str(), real.c_str()) != 0) return false;
    unlink(temporary.c_str());
    return true;
}

}  // namespace

WriteStep WriteBesideAndRename(const std::string& target, const std::function<bool(const std::string&)>& fill,
                               Placing placing)
{
    fs::path real = placing == Placing::Replace ? RealTarget(target) : fs::path(target);
    if (real.empty()) return WriteStep::Resolve;
    std::string temporary = MakeTemporaryBeside(real);
    if (temporary.empty()) return WriteStep::Beside;
    WriteStep step = WriteStep::Fill;
    try {
        if (fill(temporary)) step = Place(temporary, real, placing) ? WriteStep::Done : WriteStep::Place;
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    if (step != WriteStep::Done) {
        KeepErrno keep;
        unlink(temporary.c_str());
    }
    return step;
}

bool AppendOrCutBack(const std::string& path, const std::function<bool()>& append)
{
    struct stat before;
    bool existed = stat(path.c_str(), &before) == 0;
    // Should even this fail, the caller's report of the failed append is all there is.
    auto cutBack = [&] {
        KeepErrno keep;
        int cut = existed ? truncate(path.c_str(), before.st_size) : unlink(path.c_str());
        static_cast<void>(cut);
    };
    try {
        if (append()) return true;
    } catch (...) {
        cutBack();
        throw;
    }
    cutBack();
    return false;
}
