// The software canvas: the program's GL calls and bitmap text drawn into memory must give the pixels the
// desktop window shows. Expected figures come from the real window (colour bytes) and from the font table
// read off it (glyph pictures, checked by eye).
#include "platform/canvas.h"
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>

static int presented;
void canvas_present() { ++presented; }

using Rgb = std::array<int, 3>;

static Rgb at(int x, int y) { return {canvas[y][x][0], canvas[y][x][1], canvas[y][x][2]}; }

// Pixels that are not black, as "x,y" strings in row order.
static std::vector<std::string> lit() {
    std::vector<std::string> out;
    for (int y = 0; y < canvash; ++y)
        for (int x = 0; x < canvasw; ++x)
            if (at(x, y) != Rgb{0, 0, 0}) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

// A fresh 800 x 600 window cleared to black, with white ink.
class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glViewport(0, 0, canvasw, canvash);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }
    static void point(int x, int y) {
        glBegin(GL_POINTS);
        glVertex2i(x, y);
        glEnd();
    }
};

TEST_F(CanvasTest, PointsAtEachEdgeAreDrawnAndBeyondDropped) {
    const int inside[][2] = {{0, 0},   {799, 0},   {0, 599}, {799, 599},
                             {0, 300}, {799, 300}, {400, 0}, {400, 599}};
    const int outside[][2] = {{-1, 0},    {800, 0},  {0, -1},    {0, 600},     {-1, 300},
                              {800, 300}, {400, -1}, {400, 600}, {-100, -100}, {5000, 5000}};
    for (const auto &p : outside) point(p[0], p[1]);
    EXPECT_TRUE(lit().empty()) << "a point beyond the edge reached the canvas";
    for (const auto &p : inside) {
        point(p[0], p[1]);
        EXPECT_EQ(at(p[0], p[1]), (Rgb{255, 255, 255})) << p[0] << "," << p[1];
    }
    EXPECT_EQ(lit().size(), std::size(inside));
}

TEST_F(CanvasTest, PointsBeyondASmallerWindowAreDropped) {
    glViewport(0, 0, 400, 300);
    point(399, 299);
    point(400, 10);
    point(10, 300);
    EXPECT_EQ(lit(), std::vector<std::string>{"399,299"});
}

// A window larger than the canvas, or of no size at all, never lets a point past the canvas's own edges
// (a point past the right edge would land at the start of the next row).
TEST_F(CanvasTest, PointsBeyondTheCanvasAreDroppedWhateverTheWindow) {
    const int windows[][2] = {{1000, 700}, {0, 0}, {-5, -5}};
    for (const auto &w : windows) {
        glViewport(0, 0, w[0], w[1]);
        for (auto p : {std::array<int, 2>{800, 0}, {0, 600}, {-1, 0}, {799 + 800, 0}}) point(p[0], p[1]);
        EXPECT_TRUE(lit().empty()) << w[0] << "x" << w[1];
    }
    glViewport(0, 0, 1000, 700);
    point(799, 599);
    EXPECT_EQ(lit(), std::vector<std::string>{"799,599"});
}

// Bytes the real window stored for the palette's and the panel's components.
TEST_F(CanvasTest, ColourBytesEqualTheWindows) {
    const struct {
        float c;
        int byte;
    } cases[] = {{0.0f, 0},   {1.0f, 255}, {0.2f, 51},  {0.4f, 102}, {0.6f, 153},
                 {0.8f, 204}, {0.1f, 26},  {0.7f, 178}, {0.9f, 230}, {0.3f, 76}};
    for (const auto &k : cases) {
        EXPECT_EQ(canvas_byte(k.c), k.byte) << k.c;
        glColor4f(k.c, 0, 1 - k.c, 1);
        point(10, 10);
        EXPECT_EQ(at(10, 10), (Rgb{k.byte, 0, canvas_byte(1 - k.c)})) << k.c;
    }
}

