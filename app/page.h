// What the page around the picture may ask of the program, and the few settings it may change. Every figure
// the page shows comes from here, computed by the program's own code, so the page never computes one twice.
// One section per subject; an argument that picks one of several things is named for what it picks, and c
// is always a Jacobi constant.
#pragma once

// ---- The settings (app/page.cpp) ----
// f, the view mode as the keys set it (1 normal contours, 2 Lagrangian points), labels 1 or 0.
double pgf();
int pgview();
int pglabels();

// f set to the step nearest v, the same double the arrow keys reach (k * 0.001); a v outside 0.001-0.5
// after rounding, or not a number, is refused and changes nothing. 1 when taken. Asks for a redraw.
int pgsetf(double v);
// The view mode (1 or 2) and the labels switch (0 or 1); any other value is refused (0). Ask for a redraw.
int pgsetview(int v);
int pgsetlabels(int on);

// ---- The panel (app/page.cpp) ----
// The panel's text as the panel draws it for the current f: f itself, and its row (0 M1, 1 M2, 2 L1, 3 L2,
// 4 L3, 5 L4) with the name, x and y. The text stays valid until the next call.
const char *pgftext();
const char *pgrow(int row);

// ---- The plot frame and its pixels (app/page.cpp) ----
// The world point at canvas position (px, py), the inverse of the picture's mapping (which truncates it back
// to the pixel), and whether that position lies inside the plot frame (within the green frame lines).
double pgworldx(double px);
double pgworldy(double py);
int pginplot(double px, double py);
// The frame's pixels (plot/plot.h): the edge (0 left column, 1 top row, 2 right column, 3 bottom row) on
// which its green lines are drawn; pginplot's positions lie strictly between them. 0 for any other edge.
int pgframe(int edge);

// ---- The potential and its levels (app/page.cpp) ----
// The effective potential U at a world point for the current f, exact (unsoftened): the U a body's Jacobi
// constant is made of. Not a number within rclose of a mass (model/motion.h), where a body's path ends and no
// figure is shown.
double pgpot(double x, double y);

// The level table of the current view for the current f: how many levels (worked out afresh), then level
// n's U and palette index as that call (or the last frame) left the table.
int pglevels();
double pglevel(int n);
int pgpalette(int n);
// Part (0 red, 1 green, 2 blue) of palette colour (0-15), as the program hands it to OpenGL.
double pgrgb(int colour, int part);

// Whether a body at rest at world point (x, y) may be there with the Jacobi constant of level n of the level
// table as pglevels (or the last frame) left it: 1 when U at the point, as the contours sample it, is at or
// below that level, 0 when above it, -1 for an n outside the table.
int pgreach(double x, double y, int n);
// The Jacobi constant C = -2U of a body at rest where the potential is u.
double pgjacobi(double u);

// ---- The moving bodies (app/bodies.cpp) ----
// For the web edition's layer over the picture: up to maxbodies at once, each released in the frame of the f
// of its moment and moved by model/motion. Positions are canvas pixels as fractions: the body at pixel
// coordinate (px, py) is at world (pgworldx(px), pgworldy(py)), and the whole part of px, py is the pixel chg
// gives for it. Bodies are numbered by their place, 0 to maxbodies - 1.
constexpr int maxbodies = 4;
// A body this far from the origin, in world units (twice the plot's half width), has left the picture: its
// path ends and its place is free for the next release.
constexpr double rleave = 3;

// Releases a body at (px, py) with the velocity of a drag of (dpx, dpy) pixels: the drag's length in world
// units per time unit, up on the canvas being +y. Refused (-1) outside the plot frame, when no place is free,
// or for a release the motion refuses; else the place it takes, the lowest free one (a place is free when it
// never held a body since the clear or its body left the picture). A release within rclose of a mass is taken
// and has ended at once.
int pgrelease(double px, double py, double dpx, double dpy);
// The same release at world point (x, y) with velocity (vx, vy) in world units per time unit, for a release
// typed as numbers: the body starts at exactly those numbers (a press starts at the world point of its
// pixels), refused as a press at the pixel place of (x, y) would be.
int pgreleaseat(double x, double y, double vx, double vy);

// How many places have held a body since the clear: bodies 0 to pgbodies() - 1, moving or ended.
int pgbodies();

// Removes every body and sets the bodies' clock back to 0.
void pgclear();

// Sets the bodies' clock to t: each moving body goes to t less the clock at its release, or as far as one
// call of advance takes it, or to the end of its path.
void pgadvance(double t);

