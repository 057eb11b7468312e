// The masses and the five Lagrangian points: L1-L3 by Newton's method on the x axis, L4 and L5 in closed
// form.
#include "model/model.h"
#include "state/plotstate.h"
#include <cmath>

void lforce(double x, double &fx, double &dfx, int &branch) {
    double s1 = 1, s2 = 1;
    branch = 1;
    if (x < xa) {
        s1 = -1, s2 = -1, branch = -1;
    } else if (x > xa && x < xb) {
        s2 = -1, branch = 0;
    }
    const double d1 = x - xa, d2 = x - xb;
    // eps goes onto the signed cube: left of a mass it shrinks the denominator's magnitude
    fx = s1 * (1 - f) / (d1 * d1 + eps) + s2 * f / (d2 * d2 + eps) - x;
    dfx = -2 * s1 * (1 - f) / (d1 * (d1 * d1) + eps) - 2 * s2 * f / (d2 * (d2 * d2) + eps) - 1;
}

void lpoint(double x0, double &out) {
    double x = x0;
    out = x0;
    for (int n = 0; n < 20; ++n) {
        double fx, dfx;
        int branch;
        lforce(x, fx, dfx, branch);
        if (!(std::fabs(dfx) > 1e-6)) return;
        const double step = fx / dfx;
        x = x - step;
        out = x;
        if (std::fabs(step) < 1e-8) return;
    }
}

void model_update() {
    xa = -f;
    xb = 1 - f;
    const double r = std::exp(std::log(f / 3) / 3); // Hill radius of M2
    const double r2 = r * r, r3 = r * r * r;
    lpoint(xb - r + r2 / 3 + r3 / 9, xl1);
    lpoint(xb + r + r2 / 3 - r3 / 9, xl2);
    lpoint(xa - 1 + 7 * f / 12, xl3);
    xl4 = 0.5 - f;
    if (std::fabs(0.5 - f) < 1e-6) xl4 = 0; // exactly zero, so the panel never shows -0.000
    yl4 = 0.8660254037844386;
}
