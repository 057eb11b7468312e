// The equipotential tracer: potential samples on the grid of plot.h over the upper half plane, contour
// segments by linear interpolation in each cell, each drawn with its pixel mirror in the lower half.
// Map. The plain walk is the reference: gridcell makes a cell of its corner samples, segments finds one
// level's segments in it and trace hands them to line2; cellstep is that for one cell and level, and the
// call-for-call test replays it over the grid. drwcont samples the grid in walk and visits each cell as the
// level table's shape allows, making the same GL calls: three levels (the Lagrangian view) take criticals,
// over each sample's sides of them; more levels running one way (the normal view) take runs, over each
// sample's place among them; any other table takes anytable. curve shares walk and segments and stores what
// it finds. Figures: WebAssembly instructions a frame of the start state, by bench/wasm_instructions.sh.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "raster/raster.h"
#include <algorithm>
#include <array>
#include <cstdint>

// Only pixels well inside int range pass, so the mirror row and gline's spans cannot overflow.
static bool mappable(double p) { return p > -1e9 && p < 1e9; }

// A world segment's ends in pixels; false for an end that cannot be mapped.
static bool topixel(double x0, double y0, double x1, double y1, pixseg &s) {
    const double u0 = pixcol(x0), v0 = pixrow(y0), u1 = pixcol(x1), v1 = pixrow(y1);
    // a corner exactly on the level can give a crossing off its edge or 0/0; such a segment is skipped
    if (!(mappable(u0) && mappable(v0) && mappable(u1) && mappable(v1))) return false;
    s = pixseg{static_cast<int>(u0), static_cast<int>(v0), static_cast<int>(u1), static_cast<int>(v1)};
    return true;
}

// mirror the pixel row, not -y, so both halves match exactly
static pixseg mirror(const pixseg &s) { return pixseg{s.x0, 2 * iyc - s.y0, s.x1, 2 * iyc - s.y1}; }

void line2(double x0, double y0, double x1, double y1) {
    pixseg s;
    if (!topixel(x0, y0, x1, y1, s)) return;
    const pixseg m = mirror(s);
    gline(s.x0, s.y0, s.x1, s.y1);
    gline(m.x0, m.y0, m.x1, m.y1);
}

static_assert(samplerows <= ffrows && samplecols <= ffcols, "the grid's samples must fit in ff");

// What a walk over the grid works with, for drwcont and curve alike; steps and squares set it at the walk's
// top, so nothing is carried from one call to the next.
struct Grid {
    double stepx, stepy;           // the grid's steps in world units; set by steps
    double columns[samplecols][3]; // each column's squares (x - xa)^2, (x - xb)^2 and x^2; set by squares
};
static Grid g; // the walk in progress

// What one call of drwcont works with besides the grid. The call sets the fields it reads at its top, and the
// walk writes each table entry before any cell reads it.
struct Levels {
    std::array<float, 3> levelrgb[maxlev]; // each level's palette colour
    double sign;                           // -1 for a falling table, else 1
    double key[maxlev];                    // the levels in table order times sign, rising in a one-way table
    int lastplace; // where places starts to seek the next sample's place: 0 from drwcont, then places
    // Each sample's place among the keys, its value taken as a key: how many keys lie below it (under) and at
    // or below it (upto); set by places.
    uint16_t under[samplerows][samplecols], upto[samplerows][samplecols];
    uint16_t sides[samplerows][samplecols]; // each sample's sides of the three critical levels; set by side
};
static Levels w; // drwcont's call in progress

// What one call of curve works with besides the grid, all set at its top.
struct Single {
    double u0;   // the one level traced
    pixseg *out; // the caller's room for segments
    int cap, n;  // the room's size and the segments found so far, counted by store
};
static Single one; // curve's call in progress

// Each column's squares formed once a walk, not once a sample: 0.14 million fewer a Lagrangian frame (2-4 %
// of its time in Chromium), 0.12 million more a normal one.
static void squares() {
    for (int i = 0; i < samplecols; ++i) {
        const double x = i * g.stepx + xmin;
        g.columns[i][0] = (x - xa) * (x - xa), g.columns[i][1] = (x - xb) * (x - xb), g.columns[i][2] = x * x;
    }
}

// Sample i of a row whose y is squared in y2, handed to place as soon as it is made.
template <void (*place)(int, int)> static void sample(int row, int i, double y2) {
    ff[row][i] = potsquares(g.columns[i][0], g.columns[i][1], g.columns[i][2], y2), place(row, i);
}

// One cell of the grid: its corner values and its edges in world units.
struct Cell {
    double a, b, c, d;     // lower-left, upper-left, lower-right and upper-right corners
    double xi, xr, yj, yt; // left, right, bottom and top edges
    double dx, dy;         // the grid steps, by which crossings are placed from the left and bottom edges
};

// The cell with its corners less the level v.
static Cell less(const Cell &k, double v) {
    return Cell{k.a - v, k.b - v, k.c - v, k.d - v, k.xi, k.xr, k.yj, k.yt, k.dx, k.dy};
}

