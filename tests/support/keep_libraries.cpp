// SPDX-License-Identifier: Zlib
#include "keep_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace testing_support {

void KeepLibrariesLoaded()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // The loader's list is walked first and changed afterwards, never both at once.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testing_support
