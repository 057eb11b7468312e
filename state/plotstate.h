// The state through which the whole program talks: view constants, user settings, model values, level
// table and sample grid. One thread, no locking; every variable starts at zero until startstate sets it.
#pragma once

extern double xmin, xmax, ymax; // plot window in world units: -1.5, 1.5, 1.5; y runs from -ymax to ymax
extern double eps;              // softening of the potential and the solver, offset of critical levels: 1e-8
extern double scale;            // pixels per world unit: 180
extern int ixc, iyc;            // pixel column of x = 0 and pixel row of y = 0: 500, 300

// The closer view: a window on the same picture, drawn into the same plot frame. At magnification 1 and
// centre (0, 0) it is the whole picture; the frame's pixels never move, the world inside them does.
extern double zoom;     // magnification: 1 to maxzoom; 1 at start; set by setzoom
extern double zcx, zcy; // world point at the plot frame's centre: 0, 0 at start; set by setzoom
constexpr double maxzoom = 10000;

extern double f;  // mass fraction M2/(M1+M2): k*0.001, k = 1..500; set by the arrow keys and pgsetf
extern int cont;  // view mode: 1 normal contours, any other value Lagrangian points
extern int label; // 1: the Lagrangian points carry their names

extern double xa, xb;        // x of M1 (-f) and of M2 (1 - f), rewritten every frame
extern double xl1, xl2, xl3; // x of L1 (between the masses), L2 (beyond M2), L3 (beyond M1)
extern double xl4, yl4;      // L4; L5 is its mirror image (xl4, -yl4)

constexpr int maxlev = 30;
extern int level;         // levels in use this frame: 30 or 3
extern double fl[maxlev]; // potential value of each level
extern double cl[maxlev]; // palette index of each level, a whole number held as a double

constexpr int ffrows = 151, ffcols = 301;
extern double ff[ffrows][ffcols]; // potential samples of the upper half plane, ff[row][column]

// Sets the view constants and the user settings to the program's start: the view above, f = 0.1, normal
// contours, labels shown, the whole picture. The model values, levels and samples are left to the next frame.
void startstate();

// The closer view set to magnification z around world point (x, y): z from 1 to maxzoom and the point within
// the whole picture's window (xmin to xmax, -ymax to ymax). Anything else, a NaN too, is refused and changes
// nothing. 1 when taken.
int setzoom(double z, double x, double y);

// f set to v, for the keys and the page alike; a closer view centred on a mass (at -f or 1 - f on the axis)
// moves with it and keeps its magnification.
void setf(double v);
