// Fuzzes gline with any four ints: lines whose spans exceed 16 bits and lines wholly beyond one edge send
// nothing; every other line sends exactly the pixels of an exact-arithmetic reference, whichever end comes
// first.
#include "fuzz_gl.h"
#include "fuzz_input.h"
#include "raster/raster.h"
#include <string>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<int, int>>;

static bool oncanvas(long long x, long long y) { return x >= 0 && x <= 799 && y >= 0 && y <= 599; }

// One pixel per major coordinate from the start (the end with the smaller major coordinate) to the end, its
// minor coordinate the exact line's value rounded to nearest, a half toward the start's; on-canvas ones only.
static Points reference(long long x0, long long y0, long long x1, long long y1) {
    const bool xmajor = llabs(x1 - x0) > llabs(y1 - y0);
    long long u0 = xmajor ? x0 : y0, v0 = xmajor ? y0 : x0, u1 = xmajor ? x1 : y1, v1 = xmajor ? y1 : x1;
    if (u1 < u0) std::swap(u0, u1), std::swap(v0, v1);
    const long long du = u1 - u0, dv = llabs(v1 - v0), s = v1 < v0 ? -1 : 1;
    Points p;
    for (long long k = 0; k <= du; ++k) {
        // nearest integer to k * dv / du, a half rounded down: ceil((2 k dv - du) / (2 du))
        const long long m = du == 0 ? 0 : (2 * k * dv + du - 1) / (2 * du);
        const long long u = u0 + k, v = v0 + s * m;
        const long long x = xmajor ? u : v, y = xmajor ? v : u;
        if (oncanvas(x, y)) p.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return p;
}

static std::pair<std::string, Points> draw(int x0, int y0, int x1, int y1) {
    fgl::reset();
    gline(x0, y0, x1, y1);
    need(!fgl::odd, "only GL_POINTS of size 1");
    return {fgl::ops, fgl::pts};
}

// The first byte picks how the four ints are read: as they come, or folded into ranges around the canvas
// where most lines are drawn rather than refused.
static long long coordinate(Input &in, unsigned mode) {
    switch (mode % 4) {
    case 1: return in.within(-33000, 33800);
    case 2: return in.within(-1000, 1800);
    case 3: return in.within(-10, 810);
    default: return in.take<int32_t>();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in{data, size};
    const unsigned mode = in.take<uint8_t>();
    const long long x0 = coordinate(in, mode), y0 = coordinate(in, mode);
    const long long x1 = coordinate(in, mode), y1 = coordinate(in, mode);
    const auto [ops, pts] =
        draw(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
    const bool beyond =
        (x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > 799 && x1 > 799) || (y0 > 599 && y1 > 599);
    if (beyond || llabs(x1 - x0) > 32767 || llabs(y1 - y0) > 32767) {
        need(ops.empty(), "a refused line sends nothing");
        return 0;
    }
    const Points want = reference(x0, y0, x1, y1);
    need(pts == want, "the pixels of the reference line, in order");
    need(ops == "SB" + std::string(want.size(), 'V') + "E", "point size, one begin, the vertices, one end");
    const auto back =
        draw(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x0), static_cast<int>(y0));
    need(back.first == ops && back.second == pts, "the same pixels with the ends exchanged");
    return 0;
}