// The segments of one level in a cell whose corners are given less the level, each handed to seg.
template <void (*seg)(double, double, double, double)> static void segments(const Cell &k) {
    const double a = k.a, b = k.b, c = k.c, d = k.d, xi = k.xi, xr = k.xr, yj = k.yj, yt = k.yt;
    const double dx = k.dx, dy = k.dy;
    const double ac = a * c, ad = a * d, ab = a * b;
    if (ac > 0 && ad > 0 && ab > 0) return;
    if (ac >= 0) {
        if (ad >= 0)
            seg(xi + dx * b / (b - d), yt, xi, yj + dy * a / (a - b)); // top -> left
        else if (ab >= 0)
            seg(xi + dx * b / (b - d), yt, xr, yj + dy * c / (c - d)); // top -> right
        else
            seg(xi, yj + dy * a / (a - b), xr, yj + dy * c / (c - d)); // left -> right
    } else if (ad < 0) {
        if (ab >= 0)
            seg(xi + dx * a / (a - c), yj, xi + dx * b / (b - d), yt); // bottom -> top
        else
            seg(xi + dx * a / (a - c), yj, xi, yj + dy * a / (a - b)); // bottom -> left
    } else if (ab >= 0) {
        seg(xi + dx * a / (a - c), yj, xr, yj + dy * c / (c - d)); // bottom -> right
    } else {
        // saddle: opposite edges are joined, so the two segments cross in an X
        seg(xi + dx * a / (a - c), yj, xi + dx * b / (b - d), yt);
        seg(xi, yj + dy * a / (a - b), xr, yj + dy * c / (c - d));
    }
}

// Level h in a cell of corner samples.
static void trace(int h, const Cell &k) { segments<line2>(less(k, fl[h])); }

// Cell i of row j, its corners from the samples.
static Cell gridcell(int j, int i, double dx, double dy) {
    const double xi = i * dx + xmin, xr = xi + dx; // x_i + dx, not (i + 1) * dx + xmin
    return Cell{ff[j][i], ff[j + 1][i], ff[j][i + 1], ff[j + 1][i + 1], xi, xr, j * dy, (j + 1) * dy, dx, dy};
}

void cellstep(int j, int i, int h, double dx, double dy) {
    setcolor(static_cast<int>(cl[h])); // every level of every cell, drawn or not
    trace(h, gridcell(j, i, dx, dy));
}

// When the table runs one way (the normal view's bands fall), the levels that cross a cell are one run of it,
// found from each sample's place among the keys (negating a falling table is exact). A sample above -1 or
// not a number gets 0 and level, so its cells trace every level. Neighbouring samples differ little, so each
// place is sought from the one made before it (2.2 million fewer a normal frame than from the first key).
static void places(int row, int i) {
    const double p = ff[row][i], v = w.sign * p;
    int n = w.lastplace, below = 0, m = level;
    if (p <= -1) {
        while (n > 0 && !(w.key[n - 1] < v)) --n;
        while (n < level && w.key[n] < v) ++n;
        for (below = m = n; m < level && w.key[m] <= v;) ++m;
    }
    w.lastplace = n;
    w.under[row][i] = static_cast<uint16_t>(below), w.upto[row][i] = static_cast<uint16_t>(m);
}

// Of four values, taken as values: std::min and std::max of references pick addresses to load from (0.05
// million more a normal frame).
static int least(int a, int b, int c, int d) { return std::min(std::min(a, b), std::min(c, d)); }
static int most(int a, int b, int c, int d) { return std::max(std::max(a, b), std::max(c, d)); }

// Only the last of a run of colours can reach a point. It is set apart from the loop, so that where the
// canvas's glColor4f is inlined the optimiser sees the loop's stores overwritten and drops the loop whole
// (1.0 million fewer a normal frame).
static void colours(int from, int to) {
    if (from >= to) return;
    for (int h = from; h < to - 1; ++h) setrgb(w.levelrgb[h]); // the colour of each level, drawn or not
    setrgb(w.levelrgb[to - 1]);
}

// The first count levels of a cell in table order, as cellstep draws them. Corners at or below -1 (in
// practice all of them: the potential never exceeds -1.375) differ from any level by 2^-53 or more, so a
// level outside their range makes the three products of segments positive and draws nothing; that is known
// here without them (0.4 million fewer a Lagrangian frame).
static void compared(int j, int i, int count) {
    const Cell k = gridcell(j, i, g.stepx, g.stepy);
    const bool bounded = k.a <= -1 && k.b <= -1 && k.c <= -1 && k.d <= -1; // false for NaN too
    const double lowest = std::min(std::min(k.a, k.b), std::min(k.c, k.d));
    const double highest = std::max(std::max(k.a, k.b), std::max(k.c, k.d));
    for (int h = 0; h < count; ++h) {
        setrgb(w.levelrgb[h]); // every level of every cell, drawn or not
        if (!(bounded && (fl[h] < lowest || fl[h] > highest))) trace(h, k);
    }
}