// Body i's place in canvas pixels, its time since release, Jacobi constant and the drift of that constant
// since release. The constant and its drift are not a number for a body released within rclose of a mass,
// which has none. 0 for an i that is no body.
double pgbodyx(int i);
double pgbodyy(int i);
double pgbodyt(int i);
double pgbodyjacobi(int i);
double pgbodydrift(int i);
// Why body i's path ended (endnone while it moves, endfar when it left the picture, see model/motion.h;
// endinput for an i that is no body), whether it still moves (1 or 0), and its state in words: "moving",
// "ended at M1", "ended at M2", "ended: the step size collapsed", "left the picture", or "" for no body.
int pgbodyend(int i);
int pgbodymoving(int i);
const char *pgbodystate(int i);
// The steps the motion has taken for body i since its release (0 for an i that is no body).
double pgbodysteps(int i);

// Traces body i's zero-velocity curve, U = -C/2 for its C at release, with the contour walk of the plot for
// the current f: returns how many pixel segments it has (0 when i is no body, has no C or belongs to another
// f), and pgcurveseg(k, end) gives one end coordinate (0 x0, 1 y0, 2 x1, 3 y1) of segment k, as gline takes
// them.
int pgcurve(int i);
int pgcurveseg(int k, int end);

// ---- The periodic orbits (app/orbitpage.cpp) ----
// Periodic orbits about L1, L2 and L3 (model/orbits.h), for the page's orbits part. The program does not
// search for them: the page's worker does (the model built a second time from the same sources, so that no
// search holds up the picture), and the page copies the orbits it finds, pgorbitbytes() bytes each, into the
// room for orbits 0 to maxorbits at pgorbitroom(), then hands them over. pgtakefamily: orbits 0 to n - 1 are
// the family of Lp at mass fraction frac from the smallest outward, which stopped there for why (orbnone
// when it has all it was asked for); n, or 0 when p is not 1-3, n not 0-maxorbits or frac out of range.
// pgfamilywhy: that why (orbinput after a refusal). pgtakeorbit: orbit maxorbits is the orbit of that family
// through a typed x0 when why is orbnone, else there is none; returns why.
constexpr int maxorbits = 100;
void *pgorbitroom();
int pgorbitbytes();
int pgtakefamily(int p, double frac, int n, int why);
int pgfamilywhy();
int pgtakeorbit(int why);
// The most orbits a family may have (maxorbits), which is also the number of the orbit through a typed x0.
int pgmaxorbits();
// A reason a family stopped or an orbit could not be had (as pgfamilywhy and pgtakeorbit have it) in the
// orbits command's words, a sentence without a newline or a full stop.
const char *pgorbitreason(int why);
// A figure of orbit i (0 x0, 1 vy0, 2 period, 3 Jacobi constant, 4 stability index, 5 the other crossing of
// the x axis, 6 the time in which a small deviation grows e-fold, T / ln lmax, 7 about how many periods a
// body released at the start, as the doubles hold it, follows the orbit before it strays by orbstrayed:
// ln(orbstrayed / d) / ln lmax, d the start's rounding; 6 and 7 infinite for a stable orbit); NaN for an
// orbit or figure that is not there.
constexpr double orbstrayed = 1e-3;
double pgorbit(int i, int figure);
// Orbit i as the orbits command prints it: its CSV header and row, each with a newline; empty for an
// orbit that is not there. Valid until the next call.
const char *pgorbitcsv(int i);
// The path of orbit i over one period as n points (2-maxpath) at equal steps of time, in canvas pixels as
// fractions (as the bodies' places): how many (0 for an orbit that is not there), and point k's
// coordinates.
constexpr int maxpath = 1000;
int pgorbitpath(int i, int n);
double pgpathx(int k);
double pgpathy(int k);

// ---- The region a Jacobi constant allows (app/region.cpp) ----
// The region a body of Jacobi constant c cannot reach for the current f (U > -c/2) inside the plot frame,
// as runs of pixels along the rows, each pixel judged at its centre: how many runs (-1 when they would
// not fit in maxruns), and a field of run k (0 the pixel row, 1 its first pixel, 2 its last; -1 off the
// list).
constexpr int maxruns = 8192;
int pgregion(double c);
int pgregionrun(int k, int field);
// The Jacobi constant of a body at rest at a point (0-3: L1, L2, L3 and L4) for the current f, where the
// region's necks open one by one as c falls; NaN for another point.
double pgcritical(int point);
