// Real key presses on the viewer's window: stepping the mass fraction to its bounds, bursts faster than
// frames, the two views, the labels and the quit keys.
#include "harness.h"
#include <chrono>
#include <cstdlib>
#include <cstdio>

namespace {

// A text stands alone on black where it is read: nothing else in the cells of its characters.
::testing::AssertionResult reads(const Image &shot, int x, int y, const std::string &text, Px ink) {
    const Image want = with_texts(Image(shot.w, shot.h), {{x, y, text, ink}});
    std::string where;
    const long n = differing(shot, want, x, y - 10, x + 9 * static_cast<int>(text.size()) - 1, y + 3, &where);
    if (n == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\" at " << x << "," << y << ": " << n << " pixels differ, first " << where;
}

std::vector<Key> times(int n, Key k) { return std::vector<Key>(static_cast<size_t>(n), k); }

bool red_outside_markers(const Image &s, const std::vector<std::pair<int, int>> &centres) {
    for (int y = 31; y < 570; ++y)
        for (int x = 231; x < 770; ++x) {
            bool marker = false;
            for (const auto &c : centres) marker |= std::abs(x - c.first) + std::abs(y - c.second) == 1;
            if (s.at(x, y) == red && !marker) return true;
        }
    return false;
}

} // namespace

TEST(Keys, ArrowsStepTheMassFractionWithinItsBounds) {
    Viewer v = launch();
    ASSERT_TRUE(shows(v, picture(State{})));
    Image s;
    keys(v, {kRight});
    ASSERT_TRUE(shows(v, picture(State{101, 1, 1}), &s));
    EXPECT_TRUE(reads(s, 117, 75, "0.101", light));
    EXPECT_TRUE(reads(s, 45, 150, " 0.607", light)); // L1 moves by a third of a pixel: its marker stays put
    EXPECT_EQ(s.at(481, 296), green);                // M1's plus sign moved one column left
    EXPECT_EQ(s.at(482, 296), black);
    EXPECT_EQ(s.at(571, 143), red); // and so did the markers of L4 and L5
    EXPECT_EQ(s.at(571, 455), red);
    EXPECT_EQ(s.at(572, 143), black);

    // back, then down to the lower bound, where a further Left is refused; the label key after it shows
    // that the refused Left has been dealt with
    keys(v, {kLeft});
    ASSERT_TRUE(shows(v, picture(State{})));
    keys(v, times(99, kLeft));
    ASSERT_TRUE(shows(v, picture(State{1, 1, 1}), &s));
    EXPECT_TRUE(reads(s, 117, 75, "0.001", light));
    EXPECT_TRUE(reads(s, 45, 120, "-0.001", light));
    EXPECT_TRUE(reads(s, 45, 135, " 0.999", light));
    keys(v, {kLeft, kl});
    ASSERT_TRUE(shows(v, picture(State{1, 1, 0}), &s));
    EXPECT_TRUE(reads(s, 117, 75, "0.001", light));
}

TEST(Keys, BurstFasterThanFramesEndsOnItsLastState) {
    Viewer v = launch();
    ASSERT_TRUE(shows(v, picture(State{})));
    keys(v, times(50, kRight));
    Image s;
    ASSERT_TRUE(shows(v, picture(State{150, 1, 1}), &s));
    EXPECT_TRUE(reads(s, 117, 75, "0.150", light));
}

TEST(Keys, FourHundredRightPressesReachOneHalf) {
    Viewer v = launch();
    ASSERT_TRUE(shows(v, picture(State{})));
    const Image want = picture(State{500, 1, 1});
    keys(v, times(400, kRight));
    XSync(v.d, False);
    const auto sent = std::chrono::steady_clock::now();
    Image s;
    ASSERT_TRUE(shows(v, want, &s, 120));
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_TRUE(reads(s, 117, 75, "0.500", light));
    EXPECT_TRUE(reads(s, 45, 120, "-0.500", light));
    EXPECT_TRUE(reads(s, 45, 135, " 0.500", light));
    EXPECT_TRUE(reads(s, 45, 195, " 0.000", light)); // L4 straight above the origin, never "-0.000"
    std::printf("400 Right presses: final picture %.3f s after the last press\n", after);
}

TEST(Keys, ViewKeysSwapTheModeLinesAndTheContours) {
    Viewer v = launch();
    ASSERT_TRUE(shows(v, picture(State{})));
    Image s;
    keys(v, {k2});
    ASSERT_TRUE(shows(v, picture(State{100, 2, 1}), &s));
    // the lines stay where they were with their greys exchanged
    const Image lines = with_texts(Image(800, 600), {{9, 15, "Tidalscope", light},
                                                     {9, 30, "[1]: normal contours", dark},
                                                     {9, 45, "[2]: Lagrangian points", light}});
    std::string where;
    EXPECT_EQ(differing(s, lines, 0, 0, 229, 59, &where), 0) << where;
    // only the three critical contours: L1's in light blue, L2's in yellow, L3's in white
    const Px critical[] = {palette(11), palette(14), palette(15)};
    long found[3] = {0, 0, 0}, other = 0;
    for (int y = 31; y < 570; ++y)
        for (int x = 231; x < 770; ++x) {
            const Px p = s.at(x, y);
            bool known = p == black || p == green || p == red;
            for (int i = 0; i < 3; ++i)
                if (p == critical[i]) ++found[i], known = true;
            other += !known;
        }
    EXPECT_EQ(other, 0);
    for (long n : found) EXPECT_GT(n, 0);

    keys(v, {k1});
    ASSERT_TRUE(shows(v, picture(State{}), &s));
    EXPECT_TRUE(reads(s, 9, 30, "[1]: normal contours", light));
    EXPECT_TRUE(reads(s, 9, 45, "[2]: Lagrangian points", dark));
}

TEST(Keys, LabelKeysHideAndShowTheNames) {
    Viewer v = launch();
    ASSERT_TRUE(shows(v, picture(State{})));
    const std::vector<std::pair<int, int>> markers{
        {609, 300}, {726, 300}, {312, 300}, {572, 144}, {572, 456}};
    Image s;
    keys(v, {kL});
    ASSERT_TRUE(shows(v, picture(State{100, 1, 0}), &s));
    EXPECT_FALSE(red_outside_markers(s, markers));
    EXPECT_EQ(s.at(609, 299), red);
    keys(v, {kl});
    ASSERT_TRUE(shows(v, picture(State{}), &s));
    EXPECT_TRUE(red_outside_markers(s, markers));
}

TEST(Keys, QuitKeysEndWithStatusZero) {
    for (const Key k : {kEscape, kq, kQ}) {
        Viewer v = launch();
        ASSERT_TRUE(shows(v, picture(State{})));
        keys(v, {k});
        ASSERT_TRUE(wait_exit(v.proc, 10)) << "key " << k.sym << (k.shift ? " with shift" : "");
        EXPECT_TRUE(exited_with(v.proc, 0)) << "status " << v.proc.status;
        EXPECT_EQ(read_file(v.proc.out), help_lines);
        EXPECT_EQ(read_file(v.proc.err), "");
    }
}
