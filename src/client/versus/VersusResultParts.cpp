/*
 * Builds the end-of-match screen as a hidden object tree, fills the widgets' fields and connects
 * them to the running client. BuildVersusResult lays out the two cards, the promotion display and
 * the buttons, then sets the services and finally two hooks that start the skill bubbles and the
 * confirm button's growth. The character services look their manager up at the moment of the call,
 * so they do nothing while it is absent. BuildPromotion must run before the hooks are made,
 * because the promotion hook uses the tween it adds.
 */
#include "client/versus/VersusResultParts.h"

#include <string>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalResources.h"
#include "app/scene/GlobalScene.h"
#include "app/time/TimeHelper.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/UiTemplateParts.h"
#include "client/versus/VersusLeagueParts.h"
#include "client/versus/VersusLobbySceneBuilder.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skills/characters/Pux3DModelSkin.h"
#include "ui/popup/PopupManager.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/lobby/PuxmGameResultSubSkill.h"

namespace tavor {

namespace {

using Controller = PuxCharacterManager::ControllerType;
using State = Pux3DModelController::CharacterState;

// The promotion animation grows the confirm button to full width.
constexpr double kConfirmGrowSeconds = 0.3;
constexpr int kTitleFontSize = 48;

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::ChildWith;

// Looked up afresh on every call, so no caller keeps a controller pointer between calls. Null when
// there is no manager, or when the manager has none for this role; callers must check.
Pux3DModelController* ModelController(Controller controller) {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    return manager ? manager->GetModelController(controller) : nullptr;
}

PuxmGameResultMain::Services ResultScreenServices(std::function<void(std::function<void(bool)>)> leaveRoom) {
    PuxmGameResultMain::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .scenes = Roles().scenes,
        .boxes = Roles().boxes,
        .texts = Roles().texts};
    Global* root = Global::GetInstance();
    if (root) s.play = root->PlayInfo();
    // Just the Match controller takes the opponent's route; any other value places the main model.
    s.placeCharacter = [](Controller controller, PuxCharacterManager::Location location) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        if (!manager) return;
        if (controller == Controller::Match) manager->SetInfoToMatchModelController(location);
        else manager->SetInfoToMainModelController(location);
    };
    s.forceMainState = [](State state) {
        if (Pux3DModelController* c = ModelController(Controller::Main)) c->ForceSetState(state, 0);
    };
    s.scaleMainModel = [](float scale) {
        Pux3DModelController* c = ModelController(Controller::Main);
        // One factor is used on all three axes, so the model keeps its proportions. A missing
        // controller or a model that is not there yet leaves the scale as it was.
        if (Pux3DModelSkin* model = c ? c->Model.Get() : nullptr) model->transform().localScale = {scale, scale, scale};
    };
    s.nextRewardText = [](std::int64_t seconds) {
        return TimeHelper::ToLocalizedString(std::chrono::seconds(seconds), static_cast<int>(MS_FILE_TYPE::Scene_Game_Multi),
                                             "Reward_Oneday_NextReward", TimeSpanFormat::hhmmss);
    };
    s.leaveRoom = std::move(leaveRoom);
    // An open popup (the failed leave's box) takes the back key itself.
    s.backKeyDown = [] {
        const engine::Input& input = engine::Engine::Instance().input();
        if (!input.GetBackKeyDown() && !input.GetKeyDown(engine::KeyCode::Escape)) return false;
        const PopupManager* stack = PopupManager::GetInstance();
        // The key counts only when no popup is open and none is waiting to open. With LastOrder at
        // 0 but one open queued, the answer is still false, so a press cannot act on the screen
        // just before a box appears. Without a popup stack the key always counts.
        return stack == nullptr || (stack->LastOrder() == 0 && stack->QueuedOpenCount() == 0);
    };
    return s;
}

