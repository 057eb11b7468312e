// The pictures the viewer must show: the program's own drawing for a state, drawn by the software canvas
// (whose glyph table the font test proves equal to the real font) with the clipping of a real window.
#include "app/app.h"
#include "harness.h"
#include "platform/canvas.h"
#include "raster/raster.h"
#include "state/plotstate.h"
#include <GL/glut.h>
#include <png.h>
#include <algorithm>
#include <cstdio>
#include <fstream>

// Nothing to show: the harness reads the canvas itself.
void canvas_present() {}

const Px contour_colours[9] = {{0, 0, 153}, {0, 0, 204},   {0, 26, 255},   {0, 102, 255},  {0, 178, 255},
                               {0, 230, 0}, {153, 255, 0}, {255, 255, 76}, {255, 255, 255}};

Px palette(int index) { return contour_colours[index - 7]; }

bool is_contour_colour(Px c) {
    for (const Px &p : contour_colours)
        if (p == c) return true;
    return false;
}

// The canvas shaped as a w x h window with img on it (black beyond it and beyond the canvas).
static void onto_canvas(const Image &img) {
    resize(img.w, img.h);
    for (int y = 0; y < canvash; ++y)
        for (int x = 0; x < canvasw; ++x) {
            const Px p = x < img.w && y < img.h ? img.at(x, y) : black;
            canvas[y][x][0] = p.r, canvas[y][x][1] = p.g, canvas[y][x][2] = p.b, canvas[y][x][3] = 255;
        }
}

// The canvas as a w x h window shows it: black beyond the canvas.
static Image from_canvas(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < std::min(h, canvash); ++y)
        for (int x = 0; x < std::min(w, canvasw); ++x)
            img.set(x, y, Px{canvas[y][x][0], canvas[y][x][1], canvas[y][x][2]});
    return img;
}

// Text as the program draws it: the colour, then the raster position, then the characters.
static void text(const Text &t) {
    glColor4f(t.ink.r / 255.0f, t.ink.g / 255.0f, t.ink.b / 255.0f, 1.0f);
    glRasterPos2i(t.x, t.y);
    for (const char c : t.s) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(c));
}

const std::vector<std::pair<int, int>> &glyph(unsigned char c) {
    static std::vector<std::pair<int, int>> font[256];
    static bool drawn = false;
    const int x0 = 100, y0 = 100, reach = 32; // raster position, and a box well beyond any glyph
    for (int k = 0; k < 256 && !drawn; ++k) {
        onto_canvas(Image(800, 600));
        text(Text{x0, y0, std::string(1, static_cast<char>(k)), Px{255, 255, 255}});
        for (int y = y0 - reach; y < y0 + reach; ++y)
            for (int x = x0 - reach; x < x0 + reach; ++x)
                if (canvas[y][x][0] != 0) font[k].emplace_back(x - x0, y - y0);
    }
    drawn = true;
    return font[c];
}

Image with_texts(Image base, const std::vector<Text> &texts) {
    onto_canvas(base);
    for (const Text &t : texts) text(t);
    return from_canvas(base.w, base.h);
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
    init();
    onto_canvas(Image(w, h));
    display();
    return from_canvas(w, h);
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
