// The shell: keys, the mass-fraction steps, the frame cycle and the information panel.
#include "app/app.h"
#include "state/plotstate.h"
#include "gl_recorder.h"
#include "model/model.h"
#include "test_state.h"
#include <GL/glut.h>
#include <gtest/gtest.h>

static bool redrawn() { return rec::ops() == "R"; }

// Each row starts from f = 0.1 and its own cont and label, then checks both after the key; f must
// never move. '1' asks for a redraw even when cont is already 1, and row {'l', 2, 7, ...} shows
// the label switch turning any nonzero label, such as 7, into 0.
TEST(Keys, CharacterKeys) {
    const struct {
        unsigned char key;
        int cont0, label0, cont1, label1;
        bool redraw;
    } rows[] = {
        {'1', 2, 1, 1, 1, true},  {'1', 1, 1, 1, 1, true},  {'2', 1, 0, 2, 0, true},  {'2', 2, 0, 2, 0, true},
        {'L', 1, 1, 1, 0, true},  {'L', 1, 0, 1, 1, true},  {'l', 2, 1, 2, 0, true},  {'l', 2, 7, 2, 0, true},
        {'3', 1, 1, 1, 1, false}, {' ', 2, 0, 2, 0, false}, {'a', 1, 1, 1, 1, false}, {0, 1, 1, 1, 1, false},
        {255, 1, 1, 1, 1, false}, {'Z', 1, 1, 1, 1, false}, {'w', 2, 1, 2, 1, false},
    };
    for (auto r : rows) {
        startwith(0.1, r.cont0, r.label0);
        rec::reset();
        // The mouse position, 123 and 456, plays no part in any row.
        keyboard(r.key, 123, 456);
        EXPECT_EQ(cont, r.cont1) << r.key;
        EXPECT_EQ(label, r.label1) << r.key;
        EXPECT_EQ(f, 0.1) << r.key;
        EXPECT_EQ(redrawn(), r.redraw) << r.key;
        EXPECT_EQ(rec::ops().find_first_not_of('R'), std::string::npos) << "a key never draws";
    }
}

TEST(Keys, QuitKeysExitWithZero) {
    // The threadsafe style runs each exit check in a newly started copy of the test binary rather
    // than a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (unsigned char k : {(unsigned char)27, (unsigned char)'q', (unsigned char)'Q'})
        EXPECT_EXIT(keyboard(k, 0, 0), ::testing::ExitedWithCode(0), "");
}

TEST(Keys, OtherSpecialKeysDoNothing) {
    // The codes 0 and -1 are not GLUT keys at all; like Up or F1 they must leave f alone and
    // record no call, not even a redraw request.
    for (int key :
         {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_F1, GLUT_KEY_F12, GLUT_KEY_HOME, GLUT_KEY_PAGE_UP, 0, -1}) {
        startwith(0.25);
        rec::reset();
        specialkey(key, 5, 5);
        EXPECT_EQ(f, 0.25) << key;
        EXPECT_EQ(rec::ops(), "") << key;
    }
}

TEST(Keys, EveryReachableFractionIsAProduct) {
    startwith(0.1);
    // Each Left step is compared with == against k * 0.001, so a step that added or subtracted
    // 0.001 and let rounding build up would fail within a few keys.
    for (int k = 99; k >= 1; --k) {
        specialkey(GLUT_KEY_LEFT, 0, 0);
        ASSERT_EQ(f, k * 0.001) << k;
    }
    EXPECT_EQ(f, 0.001);
    for (int k = 2; k <= 500; ++k) {
        rec::reset();
        specialkey(GLUT_KEY_RIGHT, 0, 0);
        ASSERT_EQ(f, k * 0.001) << k;
        ASSERT_TRUE(redrawn());
        const double here = f;
        // Left then Right must return the bit-identical fraction, so a round trip never drifts.
        specialkey(GLUT_KEY_LEFT, 0, 0);
        ASSERT_EQ(f, (k - 1) * 0.001) << k;
        specialkey(GLUT_KEY_RIGHT, 0, 0);
        ASSERT_EQ(f, here) << "Right then Left then Right at " << k;
    }
    for (int k = 499; k >= 1; --k) {
        specialkey(GLUT_KEY_LEFT, 0, 0);
        ASSERT_EQ(f, k * 0.001) << k;
    }
    EXPECT_EQ(0.1, 100 * 0.001);
    EXPECT_NE(9 * 0.001, 9 / 1000.0); // why the snap multiplies instead of dividing
}

// At either end the step is refused: f stays put and no redraw is asked. One step in from an end
// still reaches it, as 0.002 going to 0.001 shows.
TEST(Keys, RefusedStepsAtTheEnds) {
    const struct {
        double frac;
        int key;
        double after;
        bool redraw;
    } rows[] = {
        {0.001, GLUT_KEY_LEFT, 0.001, false}, {0.5, GLUT_KEY_RIGHT, 0.5, false},
        {0.002, GLUT_KEY_LEFT, 0.001, true},  {0.499, GLUT_KEY_RIGHT, 0.5, true},
        {0.1, GLUT_KEY_LEFT, 0.099, true},    {0.1, GLUT_KEY_RIGHT, 0.101, true},
    };
    for (auto r : rows) {
        startwith(r.frac);
        rec::reset();
        specialkey(r.key, 0, 0);
        EXPECT_EQ(f, r.after) << r.frac;
        EXPECT_EQ(redrawn(), r.redraw) << r.frac;
    }
}

