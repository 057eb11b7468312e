// One orbit of a Lyapunov family. An orbit symmetric in the x axis crosses it at right angles twice, half
// a period apart; from (x0, 0, 0, vy0) the path is followed with its transition matrix to the next
// crossing, and Newton's method on vy0 (or on x0 and vy0 together) makes vx vanish there (differential
// correction, as in K. C. Howell, "Three-dimensional, periodic, 'halo' orbits", Celestial Mechanics 32
// (1984) 53-71). The same half period gives the monodromy matrix, the vertical one and the closest approach.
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
// A trial path ends this near a mass: a quarter of rclose, so that the orbits that pass within rclose,
// where a family ends, are found and named rather than lost with their trial paths.
static const double rtrial = rclose / 4;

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

// What a half period gives besides its end state: the time, and the closest approach to each mass.
struct halfway {
    double th;   // time of the crossing
    double q[2]; // least squared distance from M1 and M2 along the path, refined between steps
};

// The least squared distance from the mass at xm of a path through s, from its distance, speed and
// acceleration there: r^2 as a quadratic in time about s, as long as that bends upward.
static double nearest(double mu, const double s[4], double xm) {
    double a[4];
    rates4(mu, s, a);
    const double dx = s[0] - xm, dy = s[1], q = dx * dx + dy * dy;
    const double rv = dx * s[2] + dy * s[3], curve = s[2] * s[2] + s[3] * s[3] + dx * a[2] + dy * a[3];
    return curve > 0 ? std::max(0.0, q - rv * rv / curve) : q;
}

