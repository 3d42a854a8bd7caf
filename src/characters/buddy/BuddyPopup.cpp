/*
 * Runs the buddy screen from opening to leaving and passes each mode change on to its parts.
 * OnShow takes a snapshot of the equips and starts StartSequence, which sets the parts up over
 * several frames. After that the toggles feed OnValueChangedGameType, which updates the shared
 * _gameMode, the background, the list, the slots and the navigation bar. Leaving goes through
 * OnBtnBack, which closes the popup and, when no stage popup waits below, first restores the
 * scene. Client access goes through Buddy(), whose hooks may be empty, so a call tests its hook
 * first.
 */
#include "characters/buddy/BuddyPopup.h"

#include <utility>

#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "skills/characters/GameModeUIBase.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// A function-local static is built on first use, so installing services does not depend on the
// initialization order of other globals.
ServicesSlot<BuddyServices>& BuddyServicesInstance() {
    static ServicesSlot<BuddyServices> slot;
    return slot;
}

std::vector<BuddyPopup::ArgsReader>& InstalledBuddyReaders() {
    static std::vector<BuddyPopup::ArgsReader> readers;
    return readers;
}

const BuddyServices& Buddy() { return BuddyServices::Get(); }

// Binds the elements found under root at the time of the call; one added later does not follow the
// mode until this runs again.
void FollowMode(engine::GameObject& root, const engine::ReactiveProperty<proto::GameMode>& mode) {
    for (GameModeUIBase* element : root.GetComponentsInChildren<GameModeUIBase>(true)) {
        element->SetReact(mode.AsReadOnly());
    }
}

}  // namespace

// Being listed here does not make a hook non-null at its call sites: Get() can still hand out the
// uninstalled set, where these are empty.
void BuddyServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("myInfo", myInfo)
        .Need("changeSlot", changeSlot)
        .Need("list.cardDoors", list.cardDoors)
        .Need("playGameMode", playGameMode)
        .Need("multiDefaultSetting", multiDefaultSetting)
        .Need("userWorldNumber", userWorldNumber)
        .Need("mainScene", mainScene)
        .Need("updateCharacterDataIfAvailable", updateCharacterDataIfAvailable)
        .Need("updateUserCharacterInfo", updateUserCharacterInfo);
}

void BuddyServices::Set(BuddyServices services) { BuddyServicesInstance().Install(std::move(services)); }
void BuddyServices::Clear() { BuddyServicesInstance().Clear(); }
const BuddyServices& BuddyServices::Get() {
    // The fields not named here take their default member initializers, so the function hooks are
    // empty except loadAsset, which keeps the asset-bundle loader.
    static const BuddyServices uninstalled{
        .sounds = NoSounds(), .indicator = NoBusyIndicator(), .list = {.texts = NoTexts()}};
    const BuddyServices* installed = BuddyServicesInstance().Get();
    return installed ? *installed : uninstalled;
}
const BuddyServices* BuddyServices::Installed() { return BuddyServicesInstance().Get(); }

// ---- BuddySelectMode ----

void BuddySelectMode::OnCopied(const engine::CopyMap& map) {
    // The copied pointers still refer to the source's objects; Remap moves them over to this
    // copy's own, after the base class has done its part.
    MonoBehaviourUI::OnCopied(map);
    buddyPopup = Remap(map, buddyPopup);
    adventure = Remap(map, adventure);
    multi = Remap(map, multi);
}

// Sets the toggles without firing onValueChanged, so nothing else on the screen changes yet;
// OnStart delivers the result afterwards. A mode that is neither single nor multi leaves both
// toggles off.
void BuddySelectMode::Select(proto::GameMode mode) {
    if (adventure) adventure->SetIsOnWithoutNotify(mode == proto::GAME_MODE_SINGLE);
    if (multi) multi->SetIsOnWithoutNotify(mode == proto::GAME_MODE_MULTI);
}

void BuddySelectMode::OnStart() {
    if (buddyPopup) FollowMode(gameObject(), buddyPopup->GameMode());
    // Each toggle delivers its current value at once, then its changes.
    if (adventure) OnToggle(false, adventure->isOn());
    if (multi) OnToggle(true, multi->isOn());
    // Set only after the first delivery above, so that opening the screen does not play the tap
    // sound.
    _onStart = true;
    // OnStart can run again on the same object; a second pair of subscriptions would handle each
    // tap twice.
    if (_subscribed) return;
    _subscribed = true;
    if (adventure) adventure->onValueChanged.Subscribe([this](const bool& on) { OnToggle(false, on); }).AddTo(lifetime());
    if (multi) multi->onValueChanged.Subscribe([this](const bool& on) { OnToggle(true, on); }).AddTo(lifetime());
}

