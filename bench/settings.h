// The plot state as main leaves it before its first GLUT call, so a benchmark frame is a real frame.
#pragma once
#include "state/plotstate.h"

inline void settings(double mass, int mode) {
    startstate();
    f = mass, cont = mode;
}

// Mass fraction number k of the 500 that the arrow keys reach, formed as the keys form it.
inline double fraction(int k) { return k * 0.001; }
