// Fuzzes whole drwcont runs: any level values (samples of the grid itself, infinities and NaN included),
// palette indices, mass fractions in 0.001..0.5 and finite views; no undefined behaviour, and the segments
// pass the checks of tracer_check.h.
#include "state/plotstate.h"
#include "fuzz_gl.h"
#include "fuzz_input.h"
#include "model/model.h"
#include "plot/plot.h"
#include "tracer_check.h"
#include <cmath>

// One level value: raw bits, a sample of the grid itself, an infinity, NaN, or one of the program's own.
static double value(Input &in) {
    switch (in.take<uint8_t>() % 7) {
    case 1: {
        const int i = in.take<uint8_t>() % samplecols, j = in.take<uint8_t>() % samplerows;
        return pot(i * gdx + xmin, j == 0 ? 0.0 : j * gdy); // exactly what drwcont samples there
    }
    case 2: return INFINITY;
    case 3: return -INFINITY;
    case 4: return NAN;
    case 5: return pot(xl4, yl4) - (in.take<uint8_t>() % 30 + 0.5) * 0.025;
    case 6: {
        const unsigned k = in.take<uint8_t>();
        const double x = k % 3 == 0 ? xl1 : k % 3 == 1 ? xl2 : xl3;
        return pot(x, 0) - (k / 3 % 2 ? eps : 0);
    }
    default: return in.take<double>();
    }
}

// Bytes: view kind (mod 3), mass fraction, view, number of levels (mod 31), then each level and colour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in{data, size};
    const unsigned kind = in.take<uint8_t>() % 3;
    startstate();
    f = 0.001 + 0.499 * (in.take<uint16_t>() / 65535.0);
    if (f > 0.5) f = 0.5;
    model_update();
    if (!view(in, kind)) return 0;
    level = in.take<uint8_t>() % (maxlev + 1);
    for (int h = 0; h < level; ++h) fl[h] = value(in), cl[h] = in.take<uint8_t>() % 16;
    fgl::reset();
    expect(28800L * level, false);
    need(drwcont() == 0, "drwcont returns 0");
    verify();
    return 0;
}
