// The Lyapunov families about L1, L2 and L3. An orbit symmetric in the x axis crosses it at right angles
// twice, half a period apart; from (x0, 0, 0, vy0) the path is followed with its transition matrix to the
// next crossing, and Newton's method on vy0 makes vx vanish there (differential correction, as in K. C.
// Howell, "Three-dimensional, periodic, 'halo' orbits", Celestial Mechanics 32 (1984) 53-71). A family
// starts from the point's linear solution and steps outward in x0, each orbit's vy0 guessed from the last
// two.
#include "model/orbits.h"
#include "model/dopri.h"
#include "model/force.h"
#include "model/model.h"
#include "model/motion.h"
#include <algorithm>
#include <cmath>

static const double halfmax = 30;  // a half period longer than this never came back to the axis
static const int maxiter = 25;     // Newton steps of one correction
static const double vytol = 1e-12; // the last Newton step, relative to vy0, that ends a correction

// What a family's continuation carries from one orbit to the next: filled by famstart.
struct fam {
    double mu;    // mass fraction
    double xl;    // x of the point
    double side;  // 1 for L1 and L2 (x0 = xl - a), -1 for L3 (x0 = xl + a), a the amplitude
    double slope; // vy0 over a of the linear solution at the point
};

double orbpoint(double mu, int p) {
    if (!(mu >= orbfmin && mu <= orbfmax) || p < 1 || p > 3) return NAN;
    // The orbits feel the masses' pull unsoftened, so the point is found with no softening either: the page
    // (whose plot softens) and the orbits command then start the same family from the same point.
    double x[3];
    collinear(mu, 0, x[0], x[1], x[2]);
    return x[p - 1];
}

double orbstep(double mu, int p) {
    const double x = orbpoint(mu, p);
    return std::min(std::fabs(dm1(mu, x)), std::fabs(dm2(mu, x))) / 200; // NaN for NaN
}

// The family's start: the point, its side and its linear solution, in which x = xl - A cos wt and
// y = k A sin wt with w^2 the oscillating root of w^4 - (2 - c) w^2 + (1 + 2c)(1 - c) = 0 and k = (w^2 + 1 +
// 2c) / (2w), c the sum of the masses' pulls over their distances cubed at the point (Szebehely, Theory of
// Orbits, 1967, ch. 5). False for a mu or p refused.
static bool famstart(double mu, int p, fam &fm) {
    const double xl = orbpoint(mu, p);
    if (std::isnan(xl)) return false;
    const double r1 = std::fabs(dm1(mu, xl)), r2 = std::fabs(dm2(mu, xl));
    const double c = (1 - mu) / (r1 * r1 * r1) + mu / (r2 * r2 * r2);
    const double w = std::sqrt((2 - c + std::sqrt(9 * c * c - 8 * c)) / 2);
    const double side = p == 3 ? -1 : 1;
    fm = fam{mu, xl, side, side * (w * w + 1 + 2 * c) / 2};
    return true;
}

// From (x0, 0, 0, vy0) with the transition matrix at the identity, follows the path to its next crossing
// of the x axis, landed on exactly by Newton steps on y; s gets the state and matrix there and th the time.
// Returns orbnone, orbm1 or orbm2 for a path that came within rclose of a mass, orbfail for one that never
// crossed.
static int half(double mu, double x0, double vy0, double s[20], double &th) {
    std::fill(s, s + 20, 0.0);
    s[0] = x0, s[3] = vy0;
    for (int i = 0; i < 4; ++i) s[4 + 5 * i] = 1;
    const auto d = [mu](const double a[20], double b[20]) { rates20(mu, a, b); };
    const double up = vy0 > 0 ? 1 : -1;
    int end = endnone;
    const auto stop = [mu, up, &end](const double a[20]) {
        end = pathend(mu, a[0], a[1]);
        return end != endnone || a[1] * up <= 0; // at a mass, or on or across the axis again
    };
    double k[7][20], t = 0, h = 1e-3;
    long steps = 0;
    d(s, k[0]);
    const int r = dprun<20>(d, stop, s, k, t, halfmax, h, steps, 100000);
    if (end == endm1 || end == endm2) return end == endm1 ? orbm1 : orbm2;
    if (r != dpstopped || end != endnone) return orbfail;
    // back to the axis: a step of -y / vy each time, shorter than the accepted step it undoes
    for (int i = 0; i < 4 && s[1] != 0; ++i) {
        const double dt = -s[1] / s[3];
        double s1[20];
        dpstep<20>(d, s, dt, k, s1);
        std::copy(s1, s1 + 20, s);
        std::copy(k[6], k[6] + 20, k[0]);
        t += dt;
    }
    th = t;
    return orbnone;
}

