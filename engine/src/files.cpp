// SPDX-License-Identifier: Zlib
// Files the engine reads: only regular files are opened.
#include "internal.h"

#include <sys/stat.h>

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::FILE* OpenRegularFile(const std::string& path)
{
    return IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
}
