/*
 * Builds the versus ranking popup in code and registers it as a template. Registration stores only
 * a factory for the services; each time the template is used, the object tree is made, the factory
 * is called and the popup is switched on. The services load the boards through the login's
 * RankingManager and hand them to the popup's callback, while the user number, errors and sounds
 * come from the root, the popup stack and the sound manager. A row pattern is built along with the
 * popup and given to it for its recycling list.
 */
#include "client/popups/FriendPopupTemplates.h"

#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientLogin.h"
#include "client/popups/UiTemplateParts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "social/ranking/RankingManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

constexpr int kRowsVisible = 5;

// The image and T share one object, and only T is returned. The image is added first, so it is
// already there when T arrives.
template <class T>
T* PictureWith(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name);
    object->AddComponent<engine::Image>();
    return object->AddComponent<T>();
}

// The back image sits on the icon's own object, while the picture and the remote picture are
// children of it, each with its own object.
ProfileIcon* ProfileIconOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name);
    auto* profile = object->AddComponent<ProfileIcon>();
    profile->imgProfileBack = object->AddComponent<engine::Image>();
    profile->imgProfile = Child(*object, "Picture")->AddComponent<engine::Image>();
    profile->imgRemoteProfile = Child(*object, "Remote")->AddComponent<RemoteRawImage>();
    return profile;
}

RankingNumber* RankingNumberOf(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "RankingNumber");
    auto* number = object->AddComponent<RankingNumber>();
    number->imgMedal = Child(*object, "Medal")->AddComponent<engine::Image>();
    number->txtRank = Label(*object, "Rank", 32);
    // The sprite names count from 1 and the array from 0: medals[0] gets icon_rank_1 and medals[2]
    // gets icon_rank_3.
    for (int i = 0; i < 3; ++i) number->medals[static_cast<std::size_t>(i)] = engine::Sprite::Create("icon_rank_" + std::to_string(i + 1));
    return number;
}

// Gives 0 when there is no root or its player data is not a GlobalMyInfo; the cast passes a null
// through, so one check covers both.
std::int64_t MyUserNo() {
    Global* root = Global::GetInstance();
    const auto* info = root != nullptr ? dynamic_cast<const GlobalMyInfo*>(root->MyInfo()) : nullptr;
    return info != nullptr ? info->UserNo() : 0;
}

// Without a popup stack the error is dropped silently.
void ShowErrorBox(const Error& error) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = error;
    stack->Open<PopupMsgErrorBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
}

void PlayCommonSound(const std::string& key) {
    if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

// ---- Versus ranking ----

engine::GameObject* BuildMultiRankingRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "MultiRankingCell");
    // The row is left inactive on purpose: it is handed over as the popup's rowTemplate, a pattern
    // and not an entry of the board, so nothing here switches it on.
    row->SetActive(false);
    auto* view = row->AddComponent<MultiRankingSlotView>();
    view->imgBackMe = Child(*row, "ImgBackMe");
    view->imgUnderline = Child(*row, "ImgUnderline");
    view->icon = ProfileIconOf(*row, "ProfileIcon");
    view->txtNickname = Label(*row, "TxtNickname", 30);
    view->rankingNumber = RankingNumberOf(*row);
    view->txtMmrPoints = Label(*row, "TxtMmrPoints", 30);
    view->imgLeague = PictureWith<LeagueEmblem>(*row, "ImgLeague");
    view->myColor = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
    view->defaultColor = engine::Color::white();
    return row;
}

