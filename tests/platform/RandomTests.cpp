// The seeded generator's ranges and the scripted source's checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Random.h"
#include "platform/scene/Engine.h"

using namespace platform;

namespace {

// Draws many numbers from the seeded generator to check its bounds and repeatability, then feeds
// scripted draws through the engine. Integer ranges leave out their second bound while float
// ranges may reach it. The scripted source records a mismatch as a failure instead of stopping, so
// the test reads its list afterwards.
TEST(SeededRandom, RangesFollowTheDrawRules) {
    SeededRandom r(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 3;
        const float f = r.Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const glm::vec3 s = r.InsideUnitSphere();
        ASSERT_LE(glm::dot(s, s), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(r.Range(7, 7), 7);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(5, 2);  // reversed: (2, 5]
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    // The width of this range, 4294967295, does not fit a signed 32-bit integer, so computing it
    // as one would overflow.
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(SeededRandom, SameSeedSameSequence) {
    SeededRandom a(7), b(7), c(8);
    // Gathered over all 100 draws because two different seeds may well agree on a single one.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(ScriptedRandom, AssertsEachDrawItsRangeAndItsOrder) {
    Engine engine;
    ScriptedRandom script;
    script.ExpectInt(0, 5, 3).ExpectFloat(1.0f, 2.0f, 1.5f).ExpectValue(0.25f).ExpectSphere({0, 1, 0});
    // The static Random calls below reach the script through the engine, so it has to be set
    // before the first draw.
    engine.SetRandomSource(&script);
    EXPECT_EQ(Random::Range(0, 5), 3);
    EXPECT_EQ(Random::Range(1.0f, 2.0f), 1.5f);
    EXPECT_EQ(Random::Value(), 0.25f);
    EXPECT_EQ(Random::InsideUnitSphere(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(script.Remaining(), 0u);

    ScriptedRandom wrong;
    wrong.ExpectInt(0, 5, 1).ExpectValue(0.5f);
    engine.SetRandomSource(&wrong);
    Random::Range(0, 6);  // wrong range
    Random::Range(0, 1);  // wrong kind (a value was expected)
    Random::Value();      // one more than scripted
    // Two draws were scripted and three made. Each mismatched draw still uses up its entry, so the
    // third finds nothing left. The check must be fatal because the next lines index the list.
    ASSERT_EQ(wrong.Failures().size(), 3u);
    EXPECT_NE(wrong.Failures()[0].find("Int[0,5)"), std::string::npos);
    EXPECT_NE(wrong.Failures()[2].find("unexpected"), std::string::npos);
    // The scripts are destroyed before the engine, which was declared first, so the pointer is
    // cleared here.
    engine.SetRandomSource(nullptr);
}

}  // namespace
