/*
 * Shows one character in a popup that is filled again on each opening and wired to its buttons
 * only once. OnShow turns the parameter into Args, copies them into members, and SetInfoType then
 * draws the stage or versus block from the stored row and mode. Data, texts, pictures and the
 * costume request come through the installed CharInfoServices, while the 3D model belongs to the
 * PuxCharacterManager singleton and is reached through its Popup controller. The timed animation,
 * the tap sequences and the costume jump all drive that one model, so the timed task is stopped
 * before a tap or jump takes over and started again when it ends.
 */
#include "characters/info/PopupCharInfo.h"

#include <algorithm>
#include <utility>

#include "assets/resources/CharacterAssetNames.h"
#include "engine/animation/Animation.h"
#include "skills/characters/GameModeUIBase.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

namespace {

using ModelType = PuxCharacterManager::ControllerType;
using State = PopupCharInfo::CharacterState;

// A function-local static is built on first use, so installing services does not depend on the
// order in which globals are initialised.
ServicesSlot<CharInfoServices>& CharInfoServicesInstance() {
    static ServicesSlot<CharInfoServices> slot;
    return slot;
}

std::vector<PopupCharInfo::ArgsReader>& InstalledCharInfoReaders() {
    static std::vector<PopupCharInfo::ArgsReader> readers;
    return readers;
}

void SetActive(engine::GameObject* object, bool active) { MonoBehaviourUI::SetObjectActive(object, active); }
// Buttons, images and texts may be left unwired: a null component is skipped here, so callers can
// pass optional views without a check.
void SetActive(engine::Component* component, bool active) {
    if (component) MonoBehaviourUI::SetObjectActive(&component->gameObject(), active);
}

// The doctors whose skills run the versus sequence.
bool UsesMultiSkill(std::int32_t code) { return code == 19 || code == 31 || code == 32 || code == 35; }

// Null when there is no manager or it has no popup model, so callers must test the result before
// setting a state.
Pux3DModelController* PopupModel() {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    return manager ? manager->GetModelController(ModelType::Popup) : nullptr;
}

}  // namespace

void CharInfoServices::DeclareRequired(RequiredHooks& hooks) const {
    // Lists the function hooks only, because a std::function can be empty. The sounds, texts and
    // tutorials members are references and are bound when the struct is made. A new hook belongs
    // in this list too.
    hooks.Need("myInfo", myInfo)
        .Need("mutableMyInfo", mutableMyInfo)
        .Need("master", master)
        .Need("skillText", skillText)
        .Need("characterNormal", characterNormal)
        .Need("characterThumbnail", characterThumbnail)
        .Need("characterColor", characterColor)
        .Need("isSpanishMx", isSpanishMx)
        .Need("changeCostume", changeCostume);
}

void CharInfoServices::Set(CharInfoServices services) { CharInfoServicesInstance().Install(std::move(services)); }
void CharInfoServices::Clear() { CharInfoServicesInstance().Clear(); }
const CharInfoServices* CharInfoServices::Get() { return CharInfoServicesInstance().Get(); }

