// The effective potential of the two masses in the rotating frame. Inline, so the tracer's sampling loop,
// which calls it 29,161 times a frame, can evaluate two points at once.
#pragma once
#include "state/plotstate.h"
#include <cmath>

// Effective potential at (x, y) for the current f, xa, xb and eps; softened, so finite everywhere.
inline double pot(double x, double y) {
    // eps under the roots keeps the value finite on the masses themselves
    const double r1 = std::sqrt((x - xa) * (x - xa) + y * y + eps);
    const double r2 = std::sqrt((x - xb) * (x - xb) + y * y + eps);
    return (-(1 - f) / r1 - f / r2) - (x * x + y * y) * 0.5;
}
