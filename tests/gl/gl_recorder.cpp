// Records the program's OpenGL and GLUT calls in place of the real libraries (linked instead of them).
#include "gl_recorder.h"

using namespace gl;

namespace rec {

std::vector<Call> calls;
// The colour each Vertex paints with: set by every Color call (alpha dropped) and white again
// after reset.
static Rgb current{1, 1, 1};
// Indexed [y][x]: 600 rows of 800 columns.
static Rgb canvas[600][800];
static bool set[600][800];
static std::vector<int> touched; // pixels to clear on reset, so a reset costs what the test drew

void reset() {
    calls.clear();
    gl::font = nullptr;
    current = Rgb{1, 1, 1};
    // Undoes only the drawn pixels: k = y * 800 + x, so k = 1603 clears row 2, column 3.
    for (int k : touched) canvas[k / 800][k % 800] = Rgb{0, 0, 0}, set[k / 800][k % 800] = false;
    touched.clear();
}

static bool inside(int x, int y) { return x >= 0 && x < 800 && y >= 0 && y < 600; }
bool lit(int x, int y) { return inside(x, y) && set[y][x]; }
Rgb pixel(int x, int y) { return inside(x, y) ? canvas[y][x] : Rgb{0, 0, 0}; }

std::vector<std::pair<int, int>> points() {
    std::vector<std::pair<int, int>> p;
    for (const Call &c : calls)
        if (c.op == Vertex) p.emplace_back(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
    return p;
}

std::vector<Text> texts() {
    std::vector<Text> t;
    for (const Call &c : calls) {
        // A Char before any RasterPos has no text to join and is dropped; the colour comes from
        // what take() stored in v[2..4].
        if (c.op == RasterPos)
            t.push_back(Text{
                static_cast<int>(c.v[0]), static_cast<int>(c.v[1]),
                Rgb{static_cast<float>(c.v[2]), static_cast<float>(c.v[3]), static_cast<float>(c.v[4])}, ""});
        else if (c.op == Char && !t.empty())
            t.back().s += static_cast<char>(static_cast<int>(c.v[0]));
    }
    return t;
}

std::string ops() {
    std::string s;
    for (const Call &c : calls) s += c.op;
    return s;
}

std::vector<Call> only(Op op) {
    std::vector<Call> r;
    for (const Call &c : calls)
        if (c.op == op) r.push_back(c);
    return r;
}

} // namespace rec

using namespace rec;

void gl::take(Op op, double a, double b, double c, double d, double e, double g) {
    if (op == Color) current = Rgb{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
    // glRasterPos2i passes only x and y, so its spare slots carry the current colour for texts().
    if (op == RasterPos) c = current.r, d = current.g, e = current.b;
    if (op == Vertex) {
        const int x = static_cast<int>(a), y = static_cast<int>(b);
        // Off-canvas vertices are still recorded in calls, only not painted.
        if (inside(x, y)) {
            // A pixel joins touched once, on its first point, so reset clears each at most once.
            if (!set[y][x]) touched.push_back(y * 800 + x);
            canvas[y][x] = current, set[y][x] = true;
        }
    }
    calls.push_back(Call{op, {a, b, c, d, e, g}});
}
