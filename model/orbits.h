// The planar periodic orbits about the collinear points L1, L2 and L3 (the Lyapunov families): each found by
// differential correction of its symmetric half period, the family continued outward from the point's
// linear solution. Fixed-size storage only, and nothing of the plot state: each takes its mass fraction.
#pragma once

// Why an orbit could not be had, or why a family stopped.
enum {
    orbnone = 0,  // the orbit is there (a family: it filled the caller's array)
    orbfail = 1,  // the correction did not converge, the half period never crossed the x axis again, or
                  // the orbit it found does not go round the point (another family's)
    orbm1 = 2,    // the orbit came within rclose (model/force.h) of M1
    orbm2 = 3,    // or of M2
    orbinput = 4, // f outside 0.001-0.5, a point other than 1-3, a step not above 0, an x0 on the wrong side
                  // of the point or past the mass on its side, or one more than orbmaxsteps steps away
};

constexpr double orbfmin = 0.001, orbfmax = 0.5; // the mass fractions the families are made for
constexpr long orbmaxsteps = 1000000; // amplitude steps of one continuation to an x0 (orbitat): more refused

struct orbit {
    double x0;  // where it crosses the x axis on the far side from the masses' centre line: x0 < xL for
                // L1 and L2, x0 > xL for L3
    double vy0; // its velocity there, (0, vy0): positive for L1 and L2, negative for L3 (clockwise)
    double x1;  // where it crosses the axis again, half a period later, on the other side of the point
    double t;   // period
    double c;   // Jacobi constant C = -2U - v^2, U unsoftened
    double nu;  // stability index (|lmax| + 1/|lmax|) / 2 of the monodromy matrix's largest eigenvalue;
                // 1 when no eigenvalue lies off the unit circle
};

// x of Lp (p 1, 2 or 3) at mass fraction mu, unsoftened (collinear of model/model.h with no softening);
// NaN for a mu or p refused.
double orbpoint(double mu, int p);

// The family's usual amplitude step at mu: 1/200 of the distance from Lp to the nearer mass.
double orbstep(double mu, int p);

// Up to n orbits of Lp's family at mu in out, the i-th (from 0) at x0 = xL -+ (i + 1) dx; count gets how
// many. Returns orbnone when all n were found, else why the family stopped there.
int family(double mu, int p, double dx, orbit out[], int n, int &count);

// The orbit of Lp's family through x0 (exactly the x0 given), continued from the smallest in amplitude
// steps of at most dx.
int orbitat(double mu, int p, double x0, double dx, orbit &o);

// The corrected orbit through x0 at mass fraction mu from a first guess vy of its velocity (its sign
// gives the sense of the orbit). The monodromy matrix, if m is given, row by row: m[i][j] derivative of
// component i after one period by start component j of (x, y, vx, vy).
int correct(double mu, double x0, double vy, orbit &o, double (*m)[4] = nullptr);

// Up to n points (x, y) of the orbit at equal steps of time over one period from its start, the last point
// the start again; returns how many (n, or 0 when its path ends).
int orbpath(double mu, const orbit &o, double xy[][2], int n);
