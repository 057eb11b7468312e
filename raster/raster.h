// Raster drawing on the 800 x 600 pixel canvas: transform, world-to-pixel mapping, lines, circles,
// palette colours and bitmap text. Everything is drawn as single GL points in the current colour.
#pragma once
#include <GL/gl.h>
#include <array>

// Black clear colour and the first pixel transform; once, after the window exists.
void init();

// Reshape callback: one unit per pixel, vertex (x, y) on the centre of column x, row y from the top.
void resize(int w, int h);

// World point to pixel, truncated toward zero.
void chg(double x, double y, int &px, int &py);

// Both ends included; points off the canvas are dropped one by one.
void gline(int x0, int y0, int x1, int y1);

// Circle (rx == ry) or axis-aligned ellipse outline around (cx, cy); off-canvas points are left to GL.
void gcircle(int cx, int cy, int rx, int ry);

// The 16 palette colours with their components as OpenGL takes them.
extern const std::array<std::array<float, 3>, 16> glpalette;

// One of the 16 palette colours; any index outside 0-15 gives green. Inline: the tracer sets a colour for
// every cell and level of every frame.
inline void setcolor(int index) {
    const unsigned k = static_cast<unsigned>(index) > 15 ? 1 : static_cast<unsigned>(index); // 1 is green
    glColor4f(glpalette[k][0], glpalette[k][1], glpalette[k][2], 1.0f);
}

// Text in the 9 x 15 bitmap font with the left end of its baseline at (x, y), in the current colour.
void render_string(int x, int y, const char *text);
