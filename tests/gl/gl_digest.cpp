// Digests the program's OpenGL and GLUT calls in place of the real libraries (linked instead of them).
#include "gl_digest.h"
#include "gl_surface.h"
#include <cstring>
#include <sstream>

namespace gld {

uint64_t digest;
long count;
long limit;
static std::string noted; // the call numbered limit

void reset(long upto) {
    digest = 0xcbf29ce484222325ULL, count = 0, limit = upto;
    noted = "(none)";
}

std::string last() { return noted; }

static uint64_t rotl(uint64_t w, int n) { return (w << n) | (w >> (64 - n)); }

// Rotating before each multiply carries a change in the high bits back down into later calls.
static void mix(uint64_t w) { digest = (rotl(digest, 23) ^ w) * 0x9e3779b97f4a7c15ULL; }

// A call's letter and 128 bits of arguments folded into one word off the digest's chain of multiplies,
// so the millions of colour settings cost two steps each.
static void mix(uint64_t kind, uint64_t w1, uint64_t w2) {
    mix(kind * 0xd6e8feb86659fd93ULL ^ w1 * 0xff51afd7ed558ccdULL ^ rotl(w2 * 0xc4ceb9fe1a85ec53ULL, 32));
}

static uint64_t bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

static void keep(const gl::Signature &sig, const double *v) {
    std::ostringstream s;
    s.precision(9);
    s << sig.name << '(';
    for (int k = 0; k < sig.args; ++k) s << (k == 0 ? "" : ", ") << v[k];
    s << ')';
    noted = s.str();
}

} // namespace gld

using namespace gld;

// Calls after the first `limit` are left out; the one numbered `limit` is kept as text, for a search for
// the first difference.
void gl::take(Op op, double a, double b, double c, double d, double e, double g) {
    if (count >= limit) return;
    ++count;
    const double v[6] = {a, b, c, d, e, g};
    const Signature sig = signature(op);
    mix(static_cast<uint64_t>(op), bits(a), bits(b));
    for (int k = 2; k < sig.args; k += 2) mix(static_cast<uint64_t>(op), bits(v[k]), bits(v[k + 1]));
    if (op == Char) mix(static_cast<uint64_t>(op), reinterpret_cast<uintptr_t>(font), 0);
    if (count == limit) keep(sig, v);
}
