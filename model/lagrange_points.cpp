// The masses and the five Lagrangian points: L1-L3 by Newton's method on the x axis, L4 and L5 in closed
// form. The solver takes the mass fraction and the softening it is asked for, so the plot (with eps) and
// the orbits (unsoftened) find their points alike and neither touches the other's state.
#include "model/model.h"
#include "model/force.h"
#include "state/plotstate.h"
#include <cmath>

void lforce(double mu, double soft, double x, double &fx, double &dfx, int &branch) {
    const double xa1 = xm1(mu), xb2 = xm2(mu);
    double s1 = 1, s2 = 1;
    branch = 1;
    if (x < xa1) {
        s1 = -1, s2 = -1, branch = -1;
    } else if (x > xa1 && x < xb2) {
        s2 = -1, branch = 0;
    }
    const double d1 = x - xa1, d2 = x - xb2;
    // soft goes onto the signed cube: left of a mass it shrinks the denominator's magnitude
    fx = s1 * (1 - mu) / (d1 * d1 + soft) + s2 * mu / (d2 * d2 + soft) - x;
    dfx = -2 * s1 * (1 - mu) / (d1 * (d1 * d1) + soft) - 2 * s2 * mu / (d2 * (d2 * d2) + soft) - 1;
}

void lpoint(double mu, double soft, double x0, double &out) {
    double x = x0;
    out = x0;
    for (int n = 0; n < 20; ++n) {
        double fx, dfx;
        int branch;
        lforce(mu, soft, x, fx, dfx, branch);
        if (!(std::fabs(dfx) > 1e-6)) return;
        const double step = fx / dfx;
        x = x - step;
        out = x;
        if (std::fabs(step) < 1e-8) return;
    }
}

void collinear(double mu, double soft, double &x1, double &x2, double &x3) {
    const double r = std::exp(std::log(mu / 3) / 3); // Hill radius of M2
    const double r2 = r * r, r3 = r * r * r;
    lpoint(mu, soft, xm2(mu) - r + r2 / 3 + r3 / 9, x1);
    lpoint(mu, soft, xm2(mu) + r + r2 / 3 - r3 / 9, x2);
    lpoint(mu, soft, xm1(mu) - 1 + 7 * mu / 12, x3);
}

void model_update() {
    xa = xm1(f);
    xb = xm2(f);
    collinear(f, eps, xl1, xl2, xl3);
    xl4 = 0.5 - f;
    if (std::fabs(0.5 - f) < 1e-6) xl4 = 0; // exactly zero, so the panel never shows -0.000
    yl4 = 0.8660254037844386;
}
