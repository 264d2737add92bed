// SPDX-License-Identifier: Zlib
// Writing files so that a failure, a full disk or a file-size limit included, leaves no
// half-written file behind: a whole file is written beside its place and renamed into
// it, and an append that fails is cut back off. Shared by the engine's archive writer,
// its screenshots, the PNG writer and the tools.
#ifndef VELTRIX_COMMON_FILE_WRITES_H
#define VELTRIX_COMMON_FILE_WRITES_H

#include <functional>
#include <string>

// The step of WriteBesideAndRename that failed (errno then tells why), or Done.
enum class WriteStep {
    Done,
    Resolve,  // the target's path could not be followed to the file it names
    Beside,   // no temporary file could be made beside the target
    Fill,     // the caller's writing of the temporary file failed
    Place,    // the whole file could not take the target's place
};

// Whether the written file may take the place of one that is there.
enum class Placing {
    Replace,      // over an existing file (through a symbolic link, the file it names)
    ReplaceName,  // over whatever bears the name: a symbolic link is replaced itself
    NewOnly,      // only where nothing is; an existing name fails with errno EEXIST
};

// Writes the file at target by way of a new, empty temporary file in target's folder,
// which fill writes given its path and which is renamed into target's place once fill
// succeeded. A regular file that is replaced passes its permissions on; a new one (or
// one in the place of a link) gets the usual ones (0666 less the umask). On failure target is as it was and the temporary
// file is gone, also when fill throws (the exception then goes on to the caller).
WriteStep WriteBesideAndRename(const std::string& target, const std::function<bool(const std::string&)>& fill,
                               Placing placing = Placing::Replace);

// Runs append, which adds to the end of the file at path (making it if missing). When
// append fails, the file is cut back to the length it had, or removed when it was not
// there, also when append throws (the exception then goes on to the caller). errno is
// append's own on return. Returns append's result.
bool AppendOrCutBack(const std::string& path, const std::function<bool()>& append);

#endif
