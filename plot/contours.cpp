// The equipotential tracer: potential samples on a 241 x 121 grid of the upper half plane, contour segments
// by linear interpolation in each cell, each drawn with its pixel mirror in the lower half.
#include "plot/plot.h"
#include "state/plotstate.h"
#include "model/model.h"
#include "raster/raster.h"
#include <algorithm>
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

// Each column's squares of the potential, formed once a walk.
static double columns[241][3];

static void squares(double dx) {
    for (int i = 0; i <= 240; ++i) {
        const double x = i * dx + xmin;
        columns[i][0] = (x - xa) * (x - xa), columns[i][1] = (x - xb) * (x - xb), columns[i][2] = x * x;
    }
}

// Sample i of a row whose y is squared in y2, handed to place as soon as it is made.
template <void (*place)(int, int)> static void sample(int row, int i, double y2) {
    ff[row][i] = potsquares(columns[i][0], columns[i][1], columns[i][2], y2), place(row, i);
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

// The steps of the grid being walked.
static double stepx, stepy;

// Each level's palette colour, looked up once a frame rather than in every cell.
static std::array<float, 3> levelrgb[maxlev];

// When the table runs one way (the normal view's bands fall), the levels that cross a cell are one run of it.
// key holds the levels in rising order, negated for a falling table (exact).
static double sign, key[maxlev];

// Each sample's place among the keys, its value taken as a key: how many keys lie below it (under) and at or
// below it (upto). A sample above -1 or not a number gets 0 and level, so its cells trace every level. Not
// chars, whose stores the compiler must assume may change any other variable.
static uint16_t under[121][241], upto[121][241];

// Neighbouring samples differ little, so each place is sought from the one made before it.
static int lastplace;

static void places(int row, int i) {
    const double p = ff[row][i], v = sign * p;
    int n = lastplace, below = 0, m = level;
    if (p <= -1) {
        while (n > 0 && !(key[n - 1] < v)) --n;
        while (n < level && key[n] < v) ++n;
        for (below = m = n; m < level && key[m] <= v;) ++m;
    }
    lastplace = n;
    under[row][i] = static_cast<uint16_t>(below), upto[row][i] = static_cast<uint16_t>(m);
}

// Of four values, taken as values: std::min and std::max of references pick addresses to load from.
static int least(int a, int b, int c, int d) { return std::min(std::min(a, b), std::min(c, d)); }
static int most(int a, int b, int c, int d) { return std::max(std::max(a, b), std::max(c, d)); }

// Only the last of a run of colours can reach a point. It is set apart from the loop, so that where the
// canvas's glColor4f is inlined the optimiser sees the loop's stores overwritten and drops the loop whole.
static void colours(int from, int to) {
    if (from >= to) return;
    for (int h = from; h < to - 1; ++h) setrgb(levelrgb[h]); // the colour of each level, drawn or not
    setrgb(levelrgb[to - 1]);
}

// The first count levels of a cell in table order, as cellstep draws them. Corners at or below -1 (in
// practice all of them: the potential never exceeds -1.375) differ from any level by 2^-53 or more, so a
// level outside their range makes the three products of segments positive and draws nothing; that is known
// here without them.
static void compared(int j, int i, int count) {
    const Cell k = gridcell(j, i, stepx, stepy);
    const bool bounded = k.a <= -1 && k.b <= -1 && k.c <= -1 && k.d <= -1; // false for NaN too
    const double lowest = std::min(std::min(k.a, k.b), std::min(k.c, k.d));
    const double highest = std::max(std::max(k.a, k.b), std::max(k.c, k.d));
    for (int h = 0; h < count; ++h) {
        setrgb(levelrgb[h]); // every level of every cell, drawn or not
        if (!(bounded && (fl[h] < lowest || fl[h] > highest))) trace(h, k);
    }
}

// In a one-way table the levels inside a cell's range are the keys from the fewest below a corner to the most
// at or below one, and the colours on either side of that run are set without comparing.
static void runs(int j, int i) {
    const int from = least(under[j][i], under[j + 1][i], under[j][i + 1], under[j + 1][i + 1]);
    const int to = most(upto[j][i], upto[j + 1][i], upto[j][i + 1], upto[j + 1][i + 1]);
    colours(0, from);
    if (from < to) {
        const Cell k = gridcell(j, i, stepx, stepy);
        for (int h = from; h < to; ++h) setrgb(levelrgb[h]), trace(h, k);
    }
    colours(to, level);
}

static void anytable(int j, int i) { compared(j, i, level); }

// The Lagrangian view's three critical levels are too few for runs to pay. Instead each sample keeps its
// sides of them as bits, set for the levels below it, and the top bit where it lies on a level, above -1 or
// is not a number (a level that is not a number sets it too). Four corners with the same sides and no top bit
// lie strictly on one side of every level, so no level is in their range and the cell only sets its colours;
// the count is fixed, so the loops unroll and the optimiser keeps the last colour's stores alone.
constexpr int critical = 3;
static uint16_t sides[121][241];

// Branches rather than bits formed from every comparison: neighbouring samples mostly take the same ones.
static void side(int row, int i) {
    const double v = ff[row][i];
    unsigned s = v <= -1 ? 0 : 0x8000;
    for (int h = 0; h < critical; ++h)
        if (fl[h] < v)
            s |= 1u << h;
        else if (!(fl[h] > v)) // on the level, or the level is not a number
            s |= 0x8000;
    sides[row][i] = static_cast<uint16_t>(s);
}

static void criticals(int j, int i) {
    const unsigned s = sides[j][i];
    if (s < 0x8000 && s == sides[j + 1][i] && s == sides[j][i + 1] && s == sides[j + 1][i + 1])
        colours(0, critical);
    else
        compared(j, i, critical);
}

// Every cell of the grid, rows from the x axis upward and cells left to right. The row above a row of cells
// is sampled as its cells are visited, each sample just before the cell whose upper right corner it is, so
// the cells' work runs in the shadow of the samples' divisions and square roots; visit gets each cell's row
// and column.
template <void (*visit)(int, int), void (*place)(int, int)> static void walk() {
    stepx = (xmax - xmin) / 240.0, stepy = ymax / 120.0;
    squares(stepx);
    for (int i = 0; i <= 240; ++i) sample<place>(0, i, 0.0);
    for (int j = 0; j < 120; ++j) {
        const double y = (j + 1) * stepy, y2 = y * y;
        sample<place>(j + 1, 0, y2);
        for (int i = 0; i < 240; ++i) sample<place>(j + 1, i + 1, y2), visit(j, i);
    }
}

static void noplace(int, int) {} // for walks that need nothing of a sample but its value

int drwcont() {
    sign = level > 1 && fl[level - 1] < fl[0] ? -1 : 1;
    bool oneway = true;
    for (int h = 0; h < level; ++h) {
        levelrgb[h] = palettecolour(static_cast<int>(cl[h]));
        key[h] = sign * fl[h];
        if (h > 0 && !(key[h] >= key[h - 1])) oneway = false; // NaN too
    }
    if (level == critical) {
        walk<criticals, side>();
    } else if (oneway &&
               level > critical) { // with fewer levels, comparing each costs less than finding a run
        lastplace = 0;             // not beyond this table, where a longer one may have left it
        walk<runs, places>();
    } else {
        walk<anytable, noplace>();
    }
    return 0;
}

// What curve is tracing: its level, and where its segments go (the caller's room for them, and how many
// the level has so far).
static double single;
static pixseg *keep;
static int room, kept;

static void store(double x0, double y0, double x1, double y1) {
    pixseg s;
    if (!topixel(x0, y0, x1, y1, s)) return;
    for (const pixseg &p : {s, mirror(s)}) {
        if (kept < room) keep[kept] = p;
        ++kept;
    }
}

static void one(int j, int i) { segments<store>(less(gridcell(j, i, stepx, stepy), single)); }

int curve(double u0, pixseg *out, int cap) {
    single = u0, keep = out, room = cap, kept = 0;
    walk<one, noplace>();
    return kept;
}
