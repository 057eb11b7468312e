// Starting the real viewer: console help, the window and its place, closing it as a window manager does,
// stray arguments, no X server, and resizing.
#include "harness.h"
#include <algorithm>
#include <sys/wait.h>

TEST(Start, HelpWindowAndCloseButton) {
    Viewer v = launch();
    Image shot;
    ASSERT_TRUE(shows(v, picture(State{}), &shot));
    EXPECT_EQ(read_file(v.proc.out), help_lines);
    EXPECT_EQ(read_file(v.proc.err), "");
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(v.d, v.win, &name));
    EXPECT_STREQ(name, "Tidalscope");
    XFree(name);
    const Geometry g = geometry(v.d, v.win);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 100);
    EXPECT_EQ(g.w, 800);
    EXPECT_EQ(g.h, 600);

    // strips away from all drawing: between the panel and the frame, above the top ticks, right of the
    // axis numbers and below them
    const int blank[][4] = {{208, 0, 229, 599}, {230, 0, 799, 10}, {793, 0, 799, 599}, {0, 594, 799, 599}};
    for (const auto &r : blank)
        EXPECT_EQ(differing(shot, Image(800, 600), r[0], r[1], r[2], r[3]), 0) << r[0] << "," << r[1];

    close_like_wm(v.d, v.win);
    ASSERT_TRUE(wait_exit(v.proc, 10));
    EXPECT_TRUE(exited_with(v.proc, 0)) << "status " << v.proc.status;
    EXPECT_EQ(read_file(v.proc.out), help_lines);
    EXPECT_EQ(read_file(v.proc.err), "");
}

TEST(Start, UnknownArgumentsAreIgnored) {
    Viewer v = launch({"--bogus", "x"});
    EXPECT_TRUE(shows(v, picture(State{})));
    EXPECT_EQ(read_file(v.proc.out), help_lines);
    EXPECT_EQ(read_file(v.proc.err), "");
}

TEST(Start, NoXServerEndsBeforeTheHelp) {
    Proc p = spawn({E2E_VIEWER}, {"DISPLAY=:nonexistent"});
    ASSERT_TRUE(wait_exit(p, 20));
    EXPECT_TRUE(p.ended && WIFEXITED(p.status) && WEXITSTATUS(p.status) != 0) << "status " << p.status;
    EXPECT_EQ(read_file(p.out), "");
    EXPECT_NE(read_file(p.err).find("failed to open display ':nonexistent'"), std::string::npos)
        << read_file(p.err);
}

// The drawing keeps its pixels from the top-left corner: a larger window adds black, a smaller one cuts.
TEST(Start, ResizeKeepsEveryPixelInPlace) {
    Viewer v = launch();
    Image first;
    ASSERT_TRUE(shows(v, picture(State{}), &first));
    const int sizes[][2] = {{1000, 700}, {400, 300}, {800, 600}};
    for (const auto &s : sizes) {
        Image want(s[0], s[1]);
        for (int y = 0; y < std::min(600, s[1]); ++y)
            for (int x = 0; x < std::min(800, s[0]); ++x) want.set(x, y, first.at(x, y));
        XResizeWindow(v.d, v.win, s[0], s[1]);
        XFlush(v.d);
        EXPECT_TRUE(shows(v, want)) << s[0] << " x " << s[1];
    }
}

// GLUT reads the command line after the program has asked for its size and position, so -geometry wins.
TEST(Start, GeometryOptionWins) {
    Viewer v = launch({"-geometry", "640x480+20+30"});
    Image want(640, 480);
    const Image start = reference("start");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) want.set(x, y, start.at(x, y));
    EXPECT_TRUE(shows(v, want));
    const Geometry g = geometry(v.d, v.win);
    EXPECT_EQ(g.x, 20);
    EXPECT_EQ(g.y, 30);
    EXPECT_EQ(g.w, 640);
    EXPECT_EQ(g.h, 480);
}