// The pointers copied here still lead to the original's views until OnCopied remaps them. A new
// view field must be added in both places: left out here it stays null in the copy, left out there
// the copy changes the original's view. The row, callbacks and animation handle are not copied and
// start at their defaults.
PopupCharInfo::PopupCharInfo(const PopupCharInfo& other) : PopupBase(other) {
    // Views are wired by the copy's OnCopied from the original's.
    characterBgImage = other.characterBgImage;
    characterAreaButton = other.characterAreaButton;
    mainCharacterParent = other.mainCharacterParent;
    character3DRawImage = other.character3DRawImage;
    subCharacterParent = other.subCharacterParent;
    subCharacterImage = other.subCharacterImage;
    selectButtonParent = other.selectButtonParent;
    selectButton = other.selectButton;
    selectedButton = other.selectedButton;
    equipBtnImg = other.equipBtnImg;
    equipBtnText = other.equipBtnText;
    unequipBtn = other.unequipBtn;
    stageSkillToggle = other.stageSkillToggle;
    multiSkillToggle = other.multiSkillToggle;
    toggleBG = other.toggleBG;
    toggleName = other.toggleName;
    skillText = other.skillText;
    skillTipInfo = other.skillTipInfo;
    infoBtn = other.infoBtn;
    multiInfoPopup = other.multiInfoPopup;
    stageObj = other.stageObj;
    uiCharacterName = other.uiCharacterName;
    characterTypeText = other.characterTypeText;
    rankObj = other.rankObj;
    rankText = other.rankText;
    rankBarObj = other.rankBarObj;
    rankBarImg = other.rankBarImg;
    rankBarText = other.rankBarText;
    badgeObj = other.badgeObj;
    multiObj = other.multiObj;
    characterImageOfMulti = other.characterImageOfMulti;
    uiCharacterNameOfMulti = other.uiCharacterNameOfMulti;
    fontSizeCharacterNameOfMulti = other.fontSizeCharacterNameOfMulti;
    characterTypeTextOfMulti = other.characterTypeTextOfMulti;
    attackLevelIconOfMulti = other.attackLevelIconOfMulti;
    attackLevelSpritesOfMulti = other.attackLevelSpritesOfMulti;
    attackLevelBarImagesOfMulti = other.attackLevelBarImagesOfMulti;
    attackLevelColorsOfMulti = other.attackLevelColorsOfMulti;
    defenceValueOfMultiTexts = other.defenceValueOfMultiTexts;
    speedBarOfMulti = other.speedBarOfMulti;
    objRankOfMulti = other.objRankOfMulti;
    rankTextOfMulti = other.rankTextOfMulti;
    rankBarImgOfMulti = other.rankBarImgOfMulti;
    rankBarTextOfMulti = other.rankBarTextOfMulti;
    badgeObjOfMulti = other.badgeObjOfMulti;
    costumeBtn = other.costumeBtn;
    costumeBtnImg = other.costumeBtnImg;
    costumeSprites = other.costumeSprites;
    costumeBtnText = other.costumeBtnText;
    efCostumeChangeObj = other.efCostumeChangeObj;
    efMultiCostumeChangeParticle = other.efMultiCostumeChangeParticle;
}

void PopupCharInfo::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // The views are grouped by type because a braced list in a range-for must deduce one element
    // type. Sprites, colours and the font size are plain values, so they need no remapping.
    for (auto** p : {&characterBgImage, &equipBtnImg, &subCharacterImage, &rankBarImg, &characterImageOfMulti,
                     &attackLevelIconOfMulti, &speedBarOfMulti, &rankBarImgOfMulti, &costumeBtnImg}) {
        *p = Remap(map, *p);
    }
    for (auto** p : {&characterAreaButton, &selectButton, &selectedButton, &unequipBtn, &infoBtn, &costumeBtn}) {
        *p = Remap(map, *p);
    }
    for (auto** p : {&mainCharacterParent, &subCharacterParent, &selectButtonParent, &skillTipInfo, &multiInfoPopup,
                     &stageObj, &rankObj, &rankBarObj, &badgeObj, &multiObj, &objRankOfMulti, &badgeObjOfMulti,
                     &efCostumeChangeObj, &efMultiCostumeChangeParticle}) {
        *p = Remap(map, *p);
    }
    for (auto** p : {&equipBtnText, &skillText, &uiCharacterName, &characterTypeText, &rankText, &rankBarText,
                     &uiCharacterNameOfMulti, &characterTypeTextOfMulti, &rankTextOfMulti, &rankBarTextOfMulti,
                     &costumeBtnText}) {
        *p = Remap(map, *p);
    }
    character3DRawImage = Remap(map, character3DRawImage);
    stageSkillToggle = Remap(map, stageSkillToggle);
    multiSkillToggle = Remap(map, multiSkillToggle);
    for (auto& p : toggleBG) p = Remap(map, p);
    for (auto& p : toggleName) p = Remap(map, p);
    for (auto& p : attackLevelBarImagesOfMulti) p = Remap(map, p);
    for (auto& p : defenceValueOfMultiTexts) p = Remap(map, p);
    // The copy must subscribe its own handlers, which capture its own `this`, and collect its own
    // child components on its first opening.
    _wasButtonSetting = false;
    _collected = false;
    _gameModeUIBases.clear();
}

void PopupCharInfo::PlaySound(const char* key) const {
    if (const CharInfoServices* services = CharInfoServices::Get()) services->sounds.Effect(key);
}

std::string PopupCharInfo::InfoText(MS_FILE_TYPE file, std::string_view label) const {
    // Without services the label key itself becomes the text, so the popup can still be drawn.
    const CharInfoServices* services = CharInfoServices::Get();
    return services ? services->texts.Text(file, label) : std::string(label);
}

// ---- Opening ----

void PopupCharInfo::SetArgsReaders(std::vector<ArgsReader> readers) { InstalledCharInfoReaders() = std::move(readers); }

