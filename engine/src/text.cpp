// Text mode: the font image, the text buffer filled by the stream operators, its
// wrapping and scrolling, and the drawing of the buffer as glyph cells.
#include "internal.h"

Color::Color(int red, int green, int blue) : r(red & 0xFF), g(green & 0xFF), b(blue & 0xFF) {}

void Engine::ClearText()
{
    text.clear();
    textY = 0;
    column = 0;
    lines = 0;
}
