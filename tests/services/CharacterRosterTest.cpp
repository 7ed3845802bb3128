// The character roster: the stored selection and each look's unlock state and purchase.
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerPrefsKeys.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "services/CharacterInforController.h"
#include "tests/services/ServicesRig.h"

namespace {

using Drovane::CharacterInforController;
using Drovane::PlayerPrefsKeys;
using platform::AudioEvent;

// Exercises the character roster and its characters against a recorded store, with templates built
// in code in place of the game's content. MakeTemplate makes an original that runs nothing, and
// Clone instantiates it, which is when a character stores a free unlock and takes its colour.
// Selection and unlocks live in the store and are read back from it on each query, so tests can
// write a value there directly and see the effect at once. Flush counts are compared with a
// snapshot to show when a change is really saved.
const glm::vec4 kLocked{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kUnlocked{1.0f, 0.8f, 0.2f, 1.0f};

// A character template as the content builds one: a renderer with a shared look, and the record.
CharacterInforController* MakeTemplate(platform::Engine& engine, const std::string& name, int price) {
    platform::GameObject* o = engine.CreateTemplate(name);
    auto* renderer = o->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
        r.mesh = std::make_shared<platform::Mesh>();
        // The shared material keeps its default white, which lets a test notice if a clone paints
        // it instead of its own.
        r.SetSharedMaterial(std::make_shared<platform::Material>());
    });
    return o->AddComponent<CharacterInforController>([&](CharacterInforController& c) {
        c.characterName = name;
        c.characterPrice = price;
        c.lockedColor = kLocked;
        c.unlockedColor = kUnlocked;
        c.meshRenderer = renderer;
    });
}

CharacterInforController* Clone(platform::Engine& engine, const CharacterInforController& original) {
    return engine.Instantiate(original.Owner())->GetComponent<CharacterInforController>();
}

// What the renderer actually draws with: the clone's own tinted material, as opposed to the look
// it shares with its template.
glm::vec4 OwnColor(const CharacterInforController& c) { return c.meshRenderer->DrawnMaterial()->color; }

TEST(CharacterRosterTest, SelectionIsStoredAndFlushedAtOnceAndIndexesTheRoster) {
    kxtest::ServicesRig rig;
    rig.Build();
    Drovane::CharacterContainer& roster = rig.Roster();
    roster.characterInforControllers = {MakeTemplate(rig.engine, "A", 0), MakeTemplate(rig.engine, "B", 50)};
    // Nothing is stored yet, and a missing selection reads as the first character.
    EXPECT_EQ(roster.SelectedCharacterIndex(), 0);
    EXPECT_EQ(roster.SelectedCharacter(), roster.CharacterInforControllers()[0].Get());

    const int flushes = rig.store.FlushCount();
    roster.SetSelectedCharacterIndex(1);
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, -1), 1);
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_FALSE(rig.store.HasUnflushedWrites());
    EXPECT_EQ(roster.SelectedCharacter()->characterName, "B");

    // Written past the setter, as an old or damaged save might hold it: the roster has two
    // characters, so 5 is no valid index.
    rig.store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 5);
    EXPECT_EQ(roster.SelectedCharacterIndex(), 5) << "the stored value is read without a limit";
}

// Every reader of the selection (carousel, play scene, home scene) goes through the limited index,
// so a stored value outside the roster dresses the nearest character instead of reading past the end.
TEST(CharacterRosterTest, SelectionOutsideTheRosterReadsAsTheNearestCharacter) {
    kxtest::ServicesRig rig;
    rig.Build();
    Drovane::CharacterContainer& roster = rig.Roster();
    // With no characters there is no nearest index to fall back on, so callers must expect null
    // here.
    EXPECT_EQ(roster.SelectedCharacter(), nullptr) << "an empty roster has no selection";
    roster.characterInforControllers = {MakeTemplate(rig.engine, "A", 0), MakeTemplate(rig.engine, "B", 50),
                                        MakeTemplate(rig.engine, "C", 90)};
    // With three characters the index is held between 0 and 2: -7 rises to 0, while 3 and the
    // largest int both drop to 2.
    const struct {
        int stored;
        int read;
    } cases[] = {{-7, 0}, {0, 0}, {2, 2}, {3, 2}, {2147483647, 2}};
    for (const auto& c : cases) {
        rig.store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, c.stored);
        EXPECT_EQ(roster.SelectedIndexInRoster(), c.read) << "stored " << c.stored;
        EXPECT_EQ(roster.SelectedCharacter(), roster.CharacterInforControllers()[static_cast<size_t>(c.read)].Get())
            << "stored " << c.stored;
    }
}

