// The start state with a chosen mass fraction, view and labels, for tests that start mid-run.
#pragma once
#include "state/plotstate.h"

inline void startwith(double frac, int mode = 1, int names = 1) {
    startstate();
    f = frac, cont = mode, label = names;
}