engine::GameObject* BuildMultiRanking(engine::Transform* parent, const std::function<MultiRankingServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMultiRanking>(), parent);
    // The popup stays off while it is put together and is switched on as the last step, so it does
    // not become active with fields or services still unset.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupMultiRanking>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    engine::GameObject* tabs = Child(*go, "Tabs");
    popup->menuRegion = Child(*tabs, "ToggleRegion")->AddComponent<engine::Toggle>();
    popup->menuGlobal = Child(*tabs, "ToggleGlobal")->AddComponent<engine::Toggle>();
    Label(*go, "TxtRegion", 26);
    engine::GameObject* podium = Child(*go, "Podium");
    popup->podiumBackdrop = podium->AddComponent<engine::Image>();
    popup->spriteGlobal = engine::Sprite::Create("bg_ranking_global");
    popup->spriteRegion = engine::Sprite::Create("bg_ranking_region");
    // The order is the rank order, since the same index picks the name and the podium entry:
    // podium[0] is Gold, podium[2] is Bronze.
    const char* places[] = {"Gold", "Silver", "Bronze"};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* place = Child(*podium, places[i]);
        popup->podium[i].icon = ProfileIconOf(*place, "ProfileIcon");
        popup->podium[i].name = Label(*place, "TxtName", 28);
        popup->podium[i].emblem = PictureWith<LeagueEmblem>(*place, "ImgLeague");
        popup->podium[i].points = Label(*place, "TxtPoints", 26);
    }
    popup->colorGlobal = engine::Color(0.55f, 0.8f, 1.0f, 1.0f);
    popup->colorRegion = engine::Color(1.0f, 0.9f, 0.55f, 1.0f);
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    // The viewport is measured in whole cells, five of them, so it follows a change of kCellSize.
    list->viewportSize = PopupMultiRanking::kCellSize * kRowsVisible;
    popup->scrollList = list;
    popup->rowTemplate = BuildMultiRankingRow(*go);
    // The factory runs once for each popup built, so every popup gets services of its own. An
    // empty factory leaves the popup's services as they were.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

}  // namespace

MultiRankingServices MultiRankingRootServices(ClientLogin* login) {
    MultiRankingServices s;
    // load(true) does not load anything yet; it returns a loader bound to the global board. The
    // loader looks the ranking manager up each time it is called, so `login` must stay alive, but
    // its manager may be created after the services were made.
    auto load = [login](bool global) {
        return [login, global](MultiRankingServices::OnBoard done) {
            social::RankingManager* ranking = login != nullptr ? login->rankingManager.get() : nullptr;
            if (ranking == nullptr) {
                // This answer comes before the loader returns and carries a null board, so the
                // receiver must look at the error before it reads the board.
                done(Error(proto::INVALID_RESPONSE), nullptr);
                return;
            }
            // Adapts the ranking manager's callback of three arguments to the popup's two by
            // leaving out the number in the middle. `done` moves into the adapter, and just one of
            // the branches below uses that up.
            auto onBoard = [done = std::move(done)](const Error& error, std::int32_t,
                                                    const social::RankMap<social::MultiUserRankInfo>* board) {
                done(error, board);
            };
            if (global) {
                ranking->LoadGlobalLeaderboard(std::move(onBoard));
            } else {
                ranking->LoadRegionLeaderboard(std::move(onBoard));
            }
        };
    };
    s.loadGlobal = load(true);
    s.loadRegion = load(false);
    s.myUserNo = MyUserNo;
    s.showError = ShowErrorBox;
    s.miniIndicator = ui_parts::ShowMiniIndicator;
    s.playSound = PlayCommonSound;
    return s;
}

void RegisterMultiRankingPopupTemplate(engine::Resources& resources, std::function<MultiRankingServices()> services) {
    // The key and the built object's name both come from PopupNameOf, so they change together.
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMultiRanking>(),
                               [services = std::move(services)](engine::Transform* parent) {
                                   return BuildMultiRanking(parent, services);
                               });
}

void RegisterFriendPopupTemplates(engine::Resources& resources, ClientLogin* login) {
    // The lambda keeps the pointer, and the services are made from it when a popup is built, not
    // at registration.
    RegisterMultiRankingPopupTemplate(resources, [login] { return MultiRankingRootServices(login); });
}

}  // namespace tavor
