// The planar periodic orbits about the collinear points L1, L2 and L3 (the Lyapunov families): each found by
// differential correction of its symmetric half period, with its stability in and out of the plane; a
// family continued by pseudo-arclength from the point's linear solution to where it ends, the orbits
// through a given x0, and the family's bifurcation orbits. Fixed-size storage only, and nothing of the plot
// state: each function takes its mass fraction and answers through out-parameters.
#pragma once

// Why an orbit could not be had, or why a family ended.
enum {
    orbnone = 0,  // the orbit is there (a family: it filled the caller's array)
    orbfail = 1,  // the correction did not converge, or the half period never crossed the x axis again
    orbm1 = 2,    // the orbit (a family: its next orbit) comes within rclose (model/force.h) of M1
    orbm2 = 3,    // or of M2
    orbinput = 4, // f outside 0.001-0.5, a point other than 1-3, a step not above 0, or an x0 that no orbit
                  // of the family can pass: on the wrong side of the point, past the mass on its side, or
                  // beyond where the family ends
    orbfloor = 5, // the continuation's step was halved down to its floor without finding the next orbit
};

constexpr double orbfmin = 0.001, orbfmax = 0.5; // the mass fractions the families are made for
constexpr int orbmax = 20000; // orbits of one continuation at the most: a bound on any request's work

struct orbit {
    double x0;   // where it crosses the x axis on the far side from the masses' centre line: x0 < xL for
                 // L1 and L2, x0 > xL for L3 (near the point; a family may later turn back in x0)
    double vy0;  // its velocity there, (0, vy0): positive for L1 and L2, negative for L3 (clockwise)
    double x1;   // where it crosses the axis again, half a period later, on the other side of the point
    double t;    // period
    double c;    // Jacobi constant C = -2U - v^2, U unsoftened
    double nu;   // stability index (|lmax| + 1/|lmax|) / 2 of the monodromy matrix's largest eigenvalue;
                 // 1 when no eigenvalue lies off the unit circle
    double b;    // in-plane index (tr M - 2) / 2 of the monodromy matrix M: |b| < 1 stable in the plane, b
                 // the cosine of the rotation per period; |b| > 1 unstable; nu is max(1, |b|)
    double bz;   // out-of-plane index: half the trace of the 2 x 2 monodromy of z'' = -((1 - mu)/r1^3 +
                 // mu/r2^3) z along the orbit, read the same way; where it passes +1 or -1 a family of
                 // three-dimensional orbits branches off
    double rmin; // closest approach to a mass over the orbit
    int near;    // the mass it comes closest to: atm1 or atm2 (model/force.h)
};

// x of Lp (p 1, 2 or 3) at mass fraction mu, unsoftened (collinear of model/model.h with no softening);
// NaN for a mu or p refused.
double orbpoint(double mu, int p);

// The family's usual step at mu: 1/200 of the distance from Lp to the nearer mass.
double orbstep(double mu, int p);

// The corrected orbit through x0 at mass fraction mu from a first guess vy of its velocity (its sign
// gives the sense of the orbit), by Newton's method on vy0. The monodromy matrix, if m is given, row by
// row: m[i][j] derivative of component i after one period by start component j of (x, y, vx, vy).
int correct(double mu, double x0, double vy, orbit &o, double (*m)[4] = nullptr);

// The orbit through x0 after one Newton step from the guess vy, converged or not: for the smallest orbits,
// whose linear solution is already as near as a correction can get.
int correct1(double mu, double x0, double vy, orbit &o);

// The corrected orbit nearest the guess (x0, vy) along the direction (tx, tv): Newton's method on both
// x0 and vy0, held to the line through the guess at right angles to (tx, tv) (the corrector of
// pseudo-arclength continuation, H. B. Keller, "Numerical solution of bifurcation and nonlinear
// eigenvalue problems", 1977). g gets the derivatives of vx at the half period's crossing by x0 and by vy0
// (the family's tangent is at right angles to them). At most iter Newton steps.
int correctarc(double mu, double x0, double vy, double tx, double tv, int iter, orbit &o, double g[2]);

// Up to n orbits of Lp's family at mu in out, in the order of the continuation from the smallest, the
// first at x0 = xL -+ ds, each next about ds further along the family (in x0 and vy0 / k, k the linear
// solution's vy0 over amplitude), nearer where the family bends; count gets how many. Returns orbnone
// when all n were found, else why the family ended there.
int family(double mu, int p, double ds, orbit out[], int n, int &count);

// The orbits of Lp's family through x0 (exactly), in the order the continuation at step ds meets them, up
// to n of them in out; count gets how many. Within 1e-6 of the point the one orbit is the linear
// solution's after one correction. Returns orbnone with count > 0; else why there is none: orbinput when
// x0 cannot be one (refused before any search) or the whole family passes by x0, or the family's end.
int orbitsat(double mu, int p, double x0, double ds, orbit out[], int n, int &count);

// The first of those orbits.
int orbitat(double mu, int p, double x0, double ds, orbit &o);

// A bifurcation orbit: where along the family an index passes +1 or -1.
struct orbbif {
    orbit o;      // the orbit there
    int index;    // 0 the in-plane index b, 1 the out-of-plane index bz
    double value; // the value it passes, 1 or -1
};

// The bifurcation orbits of the first n orbits of a family (out of family), found by bisection (with
// regula falsi's cuts) along it between the two neighbours where an index passes +1 or -1, to 1e-10 of that
// value, up to nb of them in out; count gets how many.
void bifurcations(double mu, const orbit fam[], int n, orbbif out[], int nb, int &count);

// Up to n points (x, y) of the orbit at equal steps of time over one period from its start, the last point
// the start again; returns how many (n, or 0 when its path ends).
int orbpath(double mu, const orbit &o, double xy[][2], int n);