// Column c of the augmented matrix w cleared but for a 1 on the diagonal, the largest entry of the column
// at or below the diagonal taken as the pivot.
static void eliminate(double w[4][8], int c) {
    int piv = c;
    for (int i = c + 1; i < 4; ++i)
        if (std::fabs(w[i][c]) > std::fabs(w[piv][c])) piv = i;
    for (int j = 0; j < 8; ++j) std::swap(w[c][j], w[piv][j]);
    const double d = w[c][c];
    for (int j = 0; j < 8; ++j) w[c][j] /= d;
    for (int i = 0; i < 4; ++i) {
        const double g = i == c ? 0 : w[i][c];
        for (int j = 0; j < 8; ++j) w[i][j] -= g * w[c][j];
    }
}

// m = a^-1 by Gauss-Jordan elimination with partial pivoting.
static void invert(const double a[4][4], double m[4][4]) {
    double w[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) w[i][j] = a[i][j], w[i][4 + j] = i == j ? 1 : 0;
    for (int c = 0; c < 4; ++c) eliminate(w, c);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = w[i][4 + j];
}

// The monodromy matrix from the half period's transition matrix a: the second half is the first mirrored
// in the x axis and run backwards, so the whole is G a^-1 G a with G = diag(1, -1, -1, 1).
static void monodromy(const double a[4][4], double m[4][4]) {
    static const double g[4] = {1, -1, -1, 1};
    double inv[4][4];
    invert(a, inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int l = 0; l < 4; ++l) sum += g[i] * inv[i][l] * g[l] * a[l][j];
            m[i][j] = sum;
        }
}

// The stability index of a monodromy matrix m. Its eigenvalues come in pairs l, 1/l, so with z = l + 1/l its
// characteristic polynomial becomes z^2 - tr(m) z + (s2 - 2) = 0, s2 the sum of its principal 2 x 2 minors
// (Broucke, "Stability of periodic orbits in the elliptic restricted three-body problem", AIAA J. 7 (1969)
// 1003-1009). One root is the pair at 1 (z = 2); the other gives lmax.
static double stability(const double m[4][4]) {
    double tr = 0, s2 = 0;
    for (int i = 0; i < 4; ++i) {
        tr += m[i][i];
        for (int j = i + 1; j < 4; ++j) s2 += m[i][i] * m[j][j] - m[i][j] * m[j][i];
    }
    const double root = std::sqrt(std::max(0.0, tr * tr - 4 * (s2 - 2)));
    const double z1 = (tr + root) / 2, z2 = (tr - root) / 2;
    const double z = std::fabs(z1 - 2) > std::fabs(z2 - 2) ? z1 : z2;
    return std::max(1.0, std::fabs(z) / 2); // |z| <= 2: l on the unit circle, |l| = 1
}