void PopupCharInfo::OnShow(const PopupParam& param) {
    // Holds a reader's result for the whole call, since `args` may point into it.
    std::optional<Args> read;
    const Args* args = std::any_cast<Args>(&param);
    for (const ArgsReader& reader : InstalledCharInfoReaders()) {
        // A parameter that already is an Args skips the readers, and the first reader that returns
        // a value ends the search, so the order of the installed list matters.
        if (args != nullptr) break;
        if (reader && (read = reader(param))) args = &*read;
    }
    // An unknown parameter leaves before any member or view is touched.
    if (args == nullptr) return;
    const CharInfoServices* services = CharInfoServices::Get();
    // Keeps the toggle handlers from playing their tap sound while the popup is being filled.
    _initializing = true;
    // This choice lasts only for a match character. In the other case the ownership and lesson
    // check further down sets the same button again.
    if (args->UseButtonEnable && okButton) SetActive(okButton.Get(), *args->UseButtonEnable);
    if (character3DRawImage) character3DRawImage->SetEnabled(false);
    SetActive(multiInfoPopup, false);
    // The row must be stored before SetInfoType and SetCostumeButton, which read the character,
    // rank and costume from it.
    _row = args->Data;
    _useSelect = args->UseSelect;
    _unequipEvent = args->UnequipEvent;
    _matchCharacter = args->MatchCharacter;
    _callByCharacterList = args->CallByCharacterList;
    const bool single = args->GameMode == proto::GAME_MODE_SINGLE;
    // The toggles change without notifying because SetInfoType is called directly below. Notifying
    // would make the handlers draw the same mode a second time.
    if (stageSkillToggle) stageSkillToggle->SetIsOnWithoutNotify(single);
    if (multiSkillToggle) multiSkillToggle->SetIsOnWithoutNotify(!single);
    // Any mode other than single is shown as versus, so _gameMode holds one of two values after an
    // opening.
    SetInfoType(single ? proto::GAME_MODE_SINGLE : proto::GAME_MODE_MULTI);
    SetCostumeButton(true);

    const GlobalMyInfo* my = services && services->myInfo ? services->myInfo() : nullptr;
    const bool owned = my != nullptr && my->HasCharacter(_row.characterCode);
    // The use button needs both an owned character and the finished lesson. With no services or
    // player data `owned` is false and the button is hidden.
    if (!_matchCharacter && okButton) {
        const bool lessonDone = services && services->tutorials.IsClearedByManager(kAutoCharacterList2);
        SetActive(okButton.Get(), owned && lessonDone);
    }
    // Only an equipped character outside the main position can be taken out.
    SetActive(unequipBtn, _row.equipped && !_row.isMain);
    SetActive(selectButtonParent, true);
    if (equipBtnImg) equipBtnImg->color = _row.equipped ? COLOR_EQUIPPED_BUTTON_IMAGE : COLOR_UNEQUIP_BUTTON_IMAGE;
    if (equipBtnText) {
        equipBtnText->color = _row.equipped ? COLOR_EQUIPPED_BUTTON_TEXT : COLOR_UNEQUIP_BUTTON_TEXT;
        equipBtnText->text = InfoText(MS_FILE_TYPE::Popup_CharacterInfo, _row.equipped ? TEXT_KEY_CHANGE : TEXT_KEY_USE);
    }
    if (args->HideSelectButton) {
        SetActive(selectButton, false);
        SetActive(selectedButton, false);
    } else {
        SetActive(selectedButton, _row.equipped);
        SetActive(selectButton, !_row.equipped);
    }
    // The child components are looked up once per popup instance and reused on later openings,
    // while their mode is set again each time because the character may have changed.
    if (!_collected) {
        _collected = true;
        _gameModeUIBases = gameObject().GetComponentsInChildren<GameModeUIBase>(true);
    }
    for (GameModeUIBase* base : _gameModeUIBases) {
        if (base) base->SetGameMode(IsDoctor() ? proto::GAME_MODE_MULTI : proto::GAME_MODE_SINGLE);
    }
    if (characterBgImage) {
        // Doctors get a colour of their own from the hook. Assistants, and doctors when the hook
        // is absent, get the fixed background colour.
        const bool colored = IsDoctor() && services && services->characterColor;
        characterBgImage->color = colored ? services->characterColor(_row.characterCode) : COLOR_SUB_CHARACTER_BG;
    }
    WireButtons();
    _initializing = false;
}