void BuddySelectMode::OnToggle(bool multiToggle, bool on) {
    // The toggle being switched off is ignored, so one tap leads to one mode change.
    if (!on || buddyPopup == nullptr) return;
    // The two toggles are one group.
    if (engine::Toggle* other = multiToggle ? adventure : multi) other->SetIsOnWithoutNotify(false);
    // The versus toggle does not simply mean GAME_MODE_MULTI: multiDefaultSetting decides when it
    // is installed, so code that needs the resulting mode should read _gameMode.
    const proto::GameMode mode = !multiToggle ? proto::GAME_MODE_SINGLE
                                 : Buddy().multiDefaultSetting ? Buddy().multiDefaultSetting()
                                                               : proto::GAME_MODE_MULTI;
    buddyPopup->OnValueChangedGameType(mode);
    if (_onStart) Buddy().sounds.Effect(SOUND_COMMON::Click_Stage_Multi_Tap);
}

// ---- BuddySceneBG ----

void BuddySceneBG::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    positionStageBg = Remap(map, positionStageBg);
    positionMultiBg = Remap(map, positionMultiBg);
    for (auto& t : multiBgTemplates) t = Remap(map, t);
    // The background instances belong to the source object. Starting from null makes the copy
    // create its own.
    _currentStageBg = nullptr;
    _currentMultiBg = nullptr;
    _stageBgAsset = nullptr;
}

void BuddySceneBG::OnStart(const engine::ReactiveProperty<proto::GameMode>& mode) { FollowMode(gameObject(), mode); }

void BuddySceneBG::Select(proto::GameMode mode) {
    // Remembered for the load callback, which may finish after the player has switched modes.
    // Other modes leave the last choice in place.
    if (mode == proto::GAME_MODE_SINGLE || mode == proto::GAME_MODE_MULTI) _selected = mode;
    if (mode == proto::GAME_MODE_MULTI) {
        SetObjectActive(_currentStageBg, false);
        // The versus background is created once and then only shown or hidden, so a later change
        // of league grade does not replace it. While none exists, each switch to versus tries
        // again.
        if (_currentMultiBg == nullptr) {
            const GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr;
            const std::int32_t grade = my ? my->leagueGrade.Value() : 0;
            // Grades count from 1 and the templates from 0: grade 3 uses entry 2. Grade 0, which
            // also stands in for absent player data, and grades above the template count create
            // nothing.
            if (grade >= 1 && grade <= static_cast<std::int32_t>(multiBgTemplates.size()) &&
                multiBgTemplates[static_cast<std::size_t>(grade - 1)] != nullptr) {
                _currentMultiBg = engine::Engine::Instance().Instantiate(
                    *multiBgTemplates[static_cast<std::size_t>(grade - 1)],
                    positionMultiBg ? positionMultiBg : &transform());
            }
        }
        SetObjectActive(_currentMultiBg, true);
        return;
    }
    if (mode != proto::GAME_MODE_SINGLE) return;
    SetObjectActive(_currentMultiBg, false);
    if (_currentStageBg != nullptr) {
        _currentStageBg->SetActive(true);
        return;
    }
    // Switching stage, versus, stage during a load would otherwise start a second one. The pending
    // callback fills in the background.
    if (_stageLoading) return;
    CoGetSingleBG(Buddy().userWorldNumber ? Buddy().userWorldNumber() : 1);
}

