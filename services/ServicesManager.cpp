// The services registry: the first one claims the app, later copies remove themselves.
#include "services/ServicesManager.h"

#include "services/AdManager.h"
#include "services/CharacterContainer.h"
#include "services/CoinManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace Drovane {

SoundManager* ServicesManager::GetSoundManager() const { return soundManager.Get(); }

CoinManager* ServicesManager::GetCoinManager() const { return coinManager.Get(); }

ShareManager* ServicesManager::GetShareManager() const { return shareManager.Get(); }

CharacterContainer* ServicesManager::GetCharacterContainer() const { return characterContainer.Get(); }

AdManager* ServicesManager::GetAdManager() const { return adManager.Get(); }

void ServicesManager::OnCreated() {
    // The loser's object is destroyed inside the claim, services and all. The winner never
    // gives Instance up: its handle simply reads as none once the app tears the engine down.
    ClaimInstance(this);
}

}  // namespace Drovane