TEST_F(CanvasTest, LaterPointsReplaceEarlierOnes) {
    glColor4f(1, 0.2f, 0.2f, 1);
    point(5, 5);
    glColor4f(0, 0.4f, 1, 1);
    point(5, 5);
    EXPECT_EQ(at(5, 5), (Rgb{0, 102, 255}));
}

// Colours set and replaced without a point between them: each point takes the colour last set.
TEST_F(CanvasTest, EachPointTakesTheColourLastSet) {
    const float colours[][3] = {{1, 0.2f, 0.2f}, {0, 0.4f, 1}, {1, 0.2f, 0.2f}, {0, 0, 0.6f}, {0, 0, 0.8f}};
    for (int k = 0; k < 5; ++k) {
        glColor4f(0.2f, 0.2f, 0.2f, 1);
        glColor4f(colours[k][0], colours[k][1], colours[k][2], 1);
        point(k, 0);
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(at(k, 0),
                  (Rgb{canvas_byte(colours[k][0]), canvas_byte(colours[k][1]), canvas_byte(colours[k][2])}))
            << k;
}

TEST_F(CanvasTest, ClearBetweenFramesLeavesOnlyTheClearColour) {
    point(1, 1);
    point(700, 500);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(lit().empty());
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (auto p : {std::array<int, 2>{0, 0}, {799, 599}, {1, 1}, {400, 300}})
        EXPECT_EQ(at(p[0], p[1]), (Rgb{51, 102, 153}));
    for (int y = 0; y < canvash; ++y)
        for (int x = 0; x < canvasw; ++x) ASSERT_EQ(canvas[y][x][3], 255);
}

TEST_F(CanvasTest, FlushPresentsTheFrame) {
    const int before = presented;
    glFlush();
    EXPECT_EQ(presented, before + 1);
}

static void text(int x, int y, const char *s) {
    glRasterPos2i(x, y);
    for (; *s; ++s) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(*s));
}

// "L1" at (100, 50): the L in columns 100-108 and the 1 in 109-117, both standing on row 50.
TEST_F(CanvasTest, TextStandsOnItsBaselineInNineColumnCells) {
    text(100, 50, "L1");
    const char *picture[] = {
        // columns 100 to 117
        ".#...........#....", // row 41
        ".#..........##....", // 42
        ".#.........#.#....", // 43
        ".#........#..#....", // 44
        ".#...........#....", // 45
        ".#...........#....", // 46
        ".#...........#....", // 47
        ".#...........#....", // 48
        ".#...........#....", // 49
        ".#######..#######.", // 50
    };
    std::vector<std::string> want;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 18; ++c)
            if (picture[r][c] == '#') want.push_back(std::to_string(100 + c) + "," + std::to_string(41 + r));
    EXPECT_EQ(lit(), want);
}

TEST_F(CanvasTest, TextTakesTheColourInForceAtItsRasterPosition) {
    glColor4f(1, 0.2f, 0.2f, 1);
    glRasterPos2i(100, 50);
    glColor4f(0, 1, 0, 1);
    glutBitmapCharacter(GLUT_BITMAP_9_BY_15, 'L');
    EXPECT_EQ(at(101, 50), (Rgb{255, 51, 51}));
    EXPECT_EQ(at(101, 41), (Rgb{255, 51, 51}));
}

TEST_F(CanvasTest, TextIsCutAtTheWindowsEdge) {
    text(795, 599, "L");
    EXPECT_EQ(lit(), (std::vector<std::string>{"796,590", "796,591", "796,592", "796,593", "796,594",
                                               "796,595", "796,596", "796,597", "796,598", "796,599",
                                               "797,599", "798,599", "799,599"}));
}

TEST_F(CanvasTest, ARasterPositionOutsideTheWindowDrawsNoText) {
    for (auto p : {std::array<int, 2>{-1, 50}, {800, 50}, {100, -1}, {100, 600}, {-9, 50}}) {
        text(p[0], p[1], "LLLL");
        EXPECT_TRUE(lit().empty()) << p[0] << "," << p[1];
    }
    glViewport(0, 0, 400, 300);
    text(400, 50, "L");
    EXPECT_TRUE(lit().empty());
}
