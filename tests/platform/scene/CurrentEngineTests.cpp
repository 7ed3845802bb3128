// Which engine is current while several live and end in any order.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Time.h"
#include "platform/scene/Engine.h"

using namespace platform;

namespace {

// Three engines made in order 0, 1, 2 and destroyed in `order`.
struct EndOrder {
    const char* name;
    std::array<int, 3> order;
};

void PrintTo(const EndOrder& c, std::ostream* os) { *os << c.name; }

class CurrentEngine : public ::testing::TestWithParam<EndOrder> {};

// After each destruction the current engine is the newest survivor, and reading the clock through
// it touches a live engine (a stale pointer would read freed memory, which ASan reports).
TEST_P(CurrentEngine, IsTheNewestEngineStillAlive) {
    ASSERT_FALSE(Engine::HasCurrent());
    std::array<std::unique_ptr<Engine>, 3> engines;
    for (size_t i = 0; i < engines.size(); ++i) {
        engines[i] = std::make_unique<Engine>();
        // Each engine ticks a different number of frames, so the clock tells which one answers.
        for (size_t f = 0; f <= i; ++f) engines[i]->Tick(0.01f);
        EXPECT_EQ(&Engine::Current(), engines[i].get());
    }
    for (const int victim : GetParam().order) {
        engines[static_cast<size_t>(victim)].reset();
        int newest = -1;
        for (size_t i = 0; i < engines.size(); ++i)
            if (engines[i]) newest = static_cast<int>(i);
        if (newest < 0) {
            EXPECT_FALSE(Engine::HasCurrent());
            continue;
        }
        ASSERT_TRUE(Engine::HasCurrent()) << "after destroying " << victim;
        EXPECT_EQ(&Engine::Current(), engines[static_cast<size_t>(newest)].get()) << "after destroying " << victim;
        EXPECT_EQ(Time::FrameCount(), newest + 1) << "after destroying " << victim;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, CurrentEngine,
                         ::testing::Values(EndOrder{"NewestFirst", {2, 1, 0}}, EndOrder{"OldestFirst", {0, 1, 2}},
                                           EndOrder{"MiddleFirst", {1, 0, 2}}, EndOrder{"MiddleThenNewest", {1, 2, 0}},
                                           EndOrder{"OldestThenNewest", {0, 2, 1}},
                                           EndOrder{"NewestThenOldest", {2, 0, 1}}),
                         [](const ::testing::TestParamInfo<EndOrder>& p) { return std::string(p.param.name); });

// Records the current engine as its object is torn down.
class TeardownWitness : public Behaviour<TeardownWitness> {
public:
    const Engine** seen = nullptr;
    void OnDestroyed() override { *seen = &Engine::Current(); }
};

// A new level's engine is made before the old one is let go; the old one's teardown hooks must
// still run against their own engine, not the new one.
TEST(CurrentEngineTeardown, AnOlderEngineIsCurrentWhileItsOwnObjectsAreDestroyed) {
    const Engine* seen = nullptr;
    auto older = std::make_unique<Engine>();
    older->CreateObject("witness")->AddComponent<TeardownWitness>([&](TeardownWitness& w) { w.seen = &seen; });
    const Engine* olderAddress = older.get();
    Engine newer;
    older.reset();
    EXPECT_EQ(seen, olderAddress);
    EXPECT_EQ(&Engine::Current(), &newer);
}

}  // namespace
