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

// The window is first brought to the keys' state (its picture differs from the start picture wherever keys
// are sent, so the wait ends only once they are handled); then one shot of it must equal the PNG.
TEST(Png, EqualsTheWindow) {
    const struct {
        const char *keys;
        std::vector<Key> pressed;
        State state;
    } rows[] = {{"", {}, State{}},
                {"2", {k2}, State{100, 2, 1}},
                {"Right*400", std::vector<Key>(400, kRight), State{500, 1, 1}}};
    for (const auto &r : rows) {
        Proc p;
        const Image png = drawn({}, r.keys, &p);
        ASSERT_TRUE(exited_with(p, 0) && png.w > 0) << r.keys << ": " << read_file(p.err);
        EXPECT_EQ(read_file(p.out), help_lines);
        Viewer v = launch();
        keys(v, r.pressed);
        Image shot;
        ASSERT_TRUE(shows(v, picture(r.state), &shot)) << "keys \"" << r.keys << "\"";
        EXPECT_TRUE(png.w == shot.w && png.h == shot.h &&
                    differing(png, shot, 0, 0, png.w - 1, png.h - 1) == 0)
            << "keys \"" << r.keys << "\": the picture is not the window";
    }
}

// GLUT's -geometry sizes the picture as it sizes the window: the drawing stays put and is cut or widened.
// A position from the right and bottom (-0-0) is GLUT's too.
TEST(Png, GeometrySizesThePicture) {
    for (const char *g : {"400x300+5+5", "1000x700", "400x300-0-0"}) {
        Proc p;
        const Image png = drawn({"-geometry", g}, "l", &p);
        ASSERT_TRUE(exited_with(p, 0) && png.w > 0) << g << ": " << read_file(p.err);
        Viewer v = launch({"-geometry", g});
        keys(v, {kl});
        Image shot;
        ASSERT_TRUE(shows(v, picture(State{100, 1, 0}, png.w, png.h), &shot)) << g;
        EXPECT_TRUE(png.w == shot.w && png.h == shot.h &&
                    differing(png, shot, 0, 0, png.w - 1, png.h - 1) == 0)
            << g << ": the picture is not the window";
    }
}

// Refused before anything is drawn or printed, with one line and status 2: malformed options and key lists,
// sizes that would wrap around, and a quit key, after which there would be no picture.
TEST(Png, RefusesMalformedInput) {
    const struct {
        std::vector<std::string> args;
        const char *keys, *says;
    } rows[] = {{{"-geometry"}, "", "missing value after '-geometry'"},
                {{"-geometry", "400"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "0x300"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "4294967297x1"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "400x18446744073709551617"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "-400x300"}, "", "-geometry needs WIDTHxHEIGHT"},
                {{"-geometry", "400x300+5"}, "", "malformed position"},
                {{"-geometry", "400x300+-5+5"}, "", "malformed position"},
                {{"-geometry", "640x480+-"}, "", "malformed position"},
                {{"-geometry", "640x480+5+"}, "", "malformed position"},
                {{"-geometry", "640x480-"}, "", "malformed position"},
                {{}, "Right Bogus", "unknown key 'Bogus'"},
                {{}, "Right*0", "a count must be"},
                {{}, "Right*x", "a count must be"},
                {{}, "Right*4294967297", "a count must be"},
                {{}, "Right*400 q", "before its picture: 'q'"},
                {{}, "Q*2", "before its picture: 'Q'"},
                {{}, "2\tEscape", "before its picture: 'Escape'"},
                {{}, "\033]0;x\a", "unknown key '\\x1b]0;x\\x07'"}};
    for (const auto &r : rows) {
        Proc p;
        const Image png = drawn(r.args, r.keys, &p);
        EXPECT_TRUE(exited_with(p, 2)) << r.says;
        const std::string err = read_file(p.err);
        EXPECT_NE(err.find(r.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find_first_of("\033\a"), std::string::npos) << "a control character in: " << err;
        EXPECT_EQ(read_file(p.out), "") << r.says << ": the help was printed";
        EXPECT_EQ(png.w, 0) << r.says << ": a picture was written";
    }
}
