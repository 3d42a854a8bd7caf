/*
 * Supplies the character information popup with its object tree, its services and the readers for
 * its openers' argument records. The tree has separate branches for the stage view and the versus
 * view, and for a main and a sub character; the builder fills the popup's pointers to them while
 * the popup is inactive. The services fetch player data, sprites, colors and texts at call time.
 * The readers convert three record types into one argument type, sharing a helper for the fields
 * the records have in common.
 */
#include "client/characters/CharacterPopupTemplates.h"

#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteResource.h"
#include "assets/text/Localization.h"
#include "characters/info/PopupMultiChaInfo.h"
#include "client/ClientRoles.h"
#include "client/ModeLookParts.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "popups/stage/ready/PopupStageReadyDoors.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using root_parts::MyInfo;
using ui_parts::ChildWith;

// The versus panel inside the popup: a canvas of its own and an exit.
void BuildMultiChaInfo(engine::GameObject& panel) {
    // Adds its components to the panel it is given instead of making a new object, so the panel
    // can be shown and hidden as one. With overrideSorting the nested canvas is ordered by itself
    // and not together with the canvas around it.
    auto* info = panel.AddComponent<PopupMultiChaInfo>();
    info->canvas = panel.AddComponent<engine::Canvas>();
    info->canvas->overrideSorting = true;
    info->exitButton = ButtonOf(panel, "ExitButton");
}