// Builds both names from the world number: world 3 loads BG_stage_w3 from the bundle
// worldmap.world3.
void BuddySceneBG::CoGetSingleBG(std::int32_t world) {
    if (!Buddy().loadAsset) return;
    const std::string asset = kStageBgPrefix + std::to_string(world);
    const std::string bundle = kStageBgBundlePrefix + std::to_string(world);
    ++_stageLoads;
    // Set before the task starts, because the callback clears it and may run at once.
    _stageLoading = true;
    // The load can outlast this component, so the callback holds a Ref and gives up when the
    // object is gone.
    const engine::Ref<BuddySceneBG> self(this);
    StartTask(Buddy().loadAsset(bundle, asset, [self](engine::GameObject* loaded) {
        BuddySceneBG* bg = self.Get();
        if (bg == nullptr) return;
        // Cleared before the result is checked, so a load that delivered null can be tried again
        // at the next switch to stage play.
        bg->_stageLoading = false;
        if (loaded == nullptr || bg->_currentStageBg != nullptr) return;
        bg->_stageBgAsset = loaded;
        bg->_currentStageBg = engine::Engine::Instance().Instantiate(
            *loaded, bg->positionStageBg ? bg->positionStageBg : &bg->transform());
        // Loaded after a switch to versus: it shows at the switch back.
        if (bg->_currentStageBg) bg->_currentStageBg->SetActive(bg->_selected != proto::GAME_MODE_MULTI);
    }));
}

void BuddySceneBG::OnDestroy() {
    if (_stageBgAsset != nullptr) {
        // The template pointer is dropped before the release request, which is made only if a
        // stage background was loaded.
        _stageBgAsset = nullptr;
        if (Buddy().releaseUnusedAssets) Buddy().releaseUnusedAssets();
    }
    MonoBehaviourUI::OnDestroy();
}

// ---- BuddyMenuBottom ----

void BuddyMenuBottom::OnStart(const engine::ReactiveProperty<proto::GameMode>& mode) { FollowMode(gameObject(), mode); }

// ---- BuddyPopup ----

void BuddyPopup::SetArgsReaders(std::vector<ArgsReader> readers) { InstalledBuddyReaders() = std::move(readers); }

// Only the wiring to buttons and parts is remapped. The copy constructor leaves out the mode, the
// snapshot and the start task, so a copy begins with fresh ones.
void BuddyPopup::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _btnBack = Remap(map, _btnBack);
    _btnScout = Remap(map, _btnScout);
    sceneBG = Remap(map, sceneBG);
    selectMode = Remap(map, selectMode);
    characterSlot = Remap(map, characterSlot);
    characterList = Remap(map, characterList);
    menuBottom = Remap(map, menuBottom);
}

void BuddyPopup::OnAwake() {
    // Tied to lifetime(), so the captured this is not called once the popup's lifetime has ended.
    if (_btnBack) _btnBack->onClick.Subscribe([this] { OnClickBack(); }).AddTo(lifetime());
    if (_btnScout) _btnScout->onClick.Subscribe([this] { OnClickScout(); }).AddTo(lifetime());
}

// An installed stack hook decides alone: if it returns null, there is no fallback to
// PopupManager::Inst(), and callers have to handle null.
PopupManager* BuddyPopup::Stack() const { return Buddy().stack ? Buddy().stack() : PopupManager::Inst(); }

void BuddyPopup::Sound(const std::string& key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) const {
    Buddy().sounds.Play(key, type, play);
}

void BuddyPopup::StopEffectLoop() const {
    Buddy().sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
}

// Replaces the action set at the end of StartSequence, so that the bar no longer calls into a
// screen that is being left.
void BuddyPopup::ClearBarAction() const {
    if (PropertyInfoBar* bar = Buddy().navigationBar ? Buddy().navigationBar() : nullptr) bar->OpenPopupAction({});
}

// A popup that is on the stack but inactive in the hierarchy counts as not open.
bool BuddyPopup::IsOpenAndActive(const char* name) const {
    const PopupManager* stack = Stack();
    const PopupBase* popup = stack ? stack->GetActivePopup(name) : nullptr;
    return popup != nullptr && popup->gameObject().activeInHierarchy();
}

bool BuddyPopup::TopIs(const char* name) const {
    const PopupManager* stack = Stack();
    const auto top = stack ? stack->GetCurrentPopupHandle() : nullptr;
    return top && top->Popup.Get() && top->Popup->PopupName() == name;
}

