#pragma once
// The controller of the lobby's tutorials (content LobbyTutorial): the
// world map, its menus and the popups over it. An image-tip entry gets the
// tip popup whatever its id; any other entry is dispatched by event id
// through one table, which also names the funnel event sent while the steps
// are built. Unknown ids get the generic script: the entry's lines over the
// dim layer.
//
// Built scripts: the stage-ready guidance after the first rule lessons
// (10014; 10053 and 10083), the first-doctor picker (10060), the assistant
// reward and the buddy menu (10070), the friend, scout and versus menus'
// unlock (20091), the stage-ready popup's first item slot (20220) and its
// other slots (20230), the bundle download (20400), the account link
// (20082) and the nickname (20170), the first entry into an event stage
// (21000: its lines, then the event's story popup), and the
// entries without steps (10061, 50010, 50020; 20150 for a guardian-request
// account).
//
// Threading: main thread only. The lobby's input stays blocked and the world
// map's dragging off from BeginTutorial to EndTutorial.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/Analytics.h"
#include "roles/Sounds.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "tutorial/runner/TutorialBase.h"
#include "ui/popup/PopupTypes.h"
#include "tutorial/runner/TutorialCharacterSelect.h"

namespace tavor {

class LobbyScene;
class MapInfo;

struct LobbyTutorialDoors {
    // Roles first; the hooks start empty. The unlock and button effects.
    Sounds& sounds;
    // The funnel's step events, and the item event of each item readied for
    // a stage (reason G_GAME_PLAY, quantity 1, the map's world, chapter and
    // type) with a flush after them.
    Analytics& analytics;
    // A guardian-request user gets no social link tip; the platform
    // account's link to this game data.
    Account& account;
    // Downloads the remaining bundles; `done` runs when they are in (after
    // the content reward when asked for, and the sprite preload).
    std::function<void(bool withContentReward, std::function<void()> done)> downloadAssetBundles{};
    // Opens the nickname popup (one button), dimmed at the default depth;
    // `onClosed` gets its close result.
    std::function<void(std::function<void(POPUP_RESULT_ID)> onClosed)> openNickname{};
    // Opens the event stage's story popup of that name with the skin id,
    // dimmed at the default depth; `onClosed` gets its close result.
    std::function<void(const std::string& popupName, const std::string& skinId,
                       std::function<void(POPUP_RESULT_ID)> onClosed)>
        openEventStageStory{};

    // Without the story's door the event stage's step would wait for ever.
    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("openEventStageStory", openEventStageStory); }
};

class LobbyTutorialController final : public TutorialBase, public HookOwner {
public:
    static constexpr std::int32_t kAssistantReward = 1000;
    static constexpr float kUnlockSeconds = 1.44f;

    LobbyTutorialController() = default;
    LobbyTutorialController(const LobbyTutorialController& other);

    engine::Ref<engine::GameObject> unlockItemSlotTemplate;
    engine::Ref<engine::GameObject> menuUnlockTemplate;
    engine::Ref<engine::GameObject> largeMenuUnlockTemplate;
    engine::Ref<engine::GameObject> circleHighlightTemplate;
    engine::Ref<tavor::TutorialCharacterSelect> characterPickerTemplate;
    engine::Ref<LobbyScene> lobbyScene;
    bool prevEnableDragOfWorldMap = false;

    void SetDoors(LobbyTutorialDoors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "LobbyTutorialController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _doors, "doors"); }
    // The picker made by the 10060 script, while it lives.
    tavor::TutorialCharacterSelect* Picker() const { return _picker.Get(); }

    void Init(engine::GameObject* lobbyObj) override;

    // ---- Scripts ----
    void TutorialGeneric(TutorialInfo& tutorialInfo);
    void TutorialNone(TutorialInfo& tutorialInfo);
    void TutorialAfterBasicRuleTutorial(TutorialInfo& tutorialInfo);
    void TutorialAfterPassRuleTutorial(TutorialInfo& tutorialInfo);
    void TutorialCharacterSelect(TutorialInfo& tutorialInfo);
    void TutorialEquipSubCharacter(TutorialInfo& tutorialInfo);
    void TutorialSnsLinkPopup(TutorialInfo& tutorialInfo);
    void TutorialFriendAndMultiContents(TutorialInfo& tutorialInfo);
    void TutorialOpenItemSlot(TutorialInfo& tutorialInfo, int slotNumber);
    void TutorialOpenFirstItemSlot(TutorialInfo& tutorialInfo) { TutorialOpenItemSlot(tutorialInfo, 1); }
    void TutorialAllOpenItemSlot(TutorialInfo& tutorialInfo);
    void TutorialDownloadAsetBundles(TutorialInfo& tutorialInfo);
    void TutorialInputNickname(TutorialInfo& tutorialInfo);
    void TutorialLinkHalvern(TutorialInfo& tutorialInfo);
    void TutorialFirstEnterEventStage(TutorialInfo& tutorialInfo);

protected:
    engine::Task BeginTutorial(TutorialInfo& tutorialInfo) override;
    engine::Task EndTutorial(TutorialInfo& tutorialInfo) override;
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Track(std::optional<SequenceValueType> value);
    void TrackReadyItems(std::size_t from, std::size_t to);
    // A burst over a stage-ready item slot's button.
    void ShowSlotUnlock(engine::Button* at);
    void Play(const std::string& key) const;
    // The nickname popup; `done` is set when it closes with OK, which also
    // reports the nickname entry clear.
    void OpenNickname(std::shared_ptr<bool> done);
    void CompleteNickname();
    // After the link popup: the nickname unless its entry is clear.
    void NicknameOrDone(std::shared_ptr<bool> done);
    // After a link: the saved-data box, whose close goes on as NicknameOrDone.
    void ShowDataSavedBox(std::shared_ptr<bool> done);
    // A short wait, then until no message box loads or shows.
    void WaitForMessageBoxes();
    // Destroys an effect made by a script and forgets it.
    static void Drop(engine::Ref<engine::GameObject>& effect);
    engine::GameObject* MakeHidden(const engine::Ref<engine::GameObject>& effectTemplate);

    std::optional<LobbyTutorialDoors> _doors;
    engine::Ref<tavor::TutorialCharacterSelect> _picker;
    engine::Ref<engine::GameObject> _unlockEffect;
    engine::Ref<engine::GameObject> _highlight;
    std::vector<engine::Ref<engine::GameObject>> _menuUnlocks;
};

}  // namespace tavor
