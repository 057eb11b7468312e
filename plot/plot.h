// The contour plot: the equipotential tracer and the frame, ticks and markers around it.
#pragma once

// The tracer's grid over the upper half of the plot window: cellcols x cellrows cells between
// samplecols x samplerows samples of the potential, held in ff[0..cellrows][0..cellcols].
constexpr int cellcols = 240, cellrows = 120;
constexpr int samplecols = cellcols + 1, samplerows = cellrows + 1;

// Samples pot over the upper half of the plot window and draws every level's contour and its mirror.
int drwcont();

// The segments of level h in cell (j, i) of the sample grid ff, a cell being dx wide and dy high.
void cellstep(int j, int i, int h, double dx, double dy);

// One world segment and its mirror about the x axis, in the current colour.
void line2(double x0, double y0, double x1, double y1);

// A segment in canvas pixels, its ends as gline takes them.
struct pixseg {
    int x0, y0, x1, y1;
};

// The contour of the one level u0, traced as drwcont traces each of its levels but drawn nowhere: the pixel
// segments drwcont would hand to gline for it, in the same order, each followed by its mirror. The first cap
// of them go to out; returns how many there are. Needs the model state for the current f, as drwcont does.
int curve(double u0, pixseg *out, int cap);

// The plot frame in canvas pixels: the columns and rows on which its green lines lie. The plot's inside lies
// strictly between them.
struct frameedges {
    int left, top, right, bottom;
};

// The frame's edges for the plot window (xmin, xmax, ymax): the one place they are worked out, for the
// frame drawn here and for whatever lies inside it (the page's layers, the region, a release).
frameedges plotframe();

// The whole plot area of a frame: frame, ticks, mass markers, Lagrangian points, contours, frame again.
void contour();

// Markers and, when label is 1, the names of L1-L5.
void lagrange();
