// The invariant manifolds of a Lyapunov orbit about L1 or L2, the tubes that carry bodies through the neck
// at the point: bodies set off the orbit along the monodromy matrix's eigenvectors, followed until they
// first meet the section x = 1 - mu through M2. Fixed-size storage only.
#pragma once
#include "model/orbits.h"

// Which manifold: the unstable one leaves the orbit as time runs forward, the stable one as it runs
// backward (its bodies arrive at the orbit).
enum { tubeunstable = 0, tubestable = 1 };
// Which branch: the inner one leaves towards M2, the outer one away from it.
enum { tubeinner = 0, tubeouter = 1 };

// Why a tube could not be had.
enum {
    tubeok = 0,
    tubeinput = 1, // mu outside 0.001-0.5, a point other than L1 and L2, a kind or branch unknown, a number
                   // of bodies outside 1 to tubemaxpoints
    tubeorbit = 2, // the orbit given is not one the correction finds again
    tubeflat = 3,  // no eigenvalue of its monodromy matrix lies off the unit circle: nothing leaves it
    tubecross = 4, // the orbit itself meets the section: no body could first reach it off the orbit
};

// Where a body of a tube stopped.
enum {
    tubecut = 0,  // on the section x = 1 - mu
    tubeplot = 1, // out of the plot, |x| or |y| above tubeedge, before the section
    tubem1 = 2,   // within rclose (model/force.h) of M1
    tubem2 = 3,   // or of M2
    tubelong = 4, // still short of the section when its time was up (see tube)
    tubestep = 5, // the step size collapsed
};

constexpr double tubegap = 1e-6;    // how far from the orbit a body sets off (why in model/manifold.cpp)
constexpr double tubeedge = 1.5;    // the plot's edge in x and y
constexpr int tubemaxpoints = 1000; // bodies of one tube: more refused

struct tubepoint {
    double x, y, vx, vy; // where the body stopped: on the section for tubecut
    double t;            // its time there from setting off: above 0 on the unstable manifold, below 0 on
                         // the stable one
    double phase;        // where on the orbit it set off: the time from the orbit's start (x0, 0), 0 to T
    int end;             // tubecut, or why it stopped short of the section
};

// The eigenvectors of monodromy matrix m of an orbit symmetric in the x axis, at its start: v[0] the
// unstable one (eigenvalue l, |l| above 1), v[1] the stable one (1 / l), each of length 1 with its x
// component at or above 0. False when no eigenvalue lies off the unit circle.
bool tubedirs(const double m[4][4], double v[2][4], double &l);

// The n bodies (1 to tubemaxpoints) of a tube of orbit o about Lp at mass fraction mu: the i-th (from 0)
// sets off at phase i T / n, tubegap from the orbit in position, and is followed until it meets the
// section or for at most (ln(1 / tubegap) / ln |l| + 1) periods: the time its distance from the orbit
// takes to grow from tubegap to the size of the system, and a period more to pass through a realm to the
// section. Fills out, and gives in start (if given) each body's state at setting off. Returns tubeok or
// why there is no tube.
int tube(double mu, int p, const orbit &o, int kind, int branch, tubepoint out[], int n,
         double (*start)[4] = nullptr);