int correct(double mu, double x0, double vy, orbit &o, double (*m)[4]) {
    if (!(mu >= orbfmin && mu <= orbfmax) || !std::isfinite(x0) || !std::isfinite(vy) || vy == 0)
        return orbinput;
    double s[20], th = 0;
    for (int it = 0;; ++it) {
        if (it == maxiter) return orbfail;
        const int r = half(mu, x0, vy, s, th);
        if (r != orbnone) return r;
        // vx at the crossing as vy0 moves, the crossing's time moving with it so that y stays 0
        double d[20];
        rates20(mu, s, d);
        const double dvx = s[4 + 4 * 2 + 3] - d[2] * s[4 + 4 * 1 + 3] / s[3];
        const double step = -s[2] / dvx;
        if (!std::isfinite(step) || (vy + step) * vy <= 0) return orbfail; // it turned the orbit round
        vy += step;
        if (std::fabs(step) <= vytol * std::fabs(vy)) break;
    }
    double a[4][4], mm[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = s[4 + 4 * i + j];
    monodromy(a, mm);
    if (m != nullptr)
        for (int i = 0; i < 4; ++i) std::copy(mm[i], mm[i] + 4, m[i]);
    o = orbit{x0, vy, s[0], 2 * th, -2 * exactpot(mu, x0, 0) - vy * vy, stability(mm)};
    return orbnone;
}

// The orbit of the family through x0, at amplitude a from the point, its vy0 guessed from the n (0-2)
// orbits before it: the linear solution, then in proportion to the last, then along the line through the
// last two.
static int next(const fam &fm, const orbit prev[2], int n, double a, double x0, orbit &o) {
    double vy = fm.slope * a;
    if (n == 1) vy = prev[0].vy0 * (x0 - fm.xl) / (prev[0].x0 - fm.xl);
    if (n == 2)
        vy = prev[1].vy0 + (prev[1].vy0 - prev[0].vy0) * (x0 - prev[1].x0) / (prev[1].x0 - prev[0].x0);
    const int r = correct(fm.mu, x0, vy, o);
    if (r == orbnone && !((o.x1 - fm.xl) * fm.side > 0)) return orbfail; // it jumped to an orbit elsewhere
    return r;
}

int family(double mu, int p, double dx, orbit out[], int n, int &count) {
    count = 0;
    fam fm;
    if (!famstart(mu, p, fm) || !(dx > 0) || n < 0) return orbinput;
    for (int i = 0; i < n; ++i) {
        const int k = std::min(i, 2);
        const double a = (i + 1) * dx;
        const int r = next(fm, out + i - k, k, a, fm.xl - fm.side * a, out[i]);
        if (r != orbnone) return r;
        count = i + 1;
    }
    return orbnone;
}

int orbitat(double mu, int p, double x0, double dx, orbit &o) {
    fam fm;
    if (!famstart(mu, p, fm) || !(dx > 0)) return orbinput;
    const double a = (fm.xl - x0) * fm.side;
    const double mass = p == 2 ? xm2(mu) : xm1(mu); // the one on x0's side
    // NaN too; and not past that mass, where the family could never reach
    if (!(a > 0) || !((x0 - mass) * fm.side > rclose) || a / dx > orbmaxsteps) return orbinput;
    const long steps = static_cast<long>(std::ceil(a / dx));
    orbit prev[2];
    for (long i = 1; i <= steps; ++i) {
        const int k = static_cast<int>(std::min(i - 1, 2L));
        const double ai = i == steps ? a : static_cast<double>(i) * dx;
        const int r = next(fm, prev + 2 - k, k, ai, i == steps ? x0 : fm.xl - fm.side * ai, o); // x0 as given
        if (r != orbnone) return r;
        prev[0] = prev[1], prev[1] = o;
    }
    return orbnone;
}

int orbpath(double mu, const orbit &o, double xy[][2], int n) {
    body b;
    release(b, mu, o.x0, 0, 0, o.vy0);
    for (int i = 0; i < n; ++i) {
        const double t = i == n - 1 ? o.t : o.t * i / (n - 1);
        while (b.end == endnone && b.t != t) advance(b, t);
        if (b.end != endnone) return 0;
        xy[i][0] = b.x, xy[i][1] = b.y;
    }
    return n;
}
