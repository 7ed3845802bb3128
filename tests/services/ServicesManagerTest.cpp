// The services registry: the first one wins the app and survives scene loads with its services.
#include <gtest/gtest.h>

#include "tests/services/ServicesRig.h"

namespace {

using Drovane::ServicesManager;

// These tests check which registry ServicesManager::Instance() returns as services objects come
// and go on a real engine. The first builds one object, loads a scene that builds a second, and
// expects the original registry and its coin count to remain while the copy disappears. The other
// starts with no registry, then adds one with no services wired.
TEST(ServicesManagerTest, FirstRegistryWinsAndALaterCopyRemovesItselfWithItsServices) {
    kxtest::ServicesRig rig;
    rig.engine.RegisterScene("Home", [](platform::Engine& e) {
        // A later scene carries its own copy of the services object.
        kxtest::ServicesRig::BuildInto(e, "ServicesCopy");
    });
    ServicesManager* first = rig.Build();
    platform::GameObject* firstObject = rig.object;
    ASSERT_EQ(ServicesManager::Instance(), first);
    EXPECT_TRUE(rig.engine.IsSurvivor(firstObject));
    ASSERT_NE(first->GetSoundManager(), nullptr);
    ASSERT_NE(first->GetCoinManager(), nullptr);
    ASSERT_NE(first->GetAdManager(), nullptr);
    ASSERT_NE(first->GetCharacterContainer(), nullptr);
    first->GetCoinManager()->SetCollectedCoins(9);

    rig.Tick();
    rig.engine.LoadScene("Home");
    rig.Tick(2);
    EXPECT_EQ(ServicesManager::Instance(), first) << "the first registry is still the one";
    EXPECT_EQ(first->GetCoinManager()->CollectedCoins(), 9) << "its services lived through the load";
    EXPECT_EQ(rig.engine.Find("ServicesCopy"), nullptr) << "the copy destroyed its own object";
    // A search by type also catches a CoinManager left behind elsewhere, which the lookup of the
    // copy by name would miss.
    std::vector<Drovane::CoinManager*> wallets;
    rig.engine.FindObjectsOfType(wallets, true);
    EXPECT_EQ(wallets.size(), 1u) << "and the services on it";
}

TEST(ServicesManagerTest, InstanceIsNoneWithoutARegistryAndServicesAreOptional) {
    kxtest::ServicesRig rig;
    EXPECT_EQ(ServicesManager::Instance(), nullptr) << "a registry of an earlier engine is gone";
    auto* bare = rig.engine.CreateObject("Bare")->AddComponent<ServicesManager>();
    EXPECT_EQ(ServicesManager::Instance(), bare);
    // No service fields were assigned on this registry, so its getters return null and callers
    // must allow for that.
    EXPECT_EQ(bare->GetSoundManager(), nullptr);
    EXPECT_EQ(bare->GetAdManager(), nullptr);
}

}  // namespace
