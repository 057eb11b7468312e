// The effective potential of the two masses in the rotating frame. Inline, so the tracer's sampling loop,
// which takes its 29,161 samples a frame through potsquares, can evaluate two points at once.
#pragma once
#include "state/plotstate.h"
#include <cmath>

// The potential from the squares it is made of: (x - xa)^2, (x - xb)^2, x^2 and y^2. A grid of samples forms
// each column's squares once and each row's once.
inline double potsquares(double xa2, double xb2, double x2, double y2) {
    // eps under the roots keeps the value finite on the masses themselves
    const double r1 = std::sqrt(xa2 + y2 + eps);
    const double r2 = std::sqrt(xb2 + y2 + eps);
    return (-(1 - f) / r1 - f / r2) - (x2 + y2) * 0.5;
}

// Effective potential at (x, y) for the current f, xa, xb and eps; softened, so finite everywhere.
inline double pot(double x, double y) {
    return potsquares((x - xa) * (x - xa), (x - xb) * (x - xb), x * x, y * y);
}