void PopupCharInfo::WireButtons() {
    // The popup object is reused, so without this guard every opening would add another set of
    // handlers and one tap would act several times.
    if (_wasButtonSetting) return;
    _wasButtonSetting = true;
    // Skips unwired buttons and ties each subscription to the popup's lifetime, which is what
    // makes capturing `this` acceptable.
    const auto on = [this](engine::Button* button, std::function<void()> act) {
        if (button) button->onClick.Subscribe(std::move(act)).AddTo(lifetime());
    };
    on(selectedButton, [this] { Close(POPUP_RESULT_ID::EXIT); });
    on(unequipBtn, [this] {
        if (_unequipEvent) _unequipEvent();
        Close(POPUP_RESULT_ID::EXIT);
    });
    on(infoBtn, [this] { SetActive(multiInfoPopup, true); });
    on(costumeBtn, [this] { OnClickCostume(); });
    on(characterAreaButton, [this] { OnTapCharacter(); });
    if (stageSkillToggle) {
        stageSkillToggle->onValueChanged.Subscribe([this](const bool& isOn) {
            // Switching modes changes both toggles, one on and one off. Acting only on the one
            // turned on redraws the popup once per switch.
            if (!isOn) return;
            SetInfoType(proto::GAME_MODE_SINGLE);
            if (!_initializing) PlaySound("SOUND_COMMON.Click_Stage_Multi_Tap");
        }).AddTo(lifetime());
    }
    if (multiSkillToggle) {
        multiSkillToggle->onValueChanged.Subscribe([this](const bool& isOn) {
            if (!isOn) return;
            // NONE hides both costume effects, so one started in stage mode is not still showing
            // when the player comes back from versus.
            SetCostumeEffect(proto::GAME_MODE_NONE, false);
            SetInfoType(proto::GAME_MODE_MULTI);
            if (!_initializing) PlaySound("SOUND_COMMON.Click_Stage_Multi_Tap");
        }).AddTo(lifetime());
    }
}

// ---- Modes ----

void PopupCharInfo::SetInfoType(proto::GameMode mode) {
    // The mode has to be set first because both draw methods read it to decide whether their block
    // is visible. A doctor shows exactly one block; an assistant keeps the stage block in either
    // mode and only the skill text and toggle colours change.
    _gameMode = mode;
    SetUIDataOfStage();
    SetUIDataOfMulti();
    const CharInfoServices* services = CharInfoServices::Get();
    if (skillText && services && services->skillText) {
        // The rank is passed for a match character only; otherwise the hook receives no rank.
        skillText->text = services->skillText(mode, _row.characterCode,
                                              _matchCharacter ? std::optional<std::int32_t>(_row.rank) : std::nullopt);
    }
    const bool single = mode == proto::GAME_MODE_SINGLE;
    if (toggleBG[0]) toggleBG[0]->color = single ? COLOR_ACTIVE_TOGGLE_COLOR : COLOR_INACTIVE_TOGGLE_COLOR;
    if (toggleBG[1]) toggleBG[1]->color = single ? COLOR_INACTIVE_TOGGLE_COLOR : COLOR_ACTIVE_TOGGLE_COLOR;
    if (toggleName[0]) toggleName[0]->color = single ? COLOR_INACTIVE_TOGGLE_COLOR : engine::Color::white();
    if (toggleName[1]) toggleName[1]->color = single ? engine::Color::white() : COLOR_INACTIVE_TOGGLE_COLOR;
    SetActive(skillTipInfo, single && IsDoctor());
}

// Shared by the stage and versus blocks, which pass their own views. Each view may be null.
void PopupCharInfo::SetRank(engine::Text* rank, engine::Image* bar, engine::Text* barText) {
    const CharInfoServices* services = CharInfoServices::Get();
    const GlobalMyInfo* my = services && services->myInfo ? services->myInfo() : nullptr;
    const bool owned = my != nullptr && my->HasCharacter(_row.characterCode);
    // A rank below 1 means there is no rank to look up. The text is set to "1" and shown only for
    // a character the player does not own, and the gauge is left as it was.
    if (_row.rank < 1) {
        if (rank) {
            SetActive(rank, !owned);
            rank->text = "1";
        }
        return;
    }
    if (rank) {
        SetActive(rank, true);
        rank->text = std::to_string(_row.rank);
    }
    const GlobalMaster* master = services && services->master ? services->master() : nullptr;
    const auto* row = master ? master->GetRankUpData(_row.characterCode, _row.rank) : nullptr;
    // With no master data or no entry for this rank, the gauge is emptied so that values from the
    // previous character do not remain.
    if (row == nullptr) {
        if (barText) barText->text.clear();
        if (bar) bar->SetFillAmount(0.0f);
        return;
    }
    // With a gauge of 3 and a required 10 the text is "3/10" and the bar fills to 0.3. A required
    // amount of zero gives an empty bar instead of a division by zero.
    if (barText) barText->text = std::to_string(_row.rankUpGauge) + "/" + std::to_string(row->gauge());
    if (bar) {
        bar->SetFillAmount(row->gauge() > 0 ? static_cast<float>(_row.rankUpGauge) / static_cast<float>(row->gauge())
                                            : 0.0f);
    }
    // Rank 5 is treated as the top: the label and full bar replace the fraction written just
    // above.
    if (_row.rank == 5) {
        if (barText) barText->text = InfoText(MS_FILE_TYPE::Scene_Scout, TEXT_KEY_SCOUT_RANK_MAX);
        if (bar) bar->SetFillAmount(1.0f);
    }
}