TEST(CharacterRosterTest, FreeCharacterIsStoredUnlockedWhenCreatedAndShowsItsColour) {
    kxtest::ServicesRig rig;
    CharacterInforController* freeOne = MakeTemplate(rig.engine, "Bouncy", 0);
    CharacterInforController* paid = MakeTemplate(rig.engine, "Minty", 100);
    EXPECT_FALSE(rig.store.HasKey("Bouncy")) << "a template runs nothing";

    const int flushes = rig.store.FlushCount();
    CharacterInforController* a = Clone(rig.engine, *freeOne);
    // The key is the character's name and 1 means unlocked. Price 0 alone writes it, on creation
    // and with its own flush, so names must differ between characters.
    EXPECT_EQ(rig.store.GetInt("Bouncy", -1), 1);
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_TRUE(a->IsUnlocked());
    EXPECT_EQ(OwnColor(*a), kUnlocked);

    CharacterInforController* b = Clone(rig.engine, *paid);
    EXPECT_FALSE(rig.store.HasKey("Minty"));
    EXPECT_FALSE(b->IsUnlocked());
    EXPECT_EQ(OwnColor(*b), kLocked);
    EXPECT_EQ(paid->meshRenderer->SharedMaterial()->color, glm::vec4(1.0f)) << "the shared look is untouched";
    // A clone keeps pointing at its template's material and mesh; the locked colour is applied to
    // the renderer's own copy.
    EXPECT_EQ(b->CharacterMaterial(), paid->CharacterMaterial());
    EXPECT_EQ(b->CharacterMesh(), paid->CharacterMesh());

    // Changed behind the character's back: the answer comes from the store at each call, not from
    // a flag set on creation.
    rig.store.SetInt("Minty", 2);
    EXPECT_FALSE(b->IsUnlocked()) << "only exactly 1 unlocks";
}

TEST(CharacterRosterTest, UnlockStoresAtOnceSoundsAndCountsThePriceOff) {
    kxtest::ServicesRig rig;
    rig.Build();
    // The services get their first frame before the coin total is set and the purchase begins.
    rig.Tick();
    rig.Coins().SetTotalCoins(250);
    CharacterInforController* minty = Clone(rig.engine, *MakeTemplate(rig.engine, "Minty", 100));

    const int flushes = rig.store.FlushCount();
    minty->Unlock();
    EXPECT_EQ(rig.store.GetInt("Minty", -1), 1) << "unlocked before the coins have counted down";
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "unlock"), 1u);
    // Taking coins away must not play the sound used for being given a reward.
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 0u);
    EXPECT_EQ(OwnColor(*minty), kUnlocked);
    EXPECT_EQ(rig.Coins().TotalCoins(), 250);
    // By now the delay and the countdown are over: 250 less the price of 100 leaves 150.
    rig.Tick(30);
    EXPECT_EQ(rig.Coins().TotalCoins(), 150);
}

// The price counts down 0.15 s after the unlock is stored; leaving the app in between must not keep
// the character and its price, so a pause or quit writes the counter's final value before the flush.
TEST(CharacterRosterTest, LeavingRightAfterAnUnlockStillPaysThePrice) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        kxtest::ServicesRig rig;
        rig.Build();
        rig.Tick();
        rig.Coins().SetTotalCoins(250);
        CharacterInforController* minty = Clone(rig.engine, *MakeTemplate(rig.engine, "Minty", 100));
        minty->Unlock();
        // Three frames at 60 a second are 0.05 s, well inside the 0.15 s delay. The assertion
        // below makes sure the price is still owed; otherwise the test would pass without settling
        // anything.
        rig.Tick(3);
        ASSERT_EQ(rig.Coins().TotalCoins(), 250);
        if (quit)
            rig.engine.Quit();
        else
            rig.engine.SetPaused(true);
        // No tick follows the pause or quit, so the 150 must have been written during that call
        // itself.
        EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, -1), 150);
        EXPECT_FALSE(rig.store.HasUnflushedWrites()) << "the settled total is in the flush";
        EXPECT_EQ(rig.store.GetInt("Minty", 0), 1);
    }
}

TEST(CharacterRosterTest, SequenceNumberAndMoveByVector) {
    kxtest::ServicesRig rig;
    CharacterInforController* c = Clone(rig.engine, *MakeTemplate(rig.engine, "A", 0));
    c->SetSequenceNumber(3);
    EXPECT_EQ(c->SequenceNumber(), 3);
    c->transform().SetPosition({1.0f, 0.0f, 20.0f});
    // The vector is added to the position at once, without a tick: 20 - 2.5 gives 17.5, and x
    // stays at 1.
    c->MoveByVector({0.0f, 0.0f, -2.5f});
    EXPECT_EQ(c->transform().Position(), glm::vec3(1.0f, 0.0f, 17.5f));
}

}  // namespace
