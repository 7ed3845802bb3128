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

const glm::vec4 kLocked{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kUnlocked{1.0f, 0.8f, 0.2f, 1.0f};

// A character template as the content builds one: a renderer with a shared look, and the record.
CharacterInforController* MakeTemplate(platform::Engine& engine, const std::string& name, int price) {
    platform::GameObject* o = engine.CreateTemplate(name);
    auto* renderer = o->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
        r.mesh = std::make_shared<platform::Mesh>();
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

glm::vec4 OwnColor(const CharacterInforController& c) { return c.meshRenderer->DrawnMaterial()->color; }

TEST(CharacterRosterTest, SelectionIsStoredAndFlushedAtOnceAndIndexesTheRoster) {
    kxtest::ServicesRig rig;
    rig.Build();
    Drovane::CharacterContainer& roster = rig.Roster();
    roster.characterInforControllers = {MakeTemplate(rig.engine, "A", 0), MakeTemplate(rig.engine, "B", 50)};
    EXPECT_EQ(roster.SelectedCharacterIndex(), 0);
    EXPECT_EQ(roster.SelectedCharacter(), roster.CharacterInforControllers()[0].Get());

    const int flushes = rig.store.FlushCount();
    roster.SetSelectedCharacterIndex(1);
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, -1), 1);
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_FALSE(rig.store.HasUnflushedWrites());
    EXPECT_EQ(roster.SelectedCharacter()->characterName, "B");

    rig.store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 5);
    EXPECT_EQ(roster.SelectedCharacterIndex(), 5) << "the stored value is read without a limit";
    EXPECT_EQ(roster.SelectedCharacter(), nullptr) << "but never indexes past the roster";
}

TEST(CharacterRosterTest, FreeCharacterIsStoredUnlockedWhenCreatedAndShowsItsColour) {
    kxtest::ServicesRig rig;
    CharacterInforController* freeOne = MakeTemplate(rig.engine, "Bouncy", 0);
    CharacterInforController* paid = MakeTemplate(rig.engine, "Minty", 100);
    EXPECT_FALSE(rig.store.HasKey("Bouncy")) << "a template runs nothing";

    const int flushes = rig.store.FlushCount();
    CharacterInforController* a = Clone(rig.engine, *freeOne);
    EXPECT_EQ(rig.store.GetInt("Bouncy", -1), 1);
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_TRUE(a->IsUnlocked());
    EXPECT_EQ(OwnColor(*a), kUnlocked);

    CharacterInforController* b = Clone(rig.engine, *paid);
    EXPECT_FALSE(rig.store.HasKey("Minty"));
    EXPECT_FALSE(b->IsUnlocked());
    EXPECT_EQ(OwnColor(*b), kLocked);
    EXPECT_EQ(paid->meshRenderer->SharedMaterial()->color, glm::vec4(1.0f)) << "the shared look is untouched";
    EXPECT_EQ(b->CharacterMaterial(), paid->CharacterMaterial());
    EXPECT_EQ(b->CharacterMesh(), paid->CharacterMesh());

    rig.store.SetInt("Minty", 2);
    EXPECT_FALSE(b->IsUnlocked()) << "only exactly 1 unlocks";
}

TEST(CharacterRosterTest, UnlockStoresAtOnceSoundsAndCountsThePriceOff) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    rig.Coins().SetTotalCoins(250);
    CharacterInforController* minty = Clone(rig.engine, *MakeTemplate(rig.engine, "Minty", 100));

    const int flushes = rig.store.FlushCount();
    minty->Unlock();
    EXPECT_EQ(rig.store.GetInt("Minty", -1), 1) << "unlocked before the coins have counted down";
    EXPECT_EQ(rig.store.FlushCount(), flushes + 1);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "unlock"), 1u);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 0u);
    EXPECT_EQ(OwnColor(*minty), kUnlocked);
    EXPECT_EQ(rig.Coins().TotalCoins(), 250);
    rig.Tick(30);
    EXPECT_EQ(rig.Coins().TotalCoins(), 150);
}

TEST(CharacterRosterTest, SequenceNumberAndMoveByVector) {
    kxtest::ServicesRig rig;
    CharacterInforController* c = Clone(rig.engine, *MakeTemplate(rig.engine, "A", 0));
    c->SetSequenceNumber(3);
    EXPECT_EQ(c->SequenceNumber(), 3);
    c->transform().SetPosition({1.0f, 0.0f, 20.0f});
    c->MoveByVector({0.0f, 0.0f, -2.5f});
    EXPECT_EQ(c->transform().Position(), glm::vec3(1.0f, 0.0f, 17.5f));
}

}  // namespace
