// SPDX-License-Identifier: Zlib
// The text stream on any bytes: line feeds, carriage returns, NULs, runs of spaces.
// The input is cut into pieces at 0xFF bytes, each streamed by its own call, on a
// small grid so that wrapping and scrolling happen often. After every call the
// engine's counters must agree with the buffer it holds.
#include "fuzz_check.h"

#include <veltrix/veltrix.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

Engine& TheEngine()
{
    static Engine engine;  // writes Log.txt in the working directory once
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Engine& engine = TheEngine();
    engine.ClearText();
    engine.width = 80;
    engine.height = 64;
    engine.glyphWidth = engine.glyphHeight = 8;  // a grid of 10 x 8 cells
    const int cols = engine.width / engine.glyphWidth;

    bool sawNul = false;
    const char* begin = reinterpret_cast<const char*>(data);
    const char* end = begin + size;
    while (begin <= end) {
        const char* cut = std::find(begin, end, '\xFF');
        std::string piece(begin, cut);
        sawNul = sawNul || piece.find('\0') != std::string::npos;
        int linesBefore = engine.lines;
        int textYBefore = engine.textY;
        engine << piece;

        Check(engine.column >= 0 && engine.column < cols, "column within the line");
        Check(engine.lines >= linesBefore, "line breaks only grow");
        Check(engine.textY <= textYBefore && engine.textY % engine.glyphHeight == 0,
              "scrolling moves up by whole rows");
        Check(textYBefore - engine.textY <= (engine.lines - linesBefore) * engine.glyphHeight,
              "a call scrolls at most by the lines it added");
        if (!sawNul) {
            // Without NULs every line feed in the buffer was counted, and no run of
            // spaces from one call survives.
            Check(std::count(engine.text.begin(), engine.text.end(), '\n') == engine.lines,
                  "lines counts the buffer's line feeds");
        }
        if (cut == end) break;
        begin = cut + 1;
    }
    return 0;
}
