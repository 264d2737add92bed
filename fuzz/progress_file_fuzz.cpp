// SPDX-License-Identifier: Zlib
// The progress file's reader on any bytes. Whatever the file holds, it is read whole or
// not at all, and what it reads is written back to a text that reads as the same.
#include "fuzz_check.h"
#include "progress_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Progress progress;
    int line = 0;
    const ProgressText read = ParseProgress(text, progress, &line);
    if (read != ProgressText::Read) {
        Check(progress == Progress(), "a file not read whole gives no progress");
        Check(line >= 1, "a file not read names the line it stopped at");
        return 0;
    }
    Check(progress.highestLevel >= 1, "the highest level is a level");
    for (const auto& [level, best] : progress.best)
        Check(level >= 1 && best.frames >= 1 && best.points >= 0, "every best is of a level, in time and points");
    Progress again;
    Check(ParseProgress(FormatProgress(progress), again) == ProgressText::Read && again == progress,
          "what is read is written back as the same");
    return 0;
}
