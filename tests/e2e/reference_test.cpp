// The real window against pictures fixed in advance, taken from the real window under softpipe and looked
// at before they were committed (scripts/references.sh), so no drawing code of the program makes its own
// expectation here. The web edition's pixel tests rely on this check passing in the same run.
#include "harness.h"

TEST(Reference, WindowShowsEachReferencePicture) {
    const struct {
        const char *name;
        std::vector<Key> keys;
    } rows[] = {{"start", {}},
                {"view2", {k2}},
                {"nolabels", {kl}},
                {"f0.001", std::vector<Key>(99, kLeft)},
                {"f0.500", std::vector<Key>(400, kRight)}};
    for (const auto &r : rows) {
        Viewer v = launch();
        keys(v, r.keys);
        EXPECT_TRUE(shows(v, reference(r.name))) << r.name;
    }
}
