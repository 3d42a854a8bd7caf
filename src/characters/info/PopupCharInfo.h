#pragma once
// One character shown large: its model (a doctor) or card picture (an
// assistant), name and type, rank and rank-up gauge, skill text for stage
// or versus play, versus statistics and the rare costume. From it the
// player picks the character for a slot (the use button), takes an
// equipped assistant out, and puts the rare costume on or off.
//
// Preloaded and only hidden on close: every opening applies all its
// arguments again; the next tap animation carries over.
//
// Threading: main thread only; the model's animations are tasks.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/MsFileType.h"
#include "characters/list/CharListScrollerData.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "skills/characters/Pux3DModelController.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GameModeUIBase;

struct CharInfoServices {
    Sounds& sounds;
    // The popup's labels.
    Texts& texts;
    // The manager's clear flags: the use button waits for the character-list
    // lesson.
    Tutorials& tutorials;
    std::function<const GlobalMyInfo*()> myInfo{};
    std::function<GlobalMyInfo*()> mutableMyInfo{};
    std::function<const GlobalMaster*()> master{};
    // The skill text for a mode and character (at `rank` when given).
    std::function<std::string(proto::GameMode mode, proto::CharacterCode code, std::optional<std::int32_t> rank)>
        skillText{};
    std::function<void(std::int32_t code, std::function<void(engine::Sprite)>)> characterNormal{};
    std::function<void(std::int32_t code, std::function<void(engine::Sprite)>)> characterThumbnail{};
    std::function<engine::Color(std::int32_t code)> characterColor{};
    std::function<bool()> isSpanishMx{};
    // Sends the costume change (the player data already holds it); `onDone`
    // when the request ends.
    std::function<void(proto::GameMode mode, proto::CharacterCode code, proto::CharacterCostumeType costume,
                       std::function<void()> onDone)>
        changeCostume{};

    void DeclareRequired(RequiredHooks& hooks) const;
    static void Set(CharInfoServices services);
    static void Clear();
    // The installed services, or null.
    static const CharInfoServices* Get();
};

class PopupCharInfo : public PopupBase {
public:
    using CharacterState = Pux3DModelController::CharacterState;

    struct Args {
        CharListScrollerData Data{};
        proto::GameMode GameMode = proto::GAME_MODE_SINGLE;
        std::function<void()> UseSelect{};
        std::function<void()> UnequipEvent{};
        bool HideSelectButton = false;
        bool CallByCharacterList = false;
        bool MatchCharacter = false;
        std::optional<bool> UseButtonEnable{};
    };

    // Openers below this library pass their own argument records; a reader
    // turns one into `Args` (none: not its kind).
    using ArgsReader = std::function<std::optional<Args>(const PopupParam&)>;
    static void SetArgsReaders(std::vector<ArgsReader> readers);

