// The plot state as main leaves it before its first GLUT call, so a benchmark frame is a real frame.
#pragma once
#include "app/plotstate.h"

inline void settings(double mass, int mode) {
    xmin = -1.5, xmax = 1.5, ymax = 1.5, eps = 1e-8;
    ixc = 500, iyc = 300, scale = 180;
    f = mass, cont = mode, label = 1;
}

// Mass fraction number k of the 500 that the arrow keys reach, formed as the keys form it.
inline double fraction(int k) { return k * 0.001; }
