// What the page around the picture may ask of the program, and the few settings it may change. Every figure
// the page shows comes from here, computed by the program's own code, so the page never computes one twice.
#pragma once

// The settings: f, the view mode as the keys set it (1 normal contours, 2 Lagrangian points), labels 1 or 0.
double pgf();
int pgview();
int pglabels();

// f set to the step nearest v, the same double the arrow keys reach (k * 0.001); a v outside 0.001-0.5
// after rounding, or not a number, is refused and changes nothing. 1 when taken. Asks for a redraw.
int pgsetf(double v);
// The view mode (1 or 2) and the labels switch (0 or 1); any other value is refused (0). Ask for a redraw.
int pgsetview(int v);
int pgsetlabels(int on);

// The panel's text as the panel draws it for the current f: f itself, and row i (0 M1, 1 M2, 2 L1, 3 L2,
// 4 L3, 5 L4) with its name, x and y. The text stays valid until the next call.
const char *pgftext();
const char *pgrow(int i);

// The world point under the centre of canvas pixel (px, py), and whether that pixel lies inside the plot
// frame (the square within the green frame lines).
double pgworldx(double px);
double pgworldy(double py);
int pginplot(double px, double py);

// The effective potential U at a world point for the current f, as the contours sample it.
double pgpot(double x, double y);

// The level table of the current view for the current f: how many levels, each one's U and palette index.
int pglevels();
double pglevel(int i);
int pgcolour(int i);
// Component c (0 red, 1 green, 2 blue) of palette colour k, as the program hands it to OpenGL.
double pgrgb(int k, int c);

// Whether a body at rest at world point (x, y) may be there with the Jacobi constant of level i of the level
// table: 1 when U at the point is at or below that level, 0 when above it, -1 for an i outside the table.
int pgreach(double x, double y, int i);
// The Jacobi constant C = -2U of a body at rest where the potential is u.
double pgjacobi(double u);