void BuddyPopup::OnShow(const PopupParam& param) {
    // The screen becomes active.
    if (GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr) my->Location().SetValue(proto::BUDDY);
    if (Buddy().setBuddyTutorialContent) Buddy().setBuddyTutorialContent();
    Buddy().indicator.Mini(true);
    // Has to come before the player can change anything, since SendUlmeter reports differences
    // from this snapshot.
    SaveCurrentCharacterData();
    if (Buddy().sceneCanvases) Buddy().sceneCanvases(false);

    ShowPropertyInfo();
    _isInitialized = false;
    // Declared outside the loop because args may point into it until OnStart is called below.
    std::optional<Args> read;
    const Args* args = std::any_cast<Args>(&param);
    // A param that already holds Args skips the readers. Otherwise they are asked in order and the
    // first that recognizes the param wins; if none does, the list is not scrolled.
    for (const ArgsReader& reader : InstalledBuddyReaders()) {
        if (args != nullptr) break;
        if (reader && (read = reader(param))) args = &*read;
    }
    OnStart(args != nullptr && args->moveScrollSubCharacterArea);
}

void BuddyPopup::OnStart(bool moveScrollSubCharacterArea) {
    // Showing the screen again during a start would otherwise leave two sequences working on the
    // same parts.
    if (_start.valid()) StopTask(_start);
    _start = StartTask(StartSequence(moveScrollSubCharacterArea));
}

// Spreads the setup over frames, and the order matters: the list, the bottom menu and the
// background are started before the toggles deliver the mode, because that delivery goes through
// OnValueChangedGameType and reaches the list and the background.
engine::Task BuddyPopup::StartSequence(bool moveScrollSubCharacterArea) {
    callByBuddy = false;
    const proto::GameMode mode = Buddy().playGameMode ? Buddy().playGameMode() : proto::GAME_MODE_SINGLE;
    _gameMode.SetValue(mode);
    if (characterList) characterList->OnStart(mode);
    co_await engine::NextFrame();
    if (menuBottom) menuBottom->OnStart(_gameMode);
    co_await engine::NextFrame();
    if (sceneBG) sceneBG->OnStart(_gameMode);
    co_await engine::NextFrame();
    if (selectMode) {
        selectMode->Select(mode);
        selectMode->OnStart();
    } else {
        // Without toggles nothing would deliver the first mode, so it is applied directly.
        OnValueChangedGameType(mode);
    }
    co_await engine::NextFrame();
    if (characterSlot) {
        characterSlot->InitEffect();
        // Reads _gameMode rather than mode, since the versus toggle may have put the
        // multiDefaultSetting result there in the meantime.
        characterSlot->SetSlot(_gameMode.Value());
    }
    co_await engine::NextFrame();
    if (moveScrollSubCharacterArea && characterList) characterList->MoveScrollPositionToSubCharacter();
    co_await engine::NextFrame();
    // The bar keeps the action beyond this sequence, so it holds a Ref instead of a bare pointer.
    const engine::Ref<BuddyPopup> self(this);
    if (PropertyInfoBar* bar = Buddy().navigationBar ? Buddy().navigationBar() : nullptr) {
        bar->OpenPopupAction([self] {
            if (BuddyPopup* popup = self.Get()) popup->SelectSlot(nullptr);
        });
        bar->SetGameMode(_gameMode.Value());
    }
    if (Buddy().isCalledByScout && Buddy().isCalledByScout() && IsOpenAndActive(kScoutPopup) && Buddy().scoutBack) {
        Buddy().scoutBack();
    }
    // Ends the indicator that OnShow switched on. OnBtnBack does the same, for a player who leaves
    // before the sequence gets here.
    Buddy().indicator.Mini(false);
    _isInitialized = true;
    LogReady();
    if (Buddy().setTutorialCondition) Buddy().setTutorialCondition(kConditionBuddySceneStay);
    co_await engine::NextFrame();
}

void BuddyPopup::LogReady() const {
    std::string line = std::string("buddy: ready, ") +
                       (_gameMode.Value() == proto::GAME_MODE_MULTI ? "versus" : "stage") + " slots";
    const GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr;
    const auto* equip = my ? my->GetAllCharacter(_gameMode.Value()) : nullptr;
    if (equip != nullptr) {
        for (const auto& code : equip->code) line += " " + std::to_string(code.Value());
    }
    engine::Debug::Log(line);
}

