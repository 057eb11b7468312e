// The motion of a massless body in the rotating frame of the two masses, for the page's moving bodies. The
// body carries its own mass fraction; nothing here reads or writes the plot state.
#pragma once
#include "model/force.h"

// Why a path ended; endnone while the body moves.
enum { endnone = atnone, endm1 = atm1, endm2 = atm2, endstep = 3, endfar = 4, endinput = 5 };

constexpr double rfar =
    1e6; // a path ends this far out, long gone from the view, before C = -2U - v^2 overflows
constexpr int maxtry = 10000; // step attempts per call of advance, so one call never takes long

struct body {
    double f;      // mass fraction of the frame it moves in, (0, 0.5]: M1 (1 - f) at -f, M2 (f) at 1 - f
    double t;      // time since release, 0 at release
    double x, y;   // position in the rotating frame
    double vx, vy; // velocity in the rotating frame
    double h;      // size of the next step to try, always positive
    double c0;     // Jacobi constant at release
    long n;        // steps taken since release (accepted ones)
    int end;       // endnone, or why the path ended: endm1/endm2 within rclose of that mass, endstep the
                   // step size collapsed, endfar rfar from the centre; endinput: the release was refused
                   // (f outside (0, 0.5], a position or speed not below rfar, or one not a number)
};

// The end of a path at (x, y) in the frame of mass fraction mu: endm1 or endm2 within rclose of that mass,
// endfar not within rfar of the centre (NaN too), else endnone.
int pathend(double mu, double x, double y);

// A body at (x, y) with velocity (vx, vy) at t = 0 in the frame of mass fraction mu; a start within rclose
// of a mass ends at once.
void release(body &b, double mu, double x, double y, double vx, double vy);

// Moves the body until t == t1 (forward or backward in time) or its path ends; stops early, with t short of
// t1, after maxtry step attempts, so a caller wanting more calls again.
void advance(body &b, double t1);

// Jacobi constant C = -2U - v^2 now, with U of exactpot (the contours' pot adds eps under the roots, a
// difference below a pixel's worth wherever a path may go).
double jacobi(const body &b);

// How far the Jacobi constant has moved since release: jacobi(b) - c0.
double drift(const body &b);
