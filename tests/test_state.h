// Puts the plot state where main leaves it, with a chosen mass fraction, for tests that start mid-run.
#pragma once
#include "app/plotstate.h"

inline void startstate(double frac = 0.1, int mode = 1, int names = 1) {
    xmin = -1.5, xmax = 1.5, ymax = 1.5, eps = 1e-8;
    ixc = 500, iyc = 300, scale = 180;
    f = frac, cont = mode, label = names;
}
