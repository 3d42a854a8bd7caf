/*
 * Fills the popup from its arguments and the installed services, then routes its buttons. OnShow
 * keeps the result panel reference, has the Main model draw the character, writes the stage text
 * and binds retry anew. Exit and retry act on that kept panel, and do nothing once it is gone. The
 * scout subscription is made in OnAwake and must stay first in the shared list, because OnShow
 * trims what follows it.
 */
#include "popups/stage/results/PopupGameResultFail.h"

#include "app/player/GlobalMyInfo.h"
#include "assets/text/TextService.h"
#include "foundation/values/TextFormat.h"
#include "stage/figures/CharacterFigureModels.h"
#include "stage/result/PuxsPanelResult.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

using namespace result_popups;

void PopupGameResultFail::DeclareRequired(RequiredHooks& hooks) const {
    if (const ResultPopupServices* s = ResultPopupLinks::Get()) {
        s->DeclareRequired(hooks);
    } else {
        hooks.NeedIf("services", false);
    }
}

void PopupGameResultFail::OnAwake() {
    // The retry button is bound when shown; the scout button here, once.
    if (engine::Button* button = scoutButton.Get()) {
        _buttons.push_back(button->onClick.Subscribe([this] { OnScoutButtonClicked(); }));
    }
}

void PopupGameResultFail::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without arguments nothing changes: texts, picture, panel reference and button bindings stay
    // as they were.
    if (!args) return;
    _panelResult = args->PanelResult;
    const ResultPopupServices* s = ResultPopupLinks::Get();
    if (s && s->models) {
        // Stays NONE when there is no player store or the player does not own the character.
        proto::CharacterCostumeType costume = proto::COSTUME_TYPE_NONE;
        if (s->myInfo) {
            if (const auto* owned = s->myInfo->GetCharacterInfo(args->CharacterCode)) {
                costume = owned->data.charactercostumetype();
            }
        }
        using Models = CharacterFigureModels;
        s->models->SetInfoToMainModelController(Models::Location::PuxsStageFail);
        s->models->ShowCharacter(Models::ControllerType::Main, args->CharacterCode, costume,
                                 Models::CharacterState::GROGGY, true);
        if (engine::RawImage* image = characterImage.Get()) {
            image->texture = s->models->GetModelRenderTexture(Models::ControllerType::Main);
        }
    }
    if (engine::Text* text = stageText.Get()) {
        auto texts = TextService();
        // A missing MapInfo counts as not hidden, so the normal text is then formatted with an
        // empty stage name.
        const bool hidden = args->MapInfo && args->MapInfo->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE;
        if (hidden) {
            text->text = texts ? texts->GetRichText("Scene_Game_Single", "Single_HiddenStage", text->fontSize)
                               : std::string("Single_HiddenStage");
        } else {
            const std::string format =
                texts ? texts->GetRichText("Scene_Game_Single", "Single_Stage_Fail", text->fontSize)
                      : std::string("Single_Stage_Fail");
            text->text =
                FormatText(format, args->MapInfo ? SingleGameInfo::GetStageName(*args->MapInfo) : std::string());
        }
    }
    // Index 0 holds the scout subscription when that button exists, the rest is retry from an
    // earlier show: [scout, retry] shrinks to [scout] before retry is added again. Otherwise one
    // click would run the retry handler once per show.
    _buttons.erase(_buttons.begin() + (scoutButton ? 1 : 0), _buttons.end());
    if (engine::Button* button = retryButton.Get()) {
        _buttons.push_back(button->onClick.Subscribe([this] { OnRetryButtonClicked(); }));
    }
}

void PopupGameResultFail::OnExitButtonClicked() {
    if (PuxsPanelResult* panel = _panelResult.Get()) panel->OnClick_Lobby();
}

void PopupGameResultFail::OnRetryButtonClicked() {
    if (PuxsPanelResult* panel = _panelResult.Get()) panel->OnClick_Retry();
}

void PopupGameResultFail::OnScoutButtonClicked() {
    PlaySound(KeyText(SOUND_COMMON::Click_1));
    if (PopupManager* stack = PopupManager::Inst()) stack->Open(kScoutPopup, {}, {}, true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
