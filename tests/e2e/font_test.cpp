// The software canvas's glyph table against the real font: the generator draws every character through
// GLUT in a real window and must print exactly the committed table.
#include "harness.h"

TEST(Font, TableEqualsTheRealFont) {
    Proc p =
        spawn({E2E_FONTGEN}, {"DISPLAY=:" + std::to_string(display_number()), "GALLIUM_DRIVER=softpipe"});
    ASSERT_TRUE(wait_exit(p, 30));
    ASSERT_TRUE(exited_with(p, 0)) << read_file(p.err);
    EXPECT_EQ(read_file(p.out), read_file(E2E_FONT_TABLE)) << "regenerate it with scripts/fontgen.sh";
}

// Texts are read off the screen with these glyphs, so the printable ones must tell the characters apart.
TEST(Font, PrintableGlyphsDiffer) {
    EXPECT_TRUE(glyph(' ').empty());
    for (int c = '!'; c <= '~'; ++c) {
        EXPECT_FALSE(glyph(c).empty()) << char(c);
        for (int o = c + 1; o <= '~'; ++o) EXPECT_NE(glyph(c), glyph(o)) << char(c) << " and " << char(o);
    }
}
