// The contour level table: 30 bands below the potential at L4, or the three critical levels through L1-L3.
#include "model/model.h"
#include "state/plotstate.h"

static const int band[10] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 7}; // palette index of each band of three

void setlevel() {
    if (cont == 1) {
        level = 30;
        const double p = pot(xl4, yl4);
        for (int i = 0; i < 30; ++i) fl[i] = p - (i + 0.5) * 0.025;
        for (int i = 0; i < 30; ++i) cl[i] = band[i / 3];
        return;
    }
    // a hair below each critical value, so the contour runs around the point rather than through it
    level = 3;
    fl[0] = pot(xl1, 0) - eps, cl[0] = 11;
    fl[1] = pot(xl2, 0) - eps, cl[1] = 14;
    fl[2] = pot(xl3, 0) - eps, cl[2] = 15;
}
