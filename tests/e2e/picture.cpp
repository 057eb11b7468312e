// The pictures the viewer must show: the program's own drawing calls for a state, recorded by the stand-in
// GL and replayed here with the glyphs of the real font and the clipping of a real window.
#include "app/app.h"
#include "app/plotstate.h"
#include "gl_recorder.h"
#include "harness.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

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

// The real font, drawn by the glyph program on the shared virtual server.
static std::map<int, std::vector<std::pair<int, int>>> load_font() {
    Proc p = spawn({E2E_GLYPHS}, {"DISPLAY=:" + std::to_string(display_number()), "GALLIUM_DRIVER=softpipe"});
    std::map<int, std::vector<std::pair<int, int>>> font;
    if (!wait_exit(p, 30) || !exited_with(p, 0)) {
        ADD_FAILURE() << "the glyph program failed: " << read_file(p.err);
        return font;
    }
    std::istringstream in(read_file(p.out));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int c = 0, dx = 0, dy = 0;
        l >> c;
        auto &g = font[c];
        while (l >> dx >> dy) g.emplace_back(dx, dy);
    }
    // texts are read with these masks, so they must tell the characters apart
    for (int c = '!'; c <= '~'; ++c)
        for (int o = c + 1; o <= '~'; ++o)
            if (font[c].empty() || font[c] == font[o])
                ADD_FAILURE() << "glyphs of " << char(c) << " and " << char(o);
    if (!font[' '].empty()) ADD_FAILURE() << "a blank lights pixels";
    return font;
}

const std::vector<std::pair<int, int>> &glyph(unsigned char c) {
    static const std::map<int, std::vector<std::pair<int, int>>> font = load_font();
    static const std::vector<std::pair<int, int>> none;
    const auto it = font.find(c);
    return it == font.end() ? none : it->second;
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

// The settings as main leaves them, then the state's own.
static void set_state(const State &s) {
    xmin = -1.5, xmax = 1.5, ymax = 1.5, eps = 1e-8;
    ixc = 500, iyc = 300, scale = 180;
    f = s.k * 0.001, cont = s.cont, label = s.label;
}

Image picture(const State &s, int w, int h) {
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
        case rec::Color: ink = colour(c.v[0], c.v[1], c.v[2]); break;
        case rec::Vertex: img.set(x, y, ink); break; // the window clips, whatever the canvas bounds
        case rec::RasterPos:
            // a raster position outside the window draws no text at all, not even the part that would show
            valid = x >= 0 && x < w && y >= 0 && y < h;
            tx = x, ty = y, text = colour(c.v[2], c.v[3], c.v[4]);
            break;
        case rec::Char:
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