void PopupCharInfo::SetUIDataOfStage() {
    // Assistants pass this test in both modes, because the versus block is for doctors only.
    if (IsDoctor() && _gameMode != proto::GAME_MODE_SINGLE) {
        SetActive(stageObj, false);
        return;
    }
    const CharInfoServices* services = CharInfoServices::Get();
    const GlobalMyInfo* my = services && services->myInfo ? services->myInfo() : nullptr;
    const bool owned = my != nullptr && my->HasCharacter(_row.characterCode);
    SetActive(stageObj, true);
    // The gauge shows the player's own progress, so it is hidden for a match character or one that
    // is not owned.
    SetActive(rankBarObj, !_matchCharacter && owned);
    // The running task must stop before the model is swapped, or it would go on setting states
    // timed for the previous display.
    StopAutoAnimation();
    // The tap cycle starts again at the skill that fits this character, since the previous one may
    // have used the other kind.
    _skillType = UsesMultiSkill(_row.characterCode) ? State::SKILL_MULTI_1 : State::SKILL_A_INTRO;
    if (IsDoctor()) {
        SetActive(subCharacterParent, false);
        SetActive(mainCharacterParent, true);
        if (characterAreaButton) characterAreaButton->interactable = true;
        // The character is shown first, then its render texture is fetched, and only then is the
        // raw image enabled. OnShow disabled that image, so it stays hidden if there is no
        // manager.
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) {
            manager->ShowCharacter(ModelType::Popup, _row.characterCode, _row.characterCostumeType, State::NONE,
                                   false, nullptr);
            if (character3DRawImage) {
                character3DRawImage->texture = manager->GetModelRenderTexture(ModelType::Popup);
                character3DRawImage->SetEnabled(true);
            }
        }
        StartAutoAnimation();
        if (characterTypeText) characterTypeText->text = InfoText(MS_FILE_TYPE::Popup_CharacterInfo, TEXT_KEY_CHARACTERTYPE_DOCTOR);
    } else {
        SetActive(mainCharacterParent, false);
        SetActive(subCharacterParent, true);
        if (characterAreaButton) characterAreaButton->interactable = false;
        if (services && services->characterNormal && subCharacterImage) {
            // The picture may arrive after the image is gone, so the callback holds a Ref and
            // tests it instead of keeping a bare pointer.
            services->characterNormal(_row.characterCode, [image = engine::Ref<engine::Image>(subCharacterImage)](
                                                             engine::Sprite sprite) {
                if (image) image->sprite = std::move(sprite);
            });
        }
        if (characterTypeText) characterTypeText->text = InfoText(MS_FILE_TYPE::Popup_CharacterInfo, TEXT_KEY_CHARACTERTYPE_SUPPORT);
    }
    if (uiCharacterName) uiCharacterName->text = InfoText(MS_FILE_TYPE::Popup_CharacterSingle, CharacterMemberName(_row.characterCode));
    // Must run after stageObj is activated above, because activeInHierarchy also depends on the
    // parents.
    if (rankObj && rankObj->activeInHierarchy()) SetRank(rankText, rankBarImg, rankBarText);
}

