// The two-mass model: effective potential, Lagrangian points and the contour level table.
#pragma once
#include "model/potential.h"

// Newton's method for the zero of the axial force near x0 at mass fraction mu, with soft added to the
// denominators (the plot's eps, or 0 for the bare masses); out gets every estimate, the last one stays.
void lpoint(double mu, double soft, double x0, double &out);

// One evaluation of the solver at x: the axial force fx, its slope dfx, and the branch (-1 left of M1,
// 0 between the masses, +1 right of M2) whose signs were used.
void lforce(double mu, double soft, double x, double &fx, double &dfx, int &branch);

// x of L1, L2 and L3 at mass fraction mu and softening soft, each by lpoint from its closed-form guess. A
// pure function: the frame's points (model_update) and the orbits' come from it alike.
void collinear(double mu, double soft, double &x1, double &x2, double &x3);

// Masses and Lagrangian points for the current f and eps; the first step of every frame's drawing.
void model_update();

// Level values and palette indices of the current view mode.
void setlevel();