// In a one-way table the levels inside a cell's range are the keys from the fewest below a corner to the most
// at or below one, and the colours on either side of that run are set without comparing: 14.0 million a
// normal frame, against 27.5 million comparing every level in anytable.
static void runs(int j, int i) {
    const int from = least(w.under[j][i], w.under[j + 1][i], w.under[j][i + 1], w.under[j + 1][i + 1]);
    const int to = most(w.upto[j][i], w.upto[j + 1][i], w.upto[j][i + 1], w.upto[j + 1][i + 1]);
    colours(0, from);
    if (from < to) {
        const Cell k = gridcell(j, i, g.stepx, g.stepy);
        for (int h = from; h < to; ++h) setrgb(w.levelrgb[h]), trace(h, k);
    }
    colours(to, level);
}

static void anytable(int j, int i) { compared(j, i, level); }

// The Lagrangian view's three critical levels are too few for runs to pay. Instead each sample keeps its
// sides of them as bits, set for the levels below it, and the top bit where it lies on a level, above -1 or
// is not a number (a level that is not a number sets it too). Four corners with the same sides and no top bit
// lie strictly on one side of every level, so no level is in their range and the cell only sets its colours;
// the count is fixed, so the loops unroll and the optimiser keeps the last colour's stores alone. 3.9 million
// a Lagrangian frame, against 5.8 million in runs and 6.4 million in anytable.
constexpr int critical = 3;

// Branches rather than bits formed from every comparison: neighbouring samples mostly take the same ones
// (1.0 million fewer a Lagrangian frame).
static void side(int row, int i) {
    const double v = ff[row][i];
    unsigned s = v <= -1 ? 0 : 0x8000;
    for (int h = 0; h < critical; ++h)
        if (fl[h] < v)
            s |= 1u << h;
        else if (!(fl[h] > v)) // on the level, or the level is not a number
            s |= 0x8000;
    w.sides[row][i] = static_cast<uint16_t>(s);
}

static void criticals(int j, int i) {
    const unsigned s = w.sides[j][i];
    if (s < 0x8000 && s == w.sides[j + 1][i] && s == w.sides[j][i + 1] && s == w.sides[j + 1][i + 1])
        colours(0, critical);
    else
        compared(j, i, critical);
}

// Every cell of the grid, rows from the x axis upward and cells left to right. The row above a row of cells
// is sampled as its cells are visited, each sample just before the cell whose upper right corner it is, so
// the cells' work runs in the shadow of the samples' divisions and square roots: about 4 % less time a
// Lagrangian frame in Chromium for 0.03 million more instructions (0.2 million more a normal frame, whose
// time it left alone). visit gets each cell's row and column.
template <void (*visit)(int, int), void (*place)(int, int)> static void walk() {
    squares();
    for (int i = 0; i < samplecols; ++i) sample<place>(0, i, 0.0);
    for (int j = 0; j < cellrows; ++j) {
        const double y = (j + 1) * g.stepy, y2 = y * y;
        sample<place>(j + 1, 0, y2);
        for (int i = 0; i < cellcols; ++i) sample<place>(j + 1, i + 1, y2), visit(j, i);
    }
}

static void noplace(int, int) {} // for walks that need nothing of a sample but its value

// The grid's steps for the current plot window.
static void steps() { g.stepx = (xmax - xmin) / cellcols, g.stepy = ymax / cellrows; }

int drwcont() {
    steps();
    w.sign = level > 1 && fl[level - 1] < fl[0] ? -1 : 1;
    w.lastplace = 0;
    bool oneway = true;
    // each colour looked up once, not in every cell: 0.9 million fewer a normal frame, 0.8 a Lagrangian one
    for (int h = 0; h < level; ++h) {
        w.levelrgb[h] = palettecolour(static_cast<int>(cl[h]));
        w.key[h] = w.sign * fl[h];
        if (h > 0 && !(w.key[h] >= w.key[h - 1])) oneway = false; // NaN too
    }
    // three levels take criticals, their cheapest walk; fewer, never drawn by the program, are compared
    if (level == critical) {
        walk<criticals, side>();
    } else if (oneway && level > critical) {
        walk<runs, places>();
    } else {
        walk<anytable, noplace>();
    }
    return 0;
}

static void store(double x0, double y0, double x1, double y1) {
    pixseg s;
    if (!topixel(x0, y0, x1, y1, s)) return;
    for (const pixseg &p : {s, mirror(s)}) {
        if (one.n < one.cap) one.out[one.n] = p;
        ++one.n;
    }
}

static void onlevel(int j, int i) { segments<store>(less(gridcell(j, i, g.stepx, g.stepy), one.u0)); }

int curve(double u0, pixseg *out, int cap) {
    steps();
    one = Single{u0, out, cap, 0};
    walk<onlevel, noplace>();
    return one.n;
}
