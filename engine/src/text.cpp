// SPDX-License-Identifier: Zlib
// Text mode: the font image, the text buffer filled by the stream operators, its
// wrapping and scrolling, and the drawing of the buffer as glyph cells.
#include "internal.h"

#include <new>

#include <cstdio>

Color::Color(int red, int green, int blue) : r(red & 0xFF), g(green & 0xFF), b(blue & 0xFF) {}

void Engine::ClearText()
{
    text.clear();
    textY = 0;
    column = 0;
    lines = 0;
}

bool Engine::TextMode(std::string file, int gw, int gh)
{
    mode = 0;  // even when the font fails: the application is told by the result
    if (!OpenFont(file, gw, gh)) return false;
    // Text is laid out in window pixels, so the window maps them one to one.
    return Backend().MapLogicalSize(*this, width, height);
}

bool Engine::OpenFont(std::string file, int gw, int gh)
try {
    fontFile = file;
    delete font;  // a font loaded earlier would otherwise stay alive and registered
    font = LoadIMG(file, "");
    if (!font || !font->IsOk()) return false;
    glyphWidth = gw;
    glyphHeight = gh;
    return true;
} catch (const std::bad_alloc&) {
    LogLine("Error opening the font %s: out of memory!\n", file.c_str());
    return false;
}

bool Engine::SetFontColor(Color color)
{
    fontColor = color;
    return true;
}

//----------------------------------------------------------------------------------
// The text stream
//----------------------------------------------------------------------------------

namespace {

// A carriage return that does not start a CR LF pair rewinds the current line: the
// part of it that earlier calls wrote (everything after the last line feed before
// callStart, the whole earlier buffer when it holds none) is dropped. Returns where
// the current call's bytes now begin.
size_t RewindEarlierLinePart(std::string& text, size_t callStart)
{
    size_t lineStart = 0;
    if (callStart > 0) {
        size_t lastBreak = text.rfind('\n', callStart - 1);
        if (lastBreak != std::string::npos) lineStart = lastBreak + 1;
    }
    text.erase(lineStart, callStart - lineStart);
    return lineStart;
}

bool IsLoneCarriageReturn(const std::string& s, size_t i)
{
    return s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n');
}

// Counts one glyph on the current line of cols columns; breaks the line before it
// when it reaches the right edge. The wrapped line starts at column 0 although it
// already holds this glyph, so it takes one glyph more than a line begun by "\n".
void AdvanceColumn(Engine& engine, int cols)
{
    int next = engine.column + 1;
    if (next >= cols) {
        engine.lines += 1;
        engine.column = next - cols;
        engine.text.push_back('\n');
    } else {
        engine.column = next;
    }
}

// Once the buffer reaches the bottom of the window, it moves up by one row for every
// line break this call added.
void ScrollForNewLines(Engine& engine, int linesBefore)
{
    int added = engine.lines - linesBefore;
    if (added > 0 && engine.lines >= engine.height / engine.glyphHeight)
        engine.textY -= engine.glyphHeight * added;
}

// Formats a value with printf; the size is asked first, so no value can overflow.
template <typename Value>
std::string Format(const char* format, Value value)
{
    int size = std::snprintf(nullptr, 0, format, value);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&out[0], out.size(), format, value);
    out.resize(static_cast<size_t>(size));
    return out;
}

}  // namespace

// Lays the string out as it is appended: line feeds and wrapping at the window's right
// edge break lines, a lone carriage return rewinds the line, a run of spaces within
// the string collapses to one. A NUL byte ends the layout; it and what follows are
// appended untouched (drawing stops there too).
Engine& operator<<(Engine& engine, std::string s)
try {
    if (engine.glyphWidth == 0 || engine.glyphHeight == 0) return engine;  // no font yet
    const int cols = engine.width / engine.glyphWidth;
    const int linesBefore = engine.lines;
    std::string& text = engine.text;
    size_t callStart = text.size();

    size_t i = 0;
    for (; i < s.size() && s[i] != '\0'; ++i) {
        char c = s[i];
        if (c == '\n') {
            engine.lines += 1;
            engine.column = 0;
        } else if (IsLoneCarriageReturn(s, i)) {
            callStart = RewindEarlierLinePart(text, callStart);
            engine.column = 0;
            continue;
        } else {
            AdvanceColumn(engine, cols);
        }
        text.push_back(c);
        if (c == ' ') {
            while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
        }
    }
    text.append(s, i, std::string::npos);

    ScrollForNewLines(engine, linesBefore);
    return engine;
} catch (const std::bad_alloc&) {
    LogLine("Error laying out text: out of memory!\n");
    return engine;
}

Engine& operator<<(Engine& engine, char c)
{
    if (c == '\0') return engine;
    return engine << std::string(1, c);
}

Engine& operator<<(Engine& engine, int n)
{
    return engine << Format("%d", n);
}

Engine& operator<<(Engine& engine, float f)
{
    return engine << Format("%f", static_cast<double>(f));
}

Engine& operator<<(Engine& engine, Color c)
{
    engine.SetFontColor(c);
    return engine;
}

//----------------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------------

namespace {

// The font cell of a character: its code minus 32, as a signed byte. Codes 32 to 159
// give cells 0 to 127; the others give negative cells, whose source rectangles lie
// off the font image and so draw nothing (or whatever the image repeats to).
int GlyphCell(char c)
{
    return static_cast<signed char>(static_cast<unsigned char>(c) - 32);
}

}  // namespace

// Walks the text once, one Blit of a font cell per byte; the layout was done when it
// was streamed. Without a usable font (none loaded, or the last load failed) nothing
// is drawn.
void Engine::ShowText(std::string s, int x, int y, float angle, float scale_x, float scale_y)
{
    if (!font || !font->IsOk() || glyphWidth <= 0 || glyphHeight <= 0) return;
    const int perRow = font->width / glyphWidth;
    if (perRow == 0) return;  // the font image is narrower than one cell

    const int lineStartX = x + glyphWidth / 2;  // glyphs are placed by their centres
    int cx = lineStartX;
    int cy = y + glyphHeight / 2;
    const RenderBackend& backend = Backend();
    backend.BeginGlyphs(fontColor);
    for (size_t i = 0; i < s.size() && s[i] != '\0'; ++i) {
        if (s[i] == '\n') {
            cx = lineStartX;
            cy = static_cast<int>(cy + glyphHeight * scale_y);
            continue;
        }
        int cell = GlyphCell(s[i]);
        SourceRect source{(cell % perRow) * glyphWidth, (cell / perRow) * glyphHeight, glyphWidth, glyphHeight};
        if (DrawableAt(cx, cy, false)) backend.DrawGlyph(font, cx, cy, source, angle, scale_x, scale_y);
        cx = static_cast<int>(cx + glyphWidth * scale_x);
    }
    backend.EndGlyphs();
}
