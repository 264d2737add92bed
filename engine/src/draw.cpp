// SPDX-License-Identifier: Zlib
// Drawing textures: the public Blit functions, centred on a point, turned and scaled,
// through the renderer's backend.
#include "internal.h"

PointI::PointI(int px, int py) : x(px), y(py) {}

PointF::PointF(float px, float py) : x(px), y(py) {}

bool DrawableAt(int x, int y, bool edgeIncluded)
{
    if (!engineP || x < 0 || y < 0) return false;
    if (edgeIncluded) return x <= engineP->width && y <= engineP->height;
    return x < engineP->width && y < engineP->height;
}

// Whole images are still drawn with their centre on the window's right or bottom edge.
void Blit(Texture* texture, int x, int y, float angle, float scale_x, float scale_y)
{
    if (!texture || !DrawableAt(x, y, true)) return;
    Backend().Draw(texture, x, y, {0, 0, texture->width, texture->height}, true, angle, scale_x, scale_y);
}

void Blit(Texture* texture, int x, int y, int src_x, int src_y, int src_w, int src_h, float angle,
          float scale_x, float scale_y)
{
    if (!texture || !DrawableAt(x, y, false)) return;
    Backend().Draw(texture, x, y, {src_x, src_y, src_w, src_h}, false, angle, scale_x, scale_y);
}