// Builds one player's card; both sides use the same layout and differ in name and, later, in data.
// The searching marker and the reward group start hidden, while the profile and grade start
// active.
PuxmResultUserData* BuildResultCard(const char* name, engine::GameObject& parent) {
    engine::GameObject* root = Child(parent, name);
    auto* card = root->AddComponent<PuxmResultUserData>();
    card->objProfile = Child(*root, "Profile");
    card->objSearching = Child(*root, "Searching", false);
    card->objGrade = Child(*root, "Grade");
    card->nickname = ChildWith<engine::Text>(*root, "Nickname");
    card->point = ChildWith<engine::Text>(*root, "Point");
    card->grade = ChildWith<engine::Text>(*card->objGrade, "GradeText");
    card->animUserResult = root->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // Each state gets a clip of its own name, so playing the win or lose state by name needs no
    // further mapping.
    for (const char* state : {PuxmResultUserData::kWinState, PuxmResultUserData::kLoseState}) {
        controller->AddClip({state, 1.0, false});
        controller->AddState(0, {state, state});
    }
    card->animUserResult->SetController(std::move(controller));
    card->objReward = Child(*root, "Reward", false);
    card->textRewardKey = ChildWith<engine::Text>(*card->objReward, "TextRewardKey");
    card->textRewardGold = ChildWith<engine::Text>(*card->objReward, "TextRewardGold");
    card->textGainPoint = ChildWith<engine::Text>(*root, "TextGainPoint");
    card->SetServices(LiveMatchingCardServices());
    PuxmResultUserData::ResultServices result;
    // The enemy's card poses the Match model and any other side the Main model. The state is set
    // before the parts are shown, and without a controller neither happens.
    result.pose = [](MULTI_PLAYER_TYPE side, State state) {
        Pux3DModelController* c =
            ModelController(side == MULTI_PLAYER_TYPE::ENEMY ? Controller::Match : Controller::Main);
        if (!c) return;
        c->SetState(state, 0);
        if (Pux3DModelSkin* model = c->Model.Get()) model->ShowParts(proto::GAME_MODE_SINGLE);
    };
    card->SetResultServices(std::move(result));
    return card;
}

// Fills the screen's promotion fields below a hidden object. The later setup relies on
// promotionConfirmBtn and its tween being present once this returns.
void BuildPromotion(PuxmGameResultMain& screen, engine::GameObject& root) {
    engine::GameObject* promotion = Child(root, "Promotion", false);
    screen.animPromotion = promotion->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* state : {PuxmGameResultMain::kLeagueUpState, PuxmGameResultMain::kLeagueDownState}) {
        controller->AddClip({state, 1.0, false});
        controller->AddState(0, {state, state});
    }
    screen.animPromotion->SetController(std::move(controller));
    screen.textTitle = ChildWith<engine::Text>(*promotion, "TextTitle");
    screen.textTitle->fontSize = kTitleFontSize;
    // The row for the league after the change serves both directions, while the league before it
    // has one row for moving up and another for moving down.
    screen.League_AfterInfo = BuildLeagueInfoItem(*promotion, "League_AfterInfo", LeagueInfoItemType::Promotion_Cur);
    screen.leagueUp_BeforeInfo =
        BuildLeagueInfoItem(*promotion, "LeagueUp_BeforeInfo", LeagueInfoItemType::Promotion_Before);
    screen.leagueDown_BeforeInfo =
        BuildLeagueInfoItem(*promotion, "LeagueDown_BeforeInfo", LeagueInfoItemType::Promotion_Before);
    engine::Button* confirm = ButtonOf(*promotion, "PromotionConfirmBtn");
    screen.promotionConfirmBtn = confirm;
    // The display's clip grows the confirm button; the back key waits for it.
    auto* grow = confirm->gameObject().AddComponent<engine::TweenScale>();
    grow->from = {0, 0, 1};
    grow->to = {1, 1, 1};
    grow->duration = kConfirmGrowSeconds;
    // Kept disabled so that the growth does not start with the scene; the promotion hook enables
    // it.
    grow->SetEnabled(false);
    // The button is put at the tween's starting scale by hand, so it has no width or height before
    // the first play.
    confirm->transform().localScale = {0, 0, 1};
}

}  // namespace