void PopupCharInfo::SetUIDataOfMulti() {
    // The reverse of the stage test: only a doctor in versus mode gets past it.
    if (!IsDoctor() || _gameMode != proto::GAME_MODE_MULTI) {
        SetActive(multiObj, false);
        return;
    }
    const CharInfoServices* services = CharInfoServices::Get();
    const GlobalMyInfo* my = services && services->myInfo ? services->myInfo() : nullptr;
    SetActive(multiObj, true);
    SetActive(objRankOfMulti, my != nullptr && my->HasCharacter(_row.characterCode));
    if (services && services->characterThumbnail && characterImageOfMulti) {
        services->characterThumbnail(_row.characterCode, [image = engine::Ref<engine::Image>(characterImageOfMulti)](
                                                            engine::Sprite sprite) {
            if (image) image->sprite = std::move(sprite);
        });
    }
    if (uiCharacterNameOfMulti) {
        uiCharacterNameOfMulti->text = InfoText(MS_FILE_TYPE::Popup_CharacterVsmode, CharacterMemberName(_row.characterCode));
        const bool spanishMx = services && services->isSpanishMx && services->isSpanishMx();
        // The size is worked out from the stored base each time, so repeated openings do not
        // shrink it further. A base of 40 becomes 34 for this language.
        uiCharacterNameOfMulti->fontSize =
            spanishMx ? static_cast<int>(static_cast<float>(fontSizeCharacterNameOfMulti) * 0.85f) : fontSizeCharacterNameOfMulti;
    }
    if (characterTypeTextOfMulti) {
        characterTypeTextOfMulti->text = InfoText(MS_FILE_TYPE::Popup_CharacterInfo, TEXT_KEY_CHARACTERTYPE_DOCTOR);
    }
    const GlobalMaster* master = services && services->master ? services->master() : nullptr;
    if (const auto* stat = master ? master->GetMultiStatData(_row.characterCode) : nullptr) {
        // The table value counts from 1 and the lists from 0. A value of 3 gives level 2: the icon
        // uses sprite 2, bars 0 to 2 take colour 2, and later bars take the empty colour.
        const int level = stat->multiattackline() - 1;
        if (attackLevelIconOfMulti && !attackLevelSpritesOfMulti.empty()) {
            // A level outside the sprite list falls back to the last sprite, so the index never
            // leaves the vector.
            const bool inRange = level >= 0 && static_cast<std::size_t>(level) < attackLevelSpritesOfMulti.size();
            attackLevelIconOfMulti->sprite =
                inRange ? attackLevelSpritesOfMulti[static_cast<std::size_t>(level)] : attackLevelSpritesOfMulti.back();
        }
        for (std::size_t i = 0; i < attackLevelBarImagesOfMulti.size(); ++i) {
            engine::Image* bar = attackLevelBarImagesOfMulti[i];
            if (bar == nullptr) continue;
            // If the level has no colour, every bar is drawn empty; this test also protects the
            // index in the next statement.
            const bool empty = static_cast<int>(i) > level || level < 0 ||
                               static_cast<std::size_t>(level) >= attackLevelColorsOfMulti.size();
            bar->color = empty ? COLOR_ATTACK_EMPTY_SLOT : attackLevelColorsOfMulti[static_cast<std::size_t>(level)];
        }
        const std::array<std::int32_t, 4> defence{stat->multidefenceline_1(), stat->multidefenceline_2(),
                                                  stat->multidefenceline_3(), stat->multidefenceline_4()};
        for (std::size_t i = 0; i < defence.size(); ++i) {
            if (defenceValueOfMultiTexts[i]) defenceValueOfMultiTexts[i]->text = std::to_string(defence[i]) + "%";
        }
        if (speedBarOfMulti) {
            // A smaller value means a fuller bar: 30 gives (100 - 30) / 100 = 0.7. The clamp keeps
            // values above 100 at an empty bar.
            speedBarOfMulti->SetFillAmount(std::clamp((100.0f - static_cast<float>(stat->multiattackpoint())) / 100.0f,
                                                      0.0f, 1.0f));
        }
    }
    if (objRankOfMulti && objRankOfMulti->activeInHierarchy()) {
        // Without a rank the text is hidden here and SetRank is not called, as it would show "1"
        // for a character that is not owned.
        if (_row.rank < 1) {
            SetActive(rankTextOfMulti, false);
        } else {
            SetRank(rankTextOfMulti, rankBarImgOfMulti, rankBarTextOfMulti);
        }
    }
}

// ---- Costume ----

void PopupCharInfo::ShowBadges(bool show, bool animate) {
    // Both badges are set together although one block is hidden, so a mode switch needs no badge
    // update. Only the versus badge has an animation played.
    SetActive(badgeObj, show);
    SetActive(badgeObjOfMulti, show);
    if (show && animate && badgeObjOfMulti) {
        if (auto* anim = badgeObjOfMulti->GetComponent<engine::Animation>()) anim->Play();
    }
}

