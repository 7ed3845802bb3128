// The services object as content: registry, sound, wallet, sharing, advertising, the character roster,
// the reminders and the board.
#include "content/ServicesContent.h"

#include "content/ProceduralMeshes.h"
#include "content/StageContent.h"
#include "content/SynthesizedSounds.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/render/MeshRenderer.h"
#include "services/AdManager.h"
#include "services/AdmobController.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/LeaderboardManager.h"
#include "services/LeaderboardSettings.h"
#include "services/NotificationManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace Drovane {

using platform::GameObject;

void BuildServicesObject(platform::Engine& engine, const GameData& data) {
    // In one batch, so the registry's created step runs first: a later copy destroys its object
    // before any of its services has started.
    platform::CreationBatch batch(engine);
    GameObject* root = engine.CreateObject("Services");
    ServicesManager* registry = root->AddComponent<ServicesManager>();

    // The roster's looks are templates kept below the surviving services object.
    std::vector<platform::Ref<CharacterInforController>> roster;
    const std::vector<glm::vec4>& groundColors = data.GroundColors();
    for (const GameData::Character& c : data.Characters()) {
        GameObject* look = engine.CreateTemplate(c.characterName, root);
        // The shop's carousel clones the whole look, so each character brings its own stage along the
        // row (in the course's ground colours); the play and home scenes take only mesh and material.
        GameObject* stage = engine.CreateTemplate("Stage", look);
        stage->transform().SetLocalScale({0.8f, 1.0f, 0.8f});
        AddLitRenderer(stage, "tile",
                       groundColors.empty() ? glm::vec4(1.0f) : groundColors[roster.size() % groundColors.size()]);
        // A glowing look ignores the light, as the fire on the course does.
        const platform::ShaderKind shader =
            c.materialName == "material_glow" ? platform::ShaderKind::Unlit : platform::ShaderKind::Lit;
        auto material = std::make_shared<platform::Material>(shader, c.unlockedColor);
        material->outlined = true;  // the character must read on every ground colour, its own included
        auto* renderer = look->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
            r.mesh = ProceduralMeshes::Get(c.meshName);
            r.SetSharedMaterial(material);
            r.castsBlobShadow = true;  // onto its stage in the shop
        });
        roster.push_back(look->AddComponent<CharacterInforController>([&](CharacterInforController& info) {
            info.characterName = c.characterName;
            info.characterPrice = c.characterPrice;
            info.lockedColor = c.lockedColor;
            info.unlockedColor = c.unlockedColor;
            info.meshRenderer = renderer;
        }));
    }

    auto* oneShots = root->AddComponent<platform::OneShotPlayer>();
    auto* music = root->AddComponent<platform::MusicPlayer>([](platform::MusicPlayer& m) { m.loop = true; });
    auto* sound = root->AddComponent<SoundManager>([&](SoundManager& s) {
        s.soundSource = oneShots;
        s.musicSource = music;
        for (std::size_t i = 0; i < SoundManager::kSoundCount; ++i)
            s.clips[i] = SynthesizedSounds::Effect(SoundManager::kSoundNames[i]);
    });
    auto* coins = root->AddComponent<CoinManager>();
    auto* share = root->AddComponent<ShareManager>();
    auto* provider = root->AddComponent<AdmobController>();
    auto* ads = root->AddComponent<AdManager>([&](AdManager& a) {
        a.bannerAdType = BannerAdType::ADMOB;
        // An interstitial after every third completed level and every third failed one.
        for (IngameState state : {IngameState::Ingame_CompleteLevel, IngameState::Ingame_GameOver}) {
            InterstitialAdConfiguration rule;
            rule.ingameStateWhenShowingAd = state;
            rule.ingameStateAmountWhenShowingAd = 3;
            rule.listInterstitialAdType = {InterstitialAdType::ADMOB};
            a.listInterstitialAdConfiguration.push_back(rule);
        }
        a.listRewardedAdType = {RewardedAdType::ADMOB};
        a.admobController = platform::Ref<AdProvider>(provider);
    });
    auto* characters =
        root->AddComponent<CharacterContainer>([&](CharacterContainer& c) { c.characterInforControllers = roster; });
    registry->soundManager = sound;
    registry->coinManager = coins;
    registry->shareManager = share;
    registry->characterContainer = characters;
    registry->adManager = ads;
    registry->dailyRewardManager = root->AddComponent<DailyRewardManager>(
        [&](DailyRewardManager& d) { d.dailyRewardConfigurations = data.DailyRewards(); });
    // The board the app chose for this run; none (so every read fails and nothing is sent) unless it set one.
    registry->leaderboardManager = root->AddComponent<LeaderboardManager>(
        [&](LeaderboardManager& m) { m.ApplySettings(engine.Instances().Value<LeaderboardSettings>()); });
    registry->notificationManager = root->AddComponent<NotificationManager>();
}

}  // namespace Drovane