// The popup stays inactive until its pointers are filled, so that no component wakes up to an
// empty field. Parents are made before their parts, since most parts are attached to a parent
// stored in the popup a few lines earlier. New parts belong before the final activation.
engine::GameObject* BuildCharInfoPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupCharInfo>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* p = go->AddComponent<PopupCharInfo>();
    p->okButton = ButtonOf(*go, "UseButton");
    p->exitButton = ButtonOf(*go, "ExitButton");
    p->characterBgImage = ChildWith<engine::Image>(*go, "CharacterBG");
    p->characterAreaButton = ButtonOf(*go, "CharacterArea");
    p->mainCharacterParent = Child(*go, "MainCharacter");
    p->character3DRawImage = ChildWith<engine::RawImage>(*p->mainCharacterParent, "Model");
    p->subCharacterParent = Child(*go, "SubCharacter");
    p->subCharacterImage = ChildWith<engine::Image>(*p->subCharacterParent, "Picture");
    p->selectButtonParent = Child(*go, "SelectButtons");
    p->selectButton = ButtonOf(*p->selectButtonParent, "SelectButton");
    p->selectedButton = ButtonOf(*p->selectButtonParent, "SelectedButton");
    // This is the button's own image, not an additional one, so changing it changes the look of
    // the select button itself. The costume button's image further down is obtained in the same
    // way.
    p->equipBtnImg = p->selectButton->gameObject().GetComponent<engine::Image>();
    p->equipBtnText = Label(*p->selectButtonParent, "EquipText", 28);
    p->unequipBtn = ButtonOf(*go, "UnequipButton");
    p->stageSkillToggle = ChildWith<engine::Toggle>(*go, "StageSkillTab");
    p->multiSkillToggle = ChildWith<engine::Toggle>(*go, "MultiSkillTab");
    // Index 0 is the stage tab and index 1 the versus tab, in both toggleBG and toggleName. Code
    // that highlights a tab relies on the two arrays agreeing.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& tab = i == 0 ? p->stageSkillToggle->gameObject() : p->multiSkillToggle->gameObject();
        p->toggleBG[static_cast<std::size_t>(i)] = tab.AddComponent<engine::Image>();
        p->toggleName[static_cast<std::size_t>(i)] = Label(tab, "Name", 26);
    }
    // Mode-styled: the frame and the skill text (a doctor's look is the
    // versus one, an assistant's the stage one).
    mode_looks::ModeImage(*Child(*go, "Frame"), mode_looks::FrameColors(), mode_looks::Pictures("CharInfo_Frame"));
    p->skillText = Label(*go, "SkillText", 24);
    mode_looks::ModeText(*p->skillText);
    p->skillTipInfo = Child(*go, "SkillTip");
    p->infoBtn = ButtonOf(*go, "InfoButton");
    p->multiInfoPopup = Child(*go, "MultiInfo");
    BuildMultiChaInfo(*p->multiInfoPopup);
    p->stageObj = Child(*go, "Stage");
    p->uiCharacterName = Label(*p->stageObj, "Name", 40);
    p->characterTypeText = Label(*p->stageObj, "Type", 24);
    p->rankObj = Child(*p->stageObj, "Rank");
    p->rankText = Label(*p->rankObj, "RankText", 30);
    p->rankBarObj = Child(*p->stageObj, "RankBar");
    p->rankBarImg = ChildWith<engine::Image>(*p->rankBarObj, "Fill");
    p->rankBarText = Label(*p->rankBarObj, "Text", 22);
    p->badgeObj = Child(*p->stageObj, "CostumeBadge");
    p->multiObj = Child(*go, "Multi");
    p->characterImageOfMulti = ChildWith<engine::Image>(*p->multiObj, "Thumbnail");
    p->uiCharacterNameOfMulti = Label(*p->multiObj, "Name", 40);
    p->characterTypeTextOfMulti = Label(*p->multiObj, "Type", 24);
    p->attackLevelIconOfMulti = ChildWith<engine::Image>(*p->multiObj, "AttackLevel");
    // Bar and color at the same index belong together. Only green changes, dropping by 0.1 per
    // step: 0.6, 0.5, 0.4, 0.3 and 0.2, which takes the bars from orange towards red.
    for (int i = 0; i < 5; ++i) {
        p->attackLevelBarImagesOfMulti.push_back(ChildWith<engine::Image>(*p->multiObj, "AttackBar"));
        p->attackLevelColorsOfMulti.push_back(engine::Color(1.0f, 0.6f - 0.1f * static_cast<float>(i), 0.2f));
    }
    // The loop fills the entries that the popup's container already has, so the number of defence
    // labels follows from that field and not from a constant here.
    for (auto& text : p->defenceValueOfMultiTexts) text = Label(*p->multiObj, "Defence", 22);
    p->speedBarOfMulti = ChildWith<engine::Image>(*p->multiObj, "Speed");
    p->objRankOfMulti = Child(*p->multiObj, "Rank");
    p->rankTextOfMulti = Label(*p->objRankOfMulti, "RankText", 30);
    p->rankBarImgOfMulti = ChildWith<engine::Image>(*p->objRankOfMulti, "Fill");
    p->rankBarTextOfMulti = Label(*p->objRankOfMulti, "Text", 22);
    p->badgeObjOfMulti = Child(*p->multiObj, "CostumeBadge");
    p->costumeBtn = ButtonOf(*go, "CostumeButton");
    p->costumeBtnImg = p->costumeBtn->gameObject().GetComponent<engine::Image>();
    p->costumeBtnText = Label(p->costumeBtn->gameObject(), "Text", 24);
    p->efCostumeChangeObj = Child(*go, "CostumeChange");
    p->efMultiCostumeChangeParticle = Child(*go, "CostumeChangeMulti");
    // The two costume effects and the versus panel are switched off while the popup is still
    // inactive. Activating the popup afterwards then does not wake them.
    for (engine::GameObject* hidden : {p->efCostumeChangeObj, p->efMultiCostumeChangeParticle, p->multiInfoPopup}) {
        hidden->SetActive(false);
    }
    go->SetActive(true);
    return go;
}

// Copies what the three record types share. The equipped flag and the rank gauge are not among
// those fields: ReadOwnCharacterArgs adds them, and for a matching record they keep the row's
// defaults. The costume type is cast, so a record may carry it as a plain number.
template <class T>
CharListScrollerData RowOf(const T& a) {
    CharListScrollerData row;
    row.characterCode = a.characterCode;
    row.characterCostumeType = static_cast<proto::CharacterCostumeType>(a.characterCostumeType);
    row.rank = a.rank;
    row.isMain = a.isMain;
    return row;
}

// The records of the stage-ready popup and the versus lobby: the player's
// own character.
template <class T>
std::optional<PopupCharInfo::Args> ReadOwnCharacterArgs(const PopupParam& param) {
    // A parameter of another type gives null here, not an exception, and the empty result lets the
    // caller go on to the next reader.
    const auto* a = std::any_cast<T>(&param);
    if (a == nullptr) return std::nullopt;
    PopupCharInfo::Args args;
    args.Data = RowOf(*a);
    args.Data.equipped = a->equipped;
    args.Data.rankUpGauge = a->rankUpGauge;
    args.GameMode = a->GameMode;
    args.UseSelect = a->UseSelect;
    args.UnequipEvent = a->UnequipEvent;
    args.HideSelectButton = a->HideSelectButton;
    return args;
}

}  // namespace