void PopupCharInfo::SetCostumeButton(bool applyBadge) {
    const CharInfoServices* services = CharInfoServices::Get();
    const GlobalMyInfo* my = services && services->myInfo ? services->myInfo() : nullptr;
    const auto* info = my ? my->GetCharacterInfo(_row.characterCode) : nullptr;
    if (my != nullptr && info != nullptr && my->HasCharacter(_row.characterCode)) {
        const auto& owned = info->costumList;
        // Owning the character is not enough: the button appears only if the rare costume is in
        // its list.
        SetActive(costumeBtn, std::find(owned.begin(), owned.end(), proto::COSTUME_TYPE_RARE) != owned.end());
        // The button's look follows the player data, not the row passed to the popup. The offered
        // action is the opposite of the current state, so a worn costume gives sprite 0 and the
        // unequip text.
        const bool wearing = info->data.charactercostumetype() != proto::COSTUME_TYPE_NONE;
        if (costumeBtnImg) costumeBtnImg->sprite = costumeSprites[wearing ? 0 : 1];
        if (costumeBtnText) {
            costumeBtnText->text =
                InfoText(MS_FILE_TYPE::Popup_CharacterInfo, wearing ? TEXT_KEY_UNEQUIP_COSTUME : TEXT_KEY_EQUIP_COSTUME);
        }
        if (applyBadge) ShowBadges(wearing, false);
        return;
    }
    SetActive(costumeBtn, false);
    ShowBadges(false, false);
}

void PopupCharInfo::OnClickCostume() {
    PlaySound("SOUND_COMMON.Click_2");
    const CharInfoServices* services = CharInfoServices::Get();
    GlobalMyInfo* my = services && services->mutableMyInfo ? services->mutableMyInfo() : nullptr;
    const auto* info = my ? my->GetCharacterInfo(_row.characterCode) : nullptr;
    const proto::CharacterCostumeType current =
        info ? info->data.charactercostumetype() : _row.characterCostumeType;
    // Any costume being worn leads to none, and none leads to the rare one.
    const proto::CharacterCostumeType next =
        current == proto::COSTUME_TYPE_NONE ? proto::COSTUME_TYPE_RARE : proto::COSTUME_TYPE_NONE;
    // The row and the model change before the request goes out, so the player sees the new costume
    // at once. The effects and badges wait for OnCostumeChanged.
    _row.characterCostumeType = next;
    if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance(); manager && IsDoctor()) {
        manager->ShowCharacter(ModelType::Popup, _row.characterCode, next, State::NONE, false, nullptr);
    }
    if (!services || !services->changeCostume) return;
    services->changeCostume(_gameMode, _row.characterCode, next,
                            [self = engine::Ref<PopupCharInfo>(this), next] {
                                if (PopupCharInfo* popup = self.Get()) popup->OnCostumeChanged(next);
                            });
}

void PopupCharInfo::OnCostumeChanged(proto::CharacterCostumeType costume) {
    const bool show = costume == proto::COSTUME_TYPE_RARE;
    if (_gameMode == proto::GAME_MODE_MULTI) {
        SetCostumeEffect(proto::GAME_MODE_MULTI, show);
        ShowBadges(show, show && efMultiCostumeChangeParticle != nullptr);
        // Passing false keeps the badges as ShowBadges just set them, with their animation, and
        // refreshes only the button.
        SetCostumeButton(false);
        return;
    }
    // Only putting the costume on plays the jump; taking it off leaves the timed animation
    // running. The callback hides the effect when the jump ends and starts the timed animation
    // again.
    if (show) {
        StopAutoAnimation();
        if (Pux3DModelController* model = PopupModel()) {
            model->SetState(State::JUMP, 0, [self = engine::Ref<PopupCharInfo>(this)] {
                if (PopupCharInfo* popup = self.Get()) {
                    popup->SetCostumeEffect(proto::GAME_MODE_SINGLE, false);
                    popup->StartAutoAnimation();
                }
            });
        }
    }
    ShowBadges(show, false);
    SetCostumeEffect(proto::GAME_MODE_SINGLE, show);
    SetCostumeButton(true);
}

void PopupCharInfo::SetCostumeEffect(proto::GameMode mode, bool show) {
    // Each test excludes the other mode, so SINGLE touches the stage effect, MULTI touches the
    // versus one, and NONE touches both.
    if (mode != proto::GAME_MODE_MULTI) SetActive(efCostumeChangeObj, show);
    if (mode != proto::GAME_MODE_SINGLE) SetActive(efMultiCostumeChangeParticle, show);
}

// ---- The model ----

void PopupCharInfo::StopAutoAnimation() {
    if (_autoAnimation.valid()) StopTask(_autoAnimation);
    // Clearing the handle makes a second call harmless, which matters because StartAutoAnimation
    // also stops first.
    _autoAnimation = {};
}

void PopupCharInfo::StartAutoAnimation() {
    StopAutoAnimation();
    // A hidden popup starts no task; the next display of the stage block starts one.
    if (!gameObject().activeInHierarchy()) return;
    _autoAnimation = StartTask(AutoAnimation());
}