// Single path for a mode change, used by the toggles and by a start without them. The property
// goes first, so elements bound by FollowMode get the new mode; a running selection is dropped
// before the list and the slots switch over.
void BuddyPopup::OnValueChangedGameType(proto::GameMode mode) {
    _gameMode.SetValue(mode);
    if (sceneBG) sceneBG->Select(mode);
    if (characterList) {
        characterList->ResetCurrentCharacterListMode();
        characterList->SetGameMode(mode);
        characterList->SetSorting();
    }
    if (characterSlot) characterSlot->SetSlot(mode);
    if (PropertyInfoBar* bar = Buddy().navigationBar ? Buddy().navigationBar() : nullptr) bar->SetGameMode(mode);
}

void BuddyPopup::SelectSlot(CharacterListSlot* slot) {
    if (characterList) characterList->SelectCharacterSlot(slot);
}

void BuddyPopup::ReloadList() {
    if (characterList) characterList->SetFilterCharacterList(CharacterFilterTypes::ALL_CHARACTERS);
}

void BuddyPopup::SaveCurrentCharacterData() {
    _prevCharacterDatas.clear();
    if (const GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr)
        my->SaveCurrentCharacters(_prevCharacterDatas);
}

// Compares the current equips with the snapshot and reports the characters whose stage equip,
// versus equip or rare costume flag differs. Characters present on only one side are skipped.
// Without player data it returns early and keeps the old snapshot.
void BuddyPopup::SendUlmeter() {
    const GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr;
    if (my == nullptr) return;
    std::map<proto::CharacterCode, GlobalMyInfo::UlmeterCharacterData> now;
    my->SaveCurrentCharacters(now);
    std::vector<GlobalMyInfo::UlmeterCharacterData> changed;
    for (const auto& [code, before] : _prevCharacterDatas) {
        const auto it = now.find(code);
        if (it == now.end()) continue;
        const auto& after = it->second;
        if (before.singleEquip == after.singleEquip && before.multiEquip == after.multiEquip &&
            before.equipRareCostume == after.equipRareCostume) {
            continue;
        }
        changed.push_back(after);
    }
    if (!changed.empty() && Buddy().updateUserCharacterInfo) Buddy().updateUserCharacterInfo(changed);
    // The current state becomes the new baseline, so a change is not reported again by the next
    // call.
    _prevCharacterDatas = std::move(now);
}

void BuddyPopup::OnClickBack() {
    StopEffectLoop();
    // When IsChangeMode() is true, or without a list, the button leaves the screen, and OnBtnBack
    // plays the sound. Otherwise it only resets the list mode and the screen stays open.
    if (characterList == nullptr || characterList->IsChangeMode()) {
        ClearBarAction();
        OnBtnBack(false);
        if (Buddy().clearCalledByScout) Buddy().clearCalledByScout();
        return;
    }
    Sound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
    characterList->ResetCurrentCharacterListMode();
}

// Tries three things in turn: reset the list mode, return to the scout screen that opened this
// one, or leave as the back button does. It returns true on every path, so the key counts as
// handled.
bool BuddyPopup::OnBackButtonClicked() {
    if (characterList != nullptr && !characterList->IsChangeMode()) {
        StopEffectLoop();
        Sound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
        characterList->ResetCurrentCharacterListMode();
        return true;
    }
    if (Buddy().isCalledByScout && Buddy().isCalledByScout()) {
        StopEffectLoop();
        ClearBarAction();
        // With the scout popup already on top there is nothing to close or open, so only a click
        // is heard.
        if (TopIs(kScoutPopup)) {
            Sound(SoundKeyText(SOUND_COMMON::Click_1));
            return true;
        }
        OnBtnBack(false);
        if (PopupManager* stack = Stack()) stack->Open(kScoutPopup, {}, {}, true, POPUP_DEPTH::DEFAULT);
        return true;
    }
    OnBtnBack(false);
    return true;
}

void BuddyPopup::OnClickScout() {
    if (characterList) characterList->ResetCurrentCharacterListMode();
    // The update hook may run the action later or not at all, so the action must not rely on this
    // popup still existing.
    const engine::Ref<BuddyPopup> self(this);
    auto action = [self] {
        if (BuddyPopup* popup = self.Get()) popup->OpenScout();
    };
    if (Buddy().updateCharacterDataIfAvailable) {
        Buddy().updateCharacterDataIfAvailable(std::move(action));
    } else {
        action();
    }
}