    static constexpr std::int32_t kAutoCharacterList2 = 10071;
    static constexpr const char* TEXT_KEY_CHANGE = "Change";
    static constexpr const char* TEXT_KEY_USE = "Use";
    static constexpr const char* TEXT_KEY_CHARACTERTYPE_DOCTOR = "CharacterType_Doctor";
    static constexpr const char* TEXT_KEY_CHARACTERTYPE_SUPPORT = "CharacterType_Support";
    static constexpr const char* TEXT_KEY_EQUIP_COSTUME = "Equip_Costume";
    static constexpr const char* TEXT_KEY_UNEQUIP_COSTUME = "Unequip_Costume";
    static constexpr const char* TEXT_KEY_SCOUT_RANK_MAX = "Scout_Rank_Max";
    static constexpr engine::Color COLOR_ATTACK_EMPTY_SLOT{197 / 255.0f, 228 / 255.0f, 239 / 255.0f, 1.0f};
    static constexpr engine::Color COLOR_SUB_CHARACTER_BG{144 / 255.0f, 84 / 255.0f, 179 / 255.0f, 1.0f};
    static constexpr engine::Color COLOR_EQUIPPED_BUTTON_IMAGE{1.0f, 213 / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color COLOR_UNEQUIP_BUTTON_IMAGE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color COLOR_EQUIPPED_BUTTON_TEXT{107 / 255.0f, 35 / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color COLOR_UNEQUIP_BUTTON_TEXT{16 / 255.0f, 95 / 255.0f, 170 / 255.0f, 1.0f};
    static constexpr engine::Color COLOR_ACTIVE_TOGGLE_COLOR{223 / 255.0f, 217 / 255.0f, 230 / 255.0f, 1.0f};
    static constexpr engine::Color COLOR_INACTIVE_TOGGLE_COLOR{15 / 255.0f, 77 / 255.0f, 155 / 255.0f, 1.0f};

    PopupCharInfo() = default;
    PopupCharInfo(const PopupCharInfo& other);

    // Common.
    engine::Image* characterBgImage = nullptr;
    engine::Button* characterAreaButton = nullptr;
    engine::GameObject* mainCharacterParent = nullptr;
    engine::RawImage* character3DRawImage = nullptr;
    engine::GameObject* subCharacterParent = nullptr;
    engine::Image* subCharacterImage = nullptr;
    engine::GameObject* selectButtonParent = nullptr;
    engine::Button* selectButton = nullptr;
    engine::Button* selectedButton = nullptr;
    engine::Image* equipBtnImg = nullptr;
    engine::Text* equipBtnText = nullptr;
    engine::Button* unequipBtn = nullptr;
    engine::Toggle* stageSkillToggle = nullptr;
    engine::Toggle* multiSkillToggle = nullptr;
    std::array<engine::Image*, 2> toggleBG{};
    std::array<engine::Text*, 2> toggleName{};
    engine::Text* skillText = nullptr;
    engine::GameObject* skillTipInfo = nullptr;
    engine::Button* infoBtn = nullptr;
    engine::GameObject* multiInfoPopup = nullptr;
    // Stage block.
    engine::GameObject* stageObj = nullptr;
    engine::Text* uiCharacterName = nullptr;
    engine::Text* characterTypeText = nullptr;
    engine::GameObject* rankObj = nullptr;
    engine::Text* rankText = nullptr;
    engine::GameObject* rankBarObj = nullptr;
    engine::Image* rankBarImg = nullptr;
    engine::Text* rankBarText = nullptr;
    engine::GameObject* badgeObj = nullptr;
    // Versus block.
    engine::GameObject* multiObj = nullptr;
    engine::Image* characterImageOfMulti = nullptr;
    engine::Text* uiCharacterNameOfMulti = nullptr;
    int fontSizeCharacterNameOfMulti = 40;
    engine::Text* characterTypeTextOfMulti = nullptr;
    engine::Image* attackLevelIconOfMulti = nullptr;
    std::vector<engine::Sprite> attackLevelSpritesOfMulti;
    std::vector<engine::Image*> attackLevelBarImagesOfMulti;
    std::vector<engine::Color> attackLevelColorsOfMulti;
    std::array<engine::Text*, 4> defenceValueOfMultiTexts{};
    engine::Image* speedBarOfMulti = nullptr;
    engine::GameObject* objRankOfMulti = nullptr;
    engine::Text* rankTextOfMulti = nullptr;
    engine::Image* rankBarImgOfMulti = nullptr;
    engine::Text* rankBarTextOfMulti = nullptr;
    engine::GameObject* badgeObjOfMulti = nullptr;
    // Costume.
    engine::Button* costumeBtn = nullptr;
    engine::Image* costumeBtnImg = nullptr;
    std::array<engine::Sprite, 2> costumeSprites{};  // 0: take off, 1: put on
    engine::Text* costumeBtnText = nullptr;
    engine::GameObject* efCostumeChangeObj = nullptr;
    engine::GameObject* efMultiCostumeChangeParticle = nullptr;

    proto::GameMode ShownMode() const { return _gameMode; }
    CharacterState NextTapState() const { return _skillType; }
    const CharListScrollerData& Row() const { return _row; }

    void OnExitButtonClicked() override;
    void OnOkButtonClicked() override;

protected:
    void OnShow(const PopupParam& param) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool IsDoctor() const { return IsDoctorCode(_row.characterCode); }
    void SetInfoType(proto::GameMode mode);
    void SetUIDataOfStage();
    void SetUIDataOfMulti();
    void SetRank(engine::Text* rank, engine::Image* bar, engine::Text* barText);
    void SetCostumeButton(bool applyBadge);
    void ShowBadges(bool show, bool animate);
    void OnClickCostume();
    void OnCostumeChanged(proto::CharacterCostumeType costume);
    void SetCostumeEffect(proto::GameMode mode, bool show);
    void OnTapCharacter();
    void PlaySequence(std::vector<CharacterState> states);
    void StartAutoAnimation();
    void StopAutoAnimation();
    engine::Task AutoAnimation();
    void ClearInfo();
    void WireButtons();
    void PlaySound(const char* key) const;
    std::string InfoText(MS_FILE_TYPE file, std::string_view label) const;

    proto::GameMode _gameMode = proto::GAME_MODE_SINGLE;
    CharListScrollerData _row;
    std::function<void()> _useSelect;
    std::function<void()> _unequipEvent;
    bool _matchCharacter = false;
    bool _callByCharacterList = false;
    CharacterState _skillType = CharacterState::SKILL_A_INTRO;
    engine::TaskHandle _autoAnimation;
    bool _wasButtonSetting = false;
    bool _initializing = false;
    std::vector<GameModeUIBase*> _gameModeUIBases;
    bool _collected = false;
};

}  // namespace tavor
