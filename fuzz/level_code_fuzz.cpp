// SPDX-License-Identifier: Zlib
// Level codes on any bytes, taken both as a code (or a link) and as a level file. A code
// that decodes must be the very code of its level; one that does not must say why. The
// level the bytes give as a file must come back from its code and from the file text
// written from it.
#include "fuzz_check.h"
#include "level_code.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

bool SameLevel(const Level& a, const Level& b)
{
    return a.kinds == b.kinds && a.startX == b.startX && a.startY == b.startY;
}

Level LevelOfText(const std::string& text)
{
    std::istringstream in(text);
    return ParseLevel(ReadLevelLines(in));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Level decoded;
    std::string error;
    if (DecodeLevel(text, decoded, error)) {
        Check(OnBoard(decoded.startX, decoded.startY), "a decoded start square lies on the board");
        Check(EncodeLevel(decoded) == CodeOfLink(text), "a code that decodes is its level's own code");
        Check(SameLevel(LevelOfText(LevelFileText(decoded)), decoded), "a decoded level's file reads as the level");
    } else {
        Check(!error.empty(), "a refused code says why");
    }

    const Level level = LevelOfText(text);
    const std::string code = EncodeLevel(level);
    Check(code.size() <= kLevelCodeMaxLength, "no level's code is longer than the longest a code may be");
    Level back;
    Check(DecodeLevel(code, back, error) && SameLevel(back, level), "a level comes back from its code");
    Check(SameLevel(LevelOfText(LevelFileText(level)), level), "a level comes back from its file text");
    return 0;
}
