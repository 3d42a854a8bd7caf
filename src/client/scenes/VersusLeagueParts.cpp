#include "client/scenes/VersusLeagueParts.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/CLog.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"
#include "versus/league/PuxmMainLeagueInfo.h"

namespace tavor {

namespace {

engine::GameObject* Child(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    object->AddComponent<engine::RectTransform>();
    return object;
}

}  // namespace

LeagueViewServices LiveLeagueViewServices() {
    LeagueViewServices s;
    if (Global* root = Global::GetInstance()) {
        s.master = &root->Master();
        s.me = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
        s.play = root->PlayInfo();
    }
    s.text = [](MS_FILE_TYPE file, const std::string& key) { return Localization::Inst().GetText(file, key).Text(); };
    s.itemIcon = [](std::int32_t id, proto::ItemType type) {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetItemIcon(id, type) : engine::Sprite();
    };
    s.playEffect = [](const std::string& key) {
        if (SoundManager* sound = SoundManager::Inst())
            sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    };
    s.openLeagueList = OpenLeagueList;
    return s;
}

void OpenLeagueList() {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    const bool builtIn =
        engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + kPopupLeagueInfo);
    if (!builtIn && !stack->GetBundleNameOfDownloadablePopupAsset(kPopupLeagueInfo)) {
        CLog::WRN("versus lobby: the league list (", kPopupLeagueInfo, ") is not available");
        return;
    }
    stack->Open(kPopupLeagueInfo, {}, {}, false, POPUP_DEPTH::DEFAULT);
}

PuxmMainLeagueInfo* BuildMainLeagueInfo(engine::GameObject& parent) {
    engine::GameObject* root = Child("PuxmMainLeagueInfo", parent);
    auto* badge = root->AddComponent<PuxmMainLeagueInfo>();
    engine::GameObject* emblem = Child("LeagueLandMark", *root);
    emblem->AddComponent<engine::Image>();
    badge->imgLeagueLandMark = emblem->AddComponent<LeagueEmblem>();
    badge->textLeagueCount = Child("TextLeagueCount", *root)->AddComponent<engine::Text>();
    badge->textMmrPoints = Child("TextMmrPoints", *root)->AddComponent<engine::Text>();
    engine::GameObject* button = Child("BtnLeagueSelect", *root);
    button->AddComponent<engine::Image>();
    badge->btnLeagueSelect = button->AddComponent<engine::Button>();
    badge->SetServices(LiveLeagueViewServices());
    return badge;
}

}  // namespace tavor