engine::Ref<PuxmGameResultMain> BuildVersusResult(engine::GameObject& canvas,
                                                  std::function<void(std::function<void(bool)>)> leaveRoom) {
    engine::GameObject* root = Child(canvas, "PuxmGameResult", false);
    auto* screen = root->AddComponent<PuxmGameResultMain>();
    screen->objGameResult = Child(*root, "GameResult");
    // Index 0 is the player's own card and index 1 the enemy's; the order must match what the
    // screen expects of the array.
    screen->resultUserData[0] = BuildResultCard("ResultUserData_Player", *screen->objGameResult);
    screen->resultUserData[1] = BuildResultCard("ResultUserData_Enemy", *screen->objGameResult);
    screen->objMaxWin = Child(*screen->objGameResult, "MaxWin", false);
    screen->textRemainingTime = ChildWith<engine::Text>(*screen->objMaxWin, "TextRemainingTime");
    BuildPromotion(*screen, *root);
    // Hidden on its own, so activating the screen's root does not bring the buttons up with it.
    screen->objBtn = Child(*root, "Buttons", false);
    screen->objMenu = Child(*screen->objBtn, "Menu");
    screen->btnLobby = ButtonOf(*screen->objMenu, "BtnLobby");
    screen->btnRematch = ButtonOf(*screen->objMenu, "BtnRematch");
    screen->btnWorldMap = ButtonOf(*screen->objMenu, "BtnWorldMap");
    screen->objPromotion = Child(*screen->objBtn, "PromotionMenu");
    screen->promotionBtn = ButtonOf(*screen->objPromotion, "PromotionBtn");
    engine::GameObject* subSkillRoot = Child(*screen->objGameResult, "SubSkill");
    auto* subSkill = subSkillRoot->AddComponent<PuxmGameResultSubSkill>();
    subSkill->getKeySubSkill = ChildWith<engine::Image>(*subSkillRoot, "GetKeySubSkill");
    subSkill->mmrSubSkill = ChildWith<engine::Image>(*subSkillRoot, "MmrSubSkill");
    PuxmGameResultSubSkill::Services sub;
    Global* r = Global::GetInstance();
    if (r) sub.play = r->PlayInfo();
    const GlobalResources* resources = r ? &r->Resources() : nullptr;
    // The resources pointer is taken once and the root must outlive this service, but the sprite
    // holder is looked up on each call. If the holder or its component is missing, onSprite is not
    // called by this code, so a caller must not wait for it.
    sub.bubble = [resources](std::int32_t code, std::function<void(const engine::Sprite&)> onSprite) {
        engine::GameObject* holder = resources ? resources->sprite.Get() : nullptr;
        SpriteResource* sprites = holder ? holder->GetComponent<SpriteResource>() : nullptr;
        if (sprites) sprites->GetSubCharacterBubbleSpeech(code, [onSprite = std::move(onSprite)](engine::Sprite s) { onSprite(s); });
    };
    subSkill->SetServices(std::move(sub));
    screen->SetServices(ResultScreenServices(std::move(leaveRoom)));
    // The bubbles show with the result's cards; the grow plays with the display.
    engine::Ref<PuxmGameResultSubSkill> subRef(subSkill);
    // Valid only after BuildPromotion, which sets the button and adds the tween found here.
    engine::Ref<engine::TweenScale> growRef(screen->promotionConfirmBtn->gameObject().GetComponent<engine::TweenScale>());
    screen->SetShownHook([subRef] {
        if (PuxmGameResultSubSkill* s = subRef.Get()) {
            // The data is set before the bubbles are shown, so they do not appear with earlier
            // contents.
            s->SetSubSkillData();
            s->ShowResultSubSkill(true);
        }
    });
    screen->SetPromotionHook([growRef] {
        if (engine::TweenScale* grow = growRef.Get()) {
            // The tween was left disabled, so it is enabled first, then rewound to zero size and
            // played; a second display therefore grows from the start again.
            grow->SetEnabled(true);
            grow->ResetToBeginning();
            grow->PlayForward();
        }
    });
    return engine::Ref<PuxmGameResultMain>(screen);
}

}  // namespace tavor
