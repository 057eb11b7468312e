// The display-free program against the live window: the PNG it writes holds the window's pixels, at the
// window's size, and it refuses malformed options and keys with a one-line message.
#include "harness.h"
#include <unistd.h>

namespace {

// Runs the display-free program with no X display at all; its PNG, or an empty image if it wrote none.
Image drawn(const std::vector<std::string> &args, const std::string &keys, Proc *ran = nullptr) {
    const std::string out = std::string(E2E_OUT_DIR) + "/png_test.png";
    unlink(out.c_str());
    std::vector<std::string> argv{E2E_PNG};
    argv.insert(argv.end(), args.begin(), args.end());
    Proc p = spawn(argv, {"DISPLAY=", "TIDALSCOPE_PNG=" + out, "TIDALSCOPE_KEYS=" + keys});
    EXPECT_TRUE(wait_exit(p, 60));
    const Image img = read_png(out);
    if (ran) *ran = std::move(p);
    return img;
}

} // namespace

TEST(Png, EqualsTheWindow) {
    const struct {
        const char *keys;
        std::vector<Key> pressed;
    } rows[] = {{"", {}}, {"2", {k2}}, {"Right*400", std::vector<Key>(400, kRight)}};
    for (const auto &r : rows) {
        Proc p;
        const Image png = drawn({}, r.keys, &p);
        EXPECT_TRUE(exited_with(p, 0)) << r.keys << ": " << read_file(p.err);
        EXPECT_EQ(read_file(p.out), help_lines);
        Viewer v = launch();
        keys(v, r.pressed);
        EXPECT_TRUE(shows(v, png)) << "keys \"" << r.keys << "\"";
    }
}

// GLUT's -geometry sizes the picture as it sizes the window: the drawing stays put and is cut or widened.
TEST(Png, GeometrySizesThePicture) {
    for (const char *g : {"400x300+5+5", "1000x700"}) {
        const Image png = drawn({"-geometry", g}, "l");
        Viewer v = launch({"-geometry", g});
        keys(v, {kl});
        EXPECT_TRUE(shows(v, png)) << g;
    }
}

TEST(Png, RefusesMalformedInput) {
    const struct {
        std::vector<std::string> args;
        const char *keys, *says;
    } rows[] = {{{"-geometry"}, "", "missing value after '-geometry'"},
                {{"-geometry", "400"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "0x300"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "400x300+5"}, "", "malformed position"},
                {{}, "Right Bogus", "unknown key 'Bogus'"},
                {{}, "Right*0", "a count must be"},
                {{}, "Right*x", "a count must be"}};
    for (const auto &r : rows) {
        Proc p;
        const Image png = drawn(r.args, r.keys, &p);
        EXPECT_TRUE(exited_with(p, 1)) << r.says;
        const std::string err = read_file(p.err);
        EXPECT_NE(err.find(r.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(png.w, 0) << r.says << ": a picture was written";
    }
}
