// The two-mass model: effective potential, Lagrangian points and the contour level table.
#pragma once
#include "model/potential.h"

// Newton's method for the zero of the axial force near x0; out gets every estimate, the last one stays.
void lpoint(double x0, double &out);

// One evaluation of the solver at x: the axial force fx, its slope dfx, and the branch (-1 left of M1,
// 0 between the masses, +1 right of M2) whose signs were used.
void lforce(double x, double &fx, double &dfx, int &branch);

// Masses and Lagrangian points for the current f; the first step of every frame's drawing.
void model_update();

// Level values and palette indices of the current view mode.
void setlevel();
