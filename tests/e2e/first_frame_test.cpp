// The first frame of the real viewer, pixel by pixel: the frame and its ticks, the mass and Lagrangian-point
// markers and labels, the contour colours, and the panel and axis numbers around the plot.
#include "harness.h"

namespace {

struct Rect {
    int x0, y0, x1, y1;
};

// Pixels of the rectangle whose colour fails ok.
template <class Ok> long failing(const Image &img, Rect r, Ok ok) {
    long n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += !ok(img.at(x, y));
    return n;
}

Image first_frame(Viewer &v) {
    Image shot;
    EXPECT_TRUE(shows(v, picture(State{}), &shot));
    return shot;
}

const int tick_columns[] = {230, 320, 410, 500, 590, 680, 770};
const int side_tick_rows[] = {570, 480, 390, 300, 210, 120, 30};

// Centres of L1 to L5 at f = 0.1, where their labels start, and the labels.
struct Point {
    int x, y, tx, ty;
    const char *name;
};
const Point lpoints[] = {{609, 300, 601, 295, "L1"},
                         {726, 300, 718, 295, "L2"},
                         {312, 300, 304, 295, "L3"},
                         {572, 144, 564, 139, "L4"},
                         {572, 456, 564, 451, "L5"}};

} // namespace

TEST(FirstFrame, FrameTicksAndMassMarkers) {
    Viewer v = launch();
    const Image s = first_frame(v);
    ASSERT_EQ(s.w, 800);
    const auto is_green = [](Px p) { return p == green; };
    // the frame is drawn once more after the contours, so nothing covers it
    for (const Rect r :
         {Rect{230, 30, 770, 30}, Rect{230, 570, 770, 570}, Rect{230, 30, 230, 570}, Rect{770, 30, 770, 570}})
        EXPECT_EQ(failing(s, r, is_green), 0) << "frame " << r.x0 << "," << r.y0;
    // top and bottom ticks point outward, where no contour reaches; the side ticks point inward, under
    // the contours drawn after them
    for (int x : tick_columns) {
        EXPECT_EQ(failing(s, Rect{x, 25, x, 29}, is_green), 0) << "top tick " << x;
        EXPECT_EQ(failing(s, Rect{x, 571, x, 575}, is_green), 0) << "bottom tick " << x;
    }
    const auto green_or_contour = [](Px p) { return p == green || is_contour_colour(p); };
    for (int y : side_tick_rows) {
        EXPECT_EQ(failing(s, Rect{765, y, 770, y}, green_or_contour), 0) << "right tick " << y;
        EXPECT_EQ(failing(s, Rect{230, y, 235, y}, green_or_contour), 0) << "left tick " << y;
    }
    // Within a few pixels of a mass the potential lies far below the lowest level, so no contour comes
    // near the plus signs: their arms are green and the rest of their 9 x 9 box is black.
    for (const int cx : {482, 662})
        for (int y = 296; y <= 304; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                EXPECT_EQ(s.at(x, y), (x == cx || y == 300) ? green : black)
                    << "mass marker " << x << "," << y;
}

TEST(FirstFrame, LagrangianMarkersLabelsAndContourColours) {
    Viewer v = launch();
    const Image s = first_frame(v);
    ASSERT_EQ(s.w, 800);
    // At f = 0.1 the contour levels nearest to each point's potential pass several pixels away from it, so
    // each diamond is whole: red left, right, above and below the centre, black at the centre and corners.
    for (const Point &p : lpoints)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(s.at(p.x + dx, p.y + dy), (dx == 0) != (dy == 0) ? red : black)
                    << p.name << " marker " << dx << "," << dy;
    // A label is red where its glyphs are, except where a contour drawn later crosses it.
    for (const Point &p : lpoints) {
        const Image glyphs = with_texts(Image(800, 600), {{p.tx, p.ty, p.name, red}});
        long shown = 0;
        for (int y = p.ty - 10; y <= p.ty + 3; ++y)
            for (int x = p.tx; x < p.tx + 18; ++x) {
                const bool ink = glyphs.at(x, y) == red;
                shown += ink && s.at(x, y) == red;
                if (ink)
                    EXPECT_TRUE(s.at(x, y) == red || is_contour_colour(s.at(x, y)))
                        << p.name << " " << x << "," << y;
                else
                    EXPECT_NE(s.at(x, y), red) << p.name << " " << x << "," << y;
            }
        EXPECT_GT(shown, 0) << p.name;
    }
    // Inside the frame there are only the contours' colours, the markers' green and red, and black; and
    // each of the nine bands of the normal view is there.
    const auto plot_colour = [](Px p) {
        return p == black || p == green || p == red || is_contour_colour(p);
    };
    EXPECT_EQ(failing(s, Rect{231, 31, 769, 569}, plot_colour), 0);
    for (const Px c : contour_colours)
        EXPECT_GT(failing(s, Rect{231, 31, 769, 569}, [c](Px p) { return p != c; }), 0)
            << int(c.r) << " " << int(c.g) << " " << int(c.b);
}

// Outside the frame there is nothing but the panel's texts, the axis numbers and the outward ticks.
TEST(FirstFrame, PanelAndAxisNumbers) {
    Viewer v = launch();
    const Image s = first_frame(v);
    ASSERT_EQ(s.w, 800);
    Image want(800, 600);
    for (int x : tick_columns)
        for (int y = 25; y <= 29; ++y) want.set(x, y, green), want.set(x, y + 546, green);
    want = with_texts(want, {{9, 15, "Tidalscope", light},
                             {9, 30, "[1]: normal contours", light},
                             {9, 45, "[2]: Lagrangian points", dark},
                             {9, 75, "M2/(M1+M2): 0.100", light},
                             {9, 105, "       x      y", light},
                             {9, 120, "M1: -0.100  0.000", light},
                             {9, 135, "M2:  0.900  0.000", light},
                             {9, 150, "L1:  0.609  0.000", light},
                             {9, 165, "L2:  1.260  0.000", light},
                             {9, 180, "L3: -1.042  0.000", light},
                             {9, 195, "L4:  0.400  0.866", light},
                             {774, 124, " 1", light},
                             {774, 304, " 0", light},
                             {774, 484, "-1", light},
                             {308, 590, "-1", light},
                             {488, 590, " 0", light},
                             {668, 590, " 1", light}});
    std::string where;
    long outside = 0;
    for (const Rect r :
         {Rect{0, 0, 229, 599}, Rect{771, 0, 799, 599}, Rect{230, 0, 770, 29}, Rect{230, 571, 770, 599}})
        outside += differing(s, want, r.x0, r.y0, r.x1, r.y1, &where);
    EXPECT_EQ(outside, 0) << where;
}
