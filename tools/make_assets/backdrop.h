// SPDX-License-Identifier: Zlib
// Painting the background picture from a short script of drawing commands.
#ifndef KRUMMBOLT_TOOLS_BACKDROP_H
#define KRUMMBOLT_TOOLS_BACKDROP_H

#include "pixel_font.h"

#include <string>

// Runs the painting script at path (see assets/tlo.txt for its commands) into
// picture; glyph and text commands stamp cells of font. On failure returns false
// and says why in error, with the line number.
bool PaintBackdrop(const std::string& path, const PixelFont& font, RgbaImage& picture, std::string& error);

#endif