void BuddyPopup::OpenScout() {
    StopEffectLoop();
    ClearBarAction();
    // Keeps a repeated tap from opening a second scout popup.
    if (TopIs(kScoutPopup)) {
        Sound(SoundKeyText(SOUND_COMMON::Click_1));
        return;
    }
    // Set before Open, so the flag already holds while the scout popup is opening. StartSequence
    // clears it at the next start.
    callByBuddy = true;
    if (PopupManager* stack = Stack()) stack->Open(kScoutPopup, {}, {}, true, POPUP_DEPTH::DEFAULT);
}

void BuddyPopup::OnBtnBack(bool callByScout) {
    Buddy().indicator.Mini(false);
    PopupManager* stack = Stack();
    // On a call from the scout side the popup just closes: no sound, no scene restore and no step
    // back in location.
    if (callByScout) {
        if (stack) stack->Close(this, POPUP_RESULT_ID::EXIT);
        return;
    }
    // Read once before closing, so that the choice of branch and the tutorial condition below rest
    // on the same answer.
    const bool stageReady = Buddy().stageReadyWithStageOpen && Buddy().stageReadyWithStageOpen();
    // A stage popup is waiting underneath, so the scene's display and music are left alone and the
    // location is not stepped back.
    if (IsOpenAndActive(kEventStagePopup) || stageReady) {
        Sound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
        if (stack) stack->Close(this, POPUP_RESULT_ID::EXIT);
        if (stageReady && Buddy().setTutorialCondition) Buddy().setTutorialCondition(kConditionStageReadyOpen);
        return;
    }
    RestoreScene();
    Sound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
    if (stack) stack->Close(this, POPUP_RESULT_ID::EXIT);
    // Counterpart to OnShow, which set the location to BUDDY.
    if (GlobalMyInfo* my = Buddy().myInfo ? Buddy().myInfo() : nullptr) my->PrevLocation();
}

// Brings back the display, music and tutorial condition of the main scene, each as far as that
// scene has them. Without a mainScene hook the scene is NONE and nothing happens.
void BuddyPopup::RestoreScene() const {
    const SCENE_TYPE scene = Buddy().mainScene ? Buddy().mainScene() : SCENE_TYPE::NONE;
    const auto bgm = [this](const std::string& key) { Sound(key, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop); };
    switch (scene) {
        case SCENE_TYPE::LobbyScene:
            // No track is started for the lobby in this function, unlike the other scenes; its
            // music is left to the hook.
            if (Buddy().refreshLobbyWorld) Buddy().refreshLobbyWorld();
            if (Buddy().setTutorialCondition) Buddy().setTutorialCondition(kConditionWorldMapStay);
            break;
        case SCENE_TYPE::PuxsGameScene:
            // A failed stage gets its fail display and fail music back; any other state returns to
            // the ready music.
            if (Buddy().isStageFail && Buddy().isStageFail()) {
                if (Buddy().showStageFail) Buddy().showStageFail();
                bgm(SoundKeyText(SOUND_GAME_PUXS::GameEnd_BGM_Fail));
            } else {
                bgm(SoundKeyText(SOUND_GAME_PUXS::POPUP_READY_BGM));
            }
            if (Buddy().setTutorialCondition) Buddy().setTutorialCondition(kConditionIngamePlaying);
            break;
        case SCENE_TYPE::PuxmMainScene:
            if (Buddy().refreshVersusLobby) Buddy().refreshVersusLobby();
            bgm(SoundKeyText(SOUND_MAIN_PUXM::Match_BGM));
            break;
        case SCENE_TYPE::PuxmGameScene:
            if (Buddy().showVersusResult) Buddy().showVersusResult();
            bgm(SoundKeyText(SOUND_MAIN_SPLASH::Game_BGM_1));
            break;
        default: break;
    }
}

// Without an active stage-ready popup, the canvases that OnShow disabled come back on. With one,
// they stay off and it receives the character info instead, unless the scout popup is active too.
// The tutorial content is set back to the scene's in each case.
void BuddyPopup::OnClose() {
    if (!IsOpenAndActive(kStageReadyPopup)) {
        if (Buddy().sceneCanvases) Buddy().sceneCanvases(true);
    } else if (!IsOpenAndActive(kScoutPopup)) {
        if (Buddy().stageReadySetCharacterInfo) Buddy().stageReadySetCharacterInfo();
    }
    if (Buddy().setTutorialContentFromScene) Buddy().setTutorialContentFromScene();
}

}  // namespace tavor