// One expected panel text: its raster position, its string, and whether it is drawn light grey
// (0.8) or dark grey (0.4).
struct Line {
    int x, y;
    const char *text;
    bool lightgrey;
};

static void expect_panel(const std::vector<Line> &want) {
    const auto t = rec::texts();
    // Texts are matched in drawing order, so reordering the panel fails even with the same
    // strings.
    ASSERT_EQ(t.size(), want.size());
    const rec::Rgb light{0.8f, 0.8f, 0.8f}, dark{0.4f, 0.4f, 0.4f};
    for (size_t n = 0; n < want.size(); ++n) {
        EXPECT_EQ(t[n].x, want[n].x) << n;
        EXPECT_EQ(t[n].y, want[n].y) << n;
        EXPECT_EQ(t[n].s, want[n].text) << n;
        EXPECT_EQ(t[n].colour, want[n].lightgrey ? light : dark) << want[n].text;
    }
}

// Of the two mode lines, the active one is drawn first and light grey, the other dark grey. Each
// body row is a template that holds the y column, then its x value drawn at column 45.
static std::vector<Line> panel_lines(int mode, const char *frac, const char *const xs[6]) {
    std::vector<Line> l = {{9, 15, "Tidalscope", true}};
    const Line one{9, 30, "[1]: normal contours", mode == 1}, two{9, 45, "[2]: Lagrangian points", mode != 1};
    l.push_back(mode == 1 ? one : two); // the active line first
    l.push_back(mode == 1 ? two : one);
    l.push_back({9, 75, "M2/(M1+M2): ", true});
    l.push_back({117, 75, frac, true});
    l.push_back({9, 105, "       x      y", true});
    const char *templ[6] = {"M1:         0.000", "M2:         0.000", "L1:         0.000",
                            "L2:         0.000", "L3:         0.000", "L4:         0.866"};
    for (int n = 0; n < 6; ++n) {
        l.push_back({9, 120 + 15 * n, templ[n], true});
        l.push_back({45, 120 + 15 * n, xs[n], true});
    }
    // The axis labels sit 180 pixels apart, one world unit at scale 180. The row labels are 4
    // pixels below the rows for y = 1, 0 and -1 (120, 300, 480).
    const Line axis[] = {{774, 124, " 1", true}, {774, 304, " 0", true}, {774, 484, "-1", true},
                         {308, 590, "-1", true}, {488, 590, " 0", true}, {668, 590, " 1", true}};
    l.insert(l.end(), axis, axis + 6);
    return l;
}

TEST(Panel, TextsPositionsAndColours) {
    // At f = 0.1, M1 is at -f = -0.100, M2 at 1 - f = 0.900, and L4 at x = 0.5 - f = 0.400. At f =
    // 0.5 the masses sit symmetrically and L4 is on x = 0.
    const char *const start[6] = {"-0.100", " 0.900", " 0.609", " 1.260", "-1.042", " 0.400"};
    const char *const low[6] = {"-0.001", " 0.999", " 0.931", " 1.070", "-1.000", " 0.499"};
    const char *const half[6] = {"-0.500", " 0.500", " 0.000", " 1.198", "-1.198", " 0.000"};
    const struct {
        double frac;
        int mode;
        const char *shown;
        const char *const *xs;
    } rows[] = {{0.1, 1, "0.100", start},
                {0.1, 2, "0.100", start},
                {0.001, 1, "0.001", low},
                {0.5, 2, "0.500", half}};
    for (auto r : rows) {
        SCOPED_TRACE(r.shown);
        startwith(r.frac, r.mode);
        model_update();
        if (r.frac == 0.5 && xl1 < 0) xl1 = 0; // either sign of a zero L1 is right; the test pins it
        rec::reset();
        panel();
        expect_panel(panel_lines(r.mode, r.shown, r.xs));
        // The panel draws text only, with no vertex calls.
        EXPECT_EQ(rec::only(gl::Vertex).size(), 0u);
    }
}

TEST(Frame, OrderOfOneFrame) {
    startstate();
    rec::reset();
    display();
    const std::string ops = rec::ops();
    EXPECT_EQ(ops.front(), 'X');
    EXPECT_EQ(ops.back(), 'F');
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 'X'), 1);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 'F'), 1);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 'R'), 0); // a frame never asks for another
    // the panel comes after the last frame line, and the first panel text is the heading
    const size_t lastpoint = ops.rfind('V');
    const auto t = rec::texts();
    // Five texts come before the panel's 24: 1 heading, 2 mode lines, 2 fraction texts, 1 column
    // header, 12 body texts and 6 axis labels.
    ASSERT_EQ(t.size(), 5u + 24u);
    EXPECT_EQ(t[5].s, "Tidalscope");
    size_t sixth = 0;
    // The sixth raster position is the heading's. Its index in rec::calls is compared with a
    // position in ops, so the two are taken to run call for call in step.
    for (size_t n = 0, seen = 0; n < rec::calls.size(); ++n)
        if (rec::calls[n].op == gl::RasterPos && ++seen == 6) sixth = n;
    EXPECT_GT(sixth, lastpoint);
    EXPECT_EQ(f, 0.1);
    EXPECT_EQ(cont, 1);
    EXPECT_EQ(label, 1);
    EXPECT_EQ(xl4, 0.4); // the model was brought up to date
}
