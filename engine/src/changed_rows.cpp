// SPDX-License-Identifier: Zlib
// What changed in a frame since it was last magnified onto the window, row by row:
// most of a game's picture stays as it was from one frame to the next, and a larger
// window holds several times its pixels, so either renderer magnifies only what changed.
#include "internal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The pixels [first, last) of a row that differ from the row as shown; false when
// none do.
bool ChangedSpan(const Uint8* row, const Uint8* shown, int rowBytes, int bytes, int& first, int& last)
{
    if (std::memcmp(row, shown, rowBytes) == 0) return false;
    auto firstByte = std::mismatch(row, row + rowBytes, shown).first - row;
    auto lastByte = rowBytes - (std::mismatch(std::make_reverse_iterator(row + rowBytes),
                                              std::make_reverse_iterator(row),
                                              std::make_reverse_iterator(shown + rowBytes)).first -
                                std::make_reverse_iterator(row + rowBytes));
    first = static_cast<int>(firstByte) / bytes;
    last = (static_cast<int>(lastByte) + bytes - 1) / bytes;
    return true;
}

// Adds the span [first, last) of row y to rects, whose last rectangle grows to take it
// in when it ends on the row above.
void AddChangedSpan(std::vector<SDL_Rect>& rects, int y, int first, int last)
{
    if (!rects.empty() && rects.back().y + rects.back().h == y) {
        SDL_Rect& band = rects.back();
        int left = std::min<int>(band.x, first), right = std::max<int>(band.x + band.w, last);
        band.x = static_cast<Sint16>(left);
        band.w = static_cast<Uint16>(right - left);
        band.h = static_cast<Uint16>(band.h + 1);
        return;
    }
    rects.push_back({static_cast<Sint16>(first), static_cast<Sint16>(y), static_cast<Uint16>(last - first), 1});
}

}  // namespace

std::vector<SDL_Rect> TakeChangedRects(const Uint8* pixels, int pitch, int width, int height, int bytes)
{
    std::vector<Uint8>& shownRows = Internals().presentation.shownRows;
    int rowBytes = width * bytes;
    std::vector<SDL_Rect> changed;
    if (shownRows.empty()) {
        shownRows.resize(static_cast<size_t>(rowBytes) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(shownRows.data() + static_cast<size_t>(y) * rowBytes, pixels + y * pitch, rowBytes);
        changed.push_back({0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)});
        return changed;
    }
    for (int y = 0; y < height; ++y) {
        const Uint8* row = pixels + y * pitch;
        Uint8* shown = shownRows.data() + static_cast<size_t>(y) * rowBytes;
        int first, last;
        if (!ChangedSpan(row, shown, rowBytes, bytes, first, last)) continue;
        std::memcpy(shown + first * bytes, row + first * bytes, (last - first) * bytes);
        AddChangedSpan(changed, y, first, last);
    }
    return changed;
}

void ForgetShownRows()
{
    Internals().presentation.shownRows.clear();
}
