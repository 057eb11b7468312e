// The pictures the viewer must show: the program's own drawing calls for a state, recorded by the stand-in
// GL and replayed here with the glyphs of the real font and the clipping of a real window.
#include "app/app.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "harness.h"
#include "platform/font9x15.h"
#include <png.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <algorithm>

unsigned char eight(float c) {
    const float scaled = c * 255.0f; // a float product, as the GL pipeline forms it
    return static_cast<unsigned char>(std::nearbyint(std::fmin(std::fmax(scaled, 0.0f), 255.0f)));
}

static Px colour(double r, double g, double b) {
    return Px{eight(static_cast<float>(r)), eight(static_cast<float>(g)), eight(static_cast<float>(b))};
}

const Px contour_colours[9] = {{0, 0, 153}, {0, 0, 204},   {0, 26, 255},   {0, 102, 255},  {0, 178, 255},
                               {0, 230, 0}, {153, 255, 0}, {255, 255, 76}, {255, 255, 255}};

Px palette(int index) { return contour_colours[index - 7]; }

bool is_contour_colour(Px c) {
    for (const Px &p : contour_colours)
        if (p == c) return true;
    return false;
}

// The glyph table of the software canvas, which the font test proves equal to the real font.
static std::vector<std::vector<std::pair<int, int>>> table() {
    std::vector<std::vector<std::pair<int, int>>> font(256);
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < fontrows; ++r)
            for (int dx = 0; dx < 16; ++dx)
                if (font9x15[c][r] >> dx & 1) font[c].emplace_back(dx, fonttop + r);
    return font;
}

const std::vector<std::pair<int, int>> &glyph(unsigned char c) {
    static const std::vector<std::vector<std::pair<int, int>>> font = table();
    return font[c];
}

static void stamp(Image &img, int x, int y, unsigned char c, Px ink) {
    for (const auto &d : glyph(c)) img.set(x + d.first, y + d.second, ink);
}

Image with_texts(Image base, const std::vector<Text> &texts) {
    for (const Text &t : texts)
        for (size_t i = 0; i < t.s.size(); ++i)
            stamp(base, t.x + 9 * static_cast<int>(i), t.y, t.s[i], t.ink);
    return base;
}

// The start state, then the state's own settings.
static void set_state(const State &s) {
    startstate();
    f = s.k * 0.001, cont = s.cont, label = s.label;
}

Image read_png(const std::string &path) {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return Image();
    pi.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, rgb.data(), 0, nullptr)) return Image();
    Image img(static_cast<int>(pi.width), static_cast<int>(pi.height));
    for (size_t k = 0; k < img.px.size(); ++k) img.px[k] = Px{rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]};
    return img;
}

const char *reference_name(const State &s) {
    static const struct {
        State s;
        const char *name;
    } taken[] = {{{100, 1, 1}, "start"},
                 {{100, 2, 1}, "view2"},
                 {{100, 1, 0}, "nolabels"},
                 {{1, 1, 1}, "f0.001"},
                 {{500, 1, 1}, "f0.500"}};
    for (const auto &t : taken)
        if (t.s.k == s.k && t.s.cont == s.cont && t.s.label == s.label) return t.name;
    return nullptr;
}

Image reference(const char *name) {
    const Image img = read_png(std::string(E2E_REFERENCE_DIR) + "/" + name + ".png");
    if (img.w != 800 || img.h != 600) ADD_FAILURE() << "no 800 x 600 reference picture " << name;
    return img;
}

// A reference at another window size: cut at the right and bottom, black beyond 800 x 600.
static Image sized(const Image &ref, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < std::min(h, ref.h); ++y)
        for (int x = 0; x < std::min(w, ref.w); ++x) img.set(x, y, ref.at(x, y));
    return img;
}

Image picture(const State &s, int w, int h) {
    if (const char *name = reference_name(s)) return sized(reference(name), w, h);
    set_state(s);
    rec::reset();
    display();
    Image img(w, h);
    Px ink = black, text = black;
    int tx = 0, ty = 0;
    bool valid = false;
    for (const rec::Call &c : rec::calls) {
        const int x = static_cast<int>(c.v[0]), y = static_cast<int>(c.v[1]);
        switch (c.op) {
        case gl::Color: ink = colour(c.v[0], c.v[1], c.v[2]); break;
        case gl::Vertex: img.set(x, y, ink); break; // the window clips, whatever the canvas bounds
        case gl::RasterPos:
            // a raster position outside the window draws no text at all, not even the part that would show
            valid = x >= 0 && x < w && y >= 0 && y < h;
            tx = x, ty = y, text = colour(c.v[2], c.v[3], c.v[4]);
            break;
        case gl::Char:
            if (valid) stamp(img, tx, ty, static_cast<unsigned char>(x), text);
            tx += 9;
            break;
        default: break;
        }
    }
    return img;
}

long differing(const Image &a, const Image &b, int x0, int y0, int x1, int y1, std::string *where) {
    long n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const bool in_a = x < a.w && y < a.h, in_b = x < b.w && y < b.h;
            if (in_a && in_b && a.at(x, y) == b.at(x, y)) continue;
            if (!in_a && !in_b) continue;
            if (n++ == 0 && where) {
                char buf[96];
                const Px p = in_a ? a.at(x, y) : black, q = in_b ? b.at(x, y) : black;
                std::snprintf(buf, sizeof buf, "(%d, %d): %d %d %d instead of %d %d %d", x, y, p.r, p.g, p.b,
                              q.r, q.g, q.b);
                *where = buf;
            }
        }
    return n;
}

void save_ppm(const Image &img, const std::string &path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.w << " " << img.h << "\n255\n";
    for (const Px &p : img.px)
        out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
}
