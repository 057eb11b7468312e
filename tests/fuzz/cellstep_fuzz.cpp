// Fuzzes single cell steps of the tracer with any corner and level values, which reach the cases the
// smooth potential rarely gives (saddles, corners on the level, near ties, infinities, NaN, subnormals); no
// undefined behaviour, and the segments pass the checks of tracer_check.h.
#include "state/plotstate.h"
#include "fuzz_gl.h"
#include "fuzz_input.h"
#include "plot/plot.h"
#include "tracer_check.h"
#include <cmath>

// A corner or level value: raw bits, a small multiple of 1/4 (ties come easily), an infinity, NaN, a
// subnormal or huge multiple, or the value before it moved by a tiny relative step (near ties, whose
// crossings land far off the cell).
static double value(Input &in, double before) {
    switch (in.take<uint8_t>() % 8) {
    case 1: return in.take<int8_t>() / 4.0;
    case 2: return INFINITY;
    case 3: return -INFINITY;
    case 4: return NAN;
    case 5: return in.take<int8_t>() * 4.9406564584124654e-324;
    case 6: return in.take<int8_t>() * 1e300;
    case 7: {
        const int k = in.take<int8_t>(), e = in.take<uint8_t>() % 64;
        return before + before * std::ldexp(k, -e);
    }
    default: return in.take<double>();
    }
}

// Bytes: view kind (mod 3), view, cell row and column, the four corners, the level and its colour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in{data, size};
    startstate();
    if (!view(in, in.take<uint8_t>() % 3)) return 0;
    const int j = in.take<uint8_t>() % cellrows, i = in.take<uint8_t>() % cellcols;
    double v = 1;
    for (double *p : {&ff[j][i], &ff[j + 1][i], &ff[j][i + 1], &ff[j + 1][i + 1], &fl[0]})
        *p = v = value(in, v);
    cl[0] = in.take<uint8_t>() % 16;
    level = 1;
    fgl::reset();
    expect(1, true, j, i);
    cellstep(j, i, 0, gdx, gdy);
    verify();
    return 0;
}