engine::Task PopupCharInfo::AutoAnimation() {
    Pux3DModelController* model = PopupModel();
    if (model == nullptr) co_return;
    // The model can disappear during any wait, so the task goes on through a Ref and tests it
    // after each one.
    const engine::Ref<Pux3DModelController> ref(model);
    model->SetState(State::IDLE);
    co_await engine::WaitForSeconds(5.0);
    if (!ref) co_return;
    const bool multi = UsesMultiSkill(_row.characterCode);
    const State first = multi ? State::SKILL_AM_INTRO : State::SKILL_A_INTRO;
    // Relies on the enum listing the three parts of a skill one after another. Inserting a state
    // between them would break both this chain and the tap sequence.
    const auto next = [](State s) { return static_cast<State>(static_cast<int>(s) + 1); };
    ref->SetState(first, 0, [ref, second = next(first), third = next(next(first))] {
        if (!ref) return;
        ref->SetState(second, 0, [ref, third] {
            if (ref) ref->SetState(third);
        });
    });
    for (const State then : {State::ATTACK_1, State::JUMP}) {
        // Waits for the model to return to idle before the next pause. A lost model also ends the
        // wait, otherwise the task would never finish.
        auto idle = engine::WaitUntil([ref] { return !ref || ref->PlayingState == State::IDLE; });
        co_await idle;
        if (!ref) co_return;
        co_await engine::WaitForSeconds(3.0);
        if (!ref) co_return;
        ref->SetState(then);
    }
}

// Plays the states in order, each started by the end callback of the one before. For {ATTACK_1,
// ATTACK_2}, index 0 and 1 set states and index 2 equals the size, so the timed animation resumes.
// An empty list or missing model does nothing.
void PopupCharInfo::PlaySequence(std::vector<State> states) {
    Pux3DModelController* model = PopupModel();
    if (model == nullptr || states.empty()) return;
    const engine::Ref<Pux3DModelController> ref(model);
    const engine::Ref<PopupCharInfo> self(this);
    // Each state starts when the one before it ends; then the auto animation again.
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [ref, self, states, step](std::size_t i) {
        if (!ref) return;
        if (i >= states.size()) {
            if (PopupCharInfo* popup = self.Get()) popup->StartAutoAnimation();
            return;
        }
        ref->SetState(states[i], 0, [step, i] { (*step)(i + 1); });
    };
    (*step)(0);
}

void PopupCharInfo::OnTapCharacter() {
    PlaySound("SOUND_BUDDY.CharacterList_Character01");
    // A tap can interrupt the costume jump whose end would have hidden the effect, so the effect
    // is hidden here.
    SetCostumeEffect(proto::GAME_MODE_NONE, false);
    StopAutoAnimation();
    // Successive taps go round a cycle: the three-part skill, the two attacks, the jump, then the
    // skill again. The next step is stored as soon as a sequence starts, so a quick second tap
    // moves on without waiting for the first to end.
    switch (_skillType) {
        case State::SKILL_A_INTRO:
        case State::SKILL_MULTI_1: {
            const int s = static_cast<int>(_skillType);
            PlaySequence({_skillType, static_cast<State>(s + 1), static_cast<State>(s + 2)});
            _skillType = State::ATTACK_1;
            break;
        }
        case State::ATTACK_1:
            PlaySequence({State::ATTACK_1, State::ATTACK_2});
            _skillType = State::JUMP;
            break;
        case State::JUMP:
            PlaySequence({State::JUMP});
            _skillType = UsesMultiSkill(_row.characterCode) ? State::SKILL_MULTI_1 : State::SKILL_A_INTRO;
            break;
        default: break;
    }
}

// ---- Leaving ----

void PopupCharInfo::ClearInfo() {
    // Stops everything that drives the popup's model before handing the display back: the Popup
    // controller is switched off, then the Main one on.
    SetCostumeEffect(proto::GAME_MODE_NONE, false);
    StopAutoAnimation();
    if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) {
        manager->SetActiveModelController(false, ModelType::Popup);
        manager->SetActiveModelController(true, ModelType::Main);
    }
}

void PopupCharInfo::OnOkButtonClicked() {
    ClearInfo();
    // The callback is copied to a local and run after Close, so it can open another popup or
    // refill this one without replacing the function being executed.
    auto use = _useSelect;
    Close(POPUP_RESULT_ID::OK);
    if (use) use();
}

void PopupCharInfo::OnExitButtonClicked() {
    ClearInfo();
    Close(POPUP_RESULT_ID::EXIT);
}

}  // namespace tavor
