// Raster drawing on the 800 x 600 pixel canvas: transform, world-to-pixel mapping, lines, circles,
// palette colours and bitmap text. Everything is drawn as single GL points in the current colour.
#pragma once
#include "state/plotstate.h"
#include <GL/gl.h>
#include <array>

// Black clear colour and the first pixel transform; once, after the window exists.
void init();

// Reshape callback: one unit per pixel, vertex (x, y) on the centre of column x, row y from the top.
void resize(int w, int h);

// The one mapping between the world and the canvas, fractions of a pixel kept: world x to a column, world y
// to a row (rows run down, y up), and back, through the closer view (zoom, zcx, zcy), whose centre lands
// where the whole picture's origin does. Inline, as the tracer maps every segment of every frame. In the
// whole picture the view's terms are exact (x - 0, scale * 1, + 0), so it maps as x * scale + ixc does.
inline double pixscale() { return scale * zoom; } // pixels per world unit in the view
inline double pixcol(double x) { return (x - zcx) * pixscale() + ixc; }
inline double pixrow(double y) { return iyc - (y - zcy) * pixscale(); }
inline double worldx(double px) { return (px - ixc) / pixscale() + zcx; }
inline double worldy(double py) { return (iyc - py) / pixscale() + zcy; }

// Whether the view is symmetric about the x axis, which then lies on row iyc: the lower half of the plot is
// the pixel mirror of the upper half.
inline bool onaxis() { return zcy == 0; }

// Whether the view is the whole picture.
inline bool wholeview() { return zoom == 1 && zcx == 0 && zcy == 0; }

// World point to pixel, truncated toward zero.
void chg(double x, double y, int &px, int &py);

// Both ends included; points off the canvas are dropped one by one.
void gline(int x0, int y0, int x1, int y1);

// Circle (rx == ry) or axis-aligned ellipse outline around (cx, cy); off-canvas points are left to GL.
void gcircle(int cx, int cy, int rx, int ry);

// The 16 palette colours with their components as OpenGL takes them.
extern const std::array<std::array<float, 3>, 16> glpalette;

// The palette entry of an index; any index outside 0-15 gives green.
inline const std::array<float, 3> &palettecolour(int index) {
    const unsigned k = static_cast<unsigned>(index) > 15 ? 1 : static_cast<unsigned>(index); // 1 is green
    return glpalette[k];
}

// A colour as OpenGL takes it. Inline: the tracer sets a colour for every cell and level of every frame.
inline void setrgb(const std::array<float, 3> &c) { glColor4f(c[0], c[1], c[2], 1.0f); }

// One of the 16 palette colours; any index outside 0-15 gives green.
inline void setcolor(int index) { setrgb(palettecolour(index)); }

// Text in the 9 x 15 bitmap font with the left end of its baseline at (x, y), in the current colour.
void render_string(int x, int y, const char *text);