// The roles are bound when this function runs; the closures do their lookups when the popup calls
// them. Several of them can find nothing, and what the popup then gets differs: a null pointer, a
// default color, or no callback.
CharInfoServices CharInfoRootServices(Global& root) {
    CharInfoServices s{.sounds = Roles().sounds, .texts = Roles().texts, .tutorials = Roles().tutorials};
    // Both services find the same player data. The first gives a read-only view, so code that only
    // displays can't change the player by accident; changes go through mutableMyInfo. Either can
    // return null.
    s.myInfo = []() -> const GlobalMyInfo* { return MyInfo(); };
    s.mutableMyInfo = [] { return MyInfo(); };
    s.master = [&root]() -> const GlobalMaster* { return &root.Master(); };
    // The text passed for sizing is a fresh default one, so the result does not depend on the
    // label that will show it. Without a rank the overload that takes none is used, which is not
    // the same as passing rank 0.
    s.skillText = [](proto::GameMode mode, proto::CharacterCode code, std::optional<std::int32_t> rank) {
        const engine::Text sized;
        return rank ? Localization::Inst().GetSkillText(mode, code, sized, *rank)
                    : Localization::Inst().GetSkillText(mode, code, sized);
    };
    // If there is no sprite resource, done is not called at all. The popup must not wait for it,
    // for instance by keeping its content hidden until the picture arrives. The thumbnail service
    // below behaves in the same way.
    s.characterNormal = [](std::int32_t code, std::function<void(engine::Sprite)> done) {
        if (SpriteResource* sprites = UiResources::Sprites()) sprites->GetCharacterNormal(code, std::move(done));
    };
    s.characterThumbnail = [](std::int32_t code, std::function<void(engine::Sprite)> done) {
        if (SpriteResource* sprites = UiResources::Sprites()) sprites->GetCharacterThumbnail(code, std::move(done));
    };
    // White is the fallback because multiplying a picture by white leaves its colors as they are.
    s.characterColor = [](std::int32_t code) {
        const ColorResource* colors = UiResources::Colors();
        return colors ? colors->GetCharacterColor(code) : engine::Color::white();
    };
    s.isSpanishMx = [] { return Localization::Inst().language() == MS_LANG_TYPE::SpanishMx; };
    // Without player data the request is dropped silently and done is not called. Otherwise done
    // goes along with the request, and this function returns without a result.
    s.changeCostume = [&root](proto::GameMode mode, proto::CharacterCode code, proto::CharacterCostumeType costume,
                              std::function<void()> done) {
        GlobalMyInfo* my = MyInfo(root);
        if (my == nullptr) return;
        my->Requests().ChangeCostume(mode, code, costume, std::move(done));
    };
    return s;
}

std::vector<PopupCharInfo::ArgsReader> CharInfoArgsReaders() {
    std::vector<PopupCharInfo::ArgsReader> readers;
    readers.emplace_back(ReadOwnCharacterArgs<StageReadyCharInfoArgs>);
    readers.emplace_back(ReadOwnCharacterArgs<LobbyCharInfoArgs>);
    // A matching record has no part in the player's own selection, so nothing is copied for
    // UseSelect, UnequipEvent, the equipped flag or the gauge, which keep their defaults. In
    // return it brings MatchCharacter and UseButtonEnable, which the other two readers leave
    // alone.
    readers.emplace_back([](const PopupParam& param) -> std::optional<PopupCharInfo::Args> {
        const auto* a = std::any_cast<MatchingCharInfoArgs>(&param);
        if (a == nullptr) return std::nullopt;
        PopupCharInfo::Args args;
        args.Data = RowOf(*a);
        args.GameMode = a->GameMode;
        args.HideSelectButton = a->HideSelectButton;
        args.MatchCharacter = a->MatchCharacter;
        args.UseButtonEnable = a->UseButtonEnable;
        return args;
    });
    return readers;
}

// The key ends in the same type-derived name that the builder gives the object, so the two can't
// drift apart when the popup type is renamed.
void RegisterCharacterPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupCharInfo>(),
                               [](engine::Transform* parent) { return BuildCharInfoPopup(parent); });
}

}  // namespace tavor