// From (x0, 0, 0, vy0) with the transition matrices at the identity, follows the path to its next crossing
// of the x axis, landed on exactly by Newton steps on y; s gets the state and matrices there (rates24's
// order). Returns orbnone, or orbfail for a path that came within rtrial of a mass or never crossed: a
// trial's path says nothing of the orbit the correction is heading for. The error control watches the planar
// part only, so the planar figures are those of the planar motion alone.
static int half(double mu, double x0, double vy0, double s[24], halfway &w) {
    std::fill(s, s + 24, 0.0);
    s[0] = x0, s[3] = vy0;
    for (int i = 0; i < 4; ++i) s[4 + 5 * i] = 1;
    s[20] = 1, s[23] = 1;
    const auto d = [mu](const double a[24], double b[24]) { rates24(mu, a, b); };
    const double up = vy0 > 0 ? 1 : -1;
    int end = atnone;
    double best[2] = {HUGE_VAL, HUGE_VAL}, at[2][4] = {};
    const auto stop = [mu, up, &end, &best, &at](const double a[24]) {
        const double d1 = dm1(mu, a[0]), d2 = dm2(mu, a[0]), y2 = a[1] * a[1];
        const double q[2] = {d1 * d1 + y2, d2 * d2 + y2};
        for (int m = 0; m < 2; ++m)
            if (q[m] < best[m]) best[m] = q[m], std::copy(a, a + 4, at[m]);
        end = q[0] < rtrial * rtrial ? atm1 : q[1] < rtrial * rtrial ? atm2 : atnone;
        return end != atnone || !(q[0] < 1e12) || a[1] * up <= 0; // at a mass, far off, or across the axis
    };
    double k[7][24], t = 0, h = 1e-3;
    long steps = 0;
    d(s, k[0]);
    if (stop(s) && end != atnone) return orbfail;
    const int r = dprun<24, 20>(d, stop, s, k, t, halfmax, h, steps, 100000);
    if (end != atnone || r != dpstopped || !(s[1] * up <= 0)) return orbfail;
    // back to the axis: a step of -y / vy each time, shorter than the accepted step it undoes
    for (int i = 0; i < 4 && s[1] != 0; ++i) {
        const double dt = -s[1] / s[3];
        double s1[24];
        dpstep<24, 20>(d, s, dt, k, s1);
        std::copy(s1, s1 + 24, s);
        std::copy(k[6], k[6] + 24, k[0]);
        t += dt;
    }
    w.th = t;
    for (int m = 0; m < 2; ++m) w.q[m] = std::min(best[m], nearest(mu, at[m], m == 0 ? xm1(mu) : xm2(mu)));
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

// The orbit through x0 with velocity vy there, from its half period s and w: its figures, and the
// monodromy matrix in m if asked for. orbm1 or orbm2 when it passes within rclose of that mass.
static int finish(double mu, double x0, double vy, const double s[24], const halfway &w, orbit &o,
                  double (*m)[4]) {
    double a[4][4], mm[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = s[4 + 4 * i + j];
    monodromy(a, mm);
    if (m != nullptr)
        for (int i = 0; i < 4; ++i) std::copy(mm[i], mm[i] + 4, m[i]);
    // the vertical monodromy is R A^-1 R A for the half period's A and R = diag(1, -1), as in monodromy:
    // half its trace is ad + bc of A = (a b; c d)
    const double bz = s[20] * s[23] + s[21] * s[22];
    const double tr = mm[0][0] + mm[1][1] + mm[2][2] + mm[3][3];
    const int nm = w.q[0] <= w.q[1] ? 0 : 1;
    o = orbit{x0,
              vy,
              s[0],
              2 * w.th,
              -2 * exactpot(mu, x0, 0) - vy * vy,
              stability(mm),
              (tr - 2) / 2,
              bz,
              std::sqrt(w.q[nm]),
              nm == 0 ? atm1 : atm2};
    if (o.rmin < rclose) return o.near == atm1 ? orbm1 : orbm2;
    return orbnone;
}

// The derivatives g of vx at the crossing of half period s by x0 and by vy0, the crossing's time moving
// with them so that y stays 0.
static void dvx(double mu, const double s[24], double g[2]) {
    double d[20];
    rates20(mu, s, d);
    for (int i = 0; i < 2; ++i) {
        const int j = i == 0 ? 0 : 3;
        g[i] = s[4 + 4 * 2 + j] - d[2] * s[4 + 4 * 1 + j] / s[3];
    }
}

// Whether a Newton step on vy0 has ended a correction: small against vy0, or within the noise of the half
// period's own error (a few units of the last place of x, over the slope dv of vx by vy0: what the smallest
// orbits reach), or, once it is small, no longer shrinking.
static bool done(double step, double last, double vy, double x0, double dv) {
    return std::fabs(step) <= vytol * std::fabs(vy) + 4e-16 * (1 + std::fabs(x0)) / std::fabs(dv) ||
           (std::fabs(last) < 1e-10 * std::fabs(vy) && std::fabs(step) > std::fabs(last) / 2);
}

// Newton's method on x0 and vy0 from (x0, vy), held to the line through it at right angles to (tx, tv)
// (with (1, 0), x0 stays as given and this is the plain correction on vy0), for at most iter steps; with
// once, one step and the orbit after it, converged or not. g gets the derivatives of vx at the crossing by
// x0 and by vy0, m the monodromy matrix if given.
static int newton(double mu, double x0, double vy, double tx, double tv, int iter, bool once, orbit &o,
                  double g[2], double (*m)[4]) {
    if (!(mu >= orbfmin && mu <= orbfmax) || !std::isfinite(x0) || !std::isfinite(vy) || vy == 0)
        return orbinput;
    const double xp = x0, vp = vy;
    double s[24], last = HUGE_VAL;
    halfway w{};
    for (int it = 0;; ++it) {
        if (it == iter) return orbfail;
        const int r = half(mu, x0, vy, s, w);
        if (r != orbnone) return r;
        dvx(mu, s, g);
        // the 2 x 2 Newton step of vx = 0 and (x0 - xp, vy - vp) . (tx, tv) = 0 by Cramer's rule; with
        // (tx, tv) = (1, 0) it is -vx / g[1] on vy0 alone, to the last bit
        const double e = s[2], n = tx * (x0 - xp) + tv * (vy - vp), det = g[0] * tv - g[1] * tx;
        const double sx = -(e * tv - g[1] * n) / det, sv = -(g[0] * n - tx * e) / det;
        if (!std::isfinite(sx) || !std::isfinite(sv) || (vy + sv) * vy <= 0) return orbfail; // turned round
        x0 += sx, vy += sv;
        if (once) break;
        if (done(sv, last, vy, x0, g[1]) && std::fabs(sx) <= vytol * (1 + std::fabs(x0))) break;
        last = sv;
    }
    if (once && half(mu, x0, vy, s, w) != orbnone) return orbfail;
    return finish(mu, x0, vy, s, w, o, m);
}

int correct(double mu, double x0, double vy, orbit &o, double (*m)[4]) {
    double g[2];
    return newton(mu, x0, vy, 1, 0, maxiter, false, o, g, m);
}

int correct1(double mu, double x0, double vy, orbit &o) {
    double g[2];
    return newton(mu, x0, vy, 1, 0, 1, true, o, g, nullptr);
}

int correctarc(double mu, double x0, double vy, double tx, double tv, int iter, orbit &o, double g[2]) {
    return newton(mu, x0, vy, tx, tv, iter, false, o, g, nullptr);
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
