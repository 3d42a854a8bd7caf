// The panel's start and end directing: start-time subscriptions, the ready
// preparation with its backgrounds and widgets, the start directing, the
// ready-go and start handshake, the end directing and the liquid arrows.
// Buttons, the pause menu and items are in PuxsPanelPlayItems.cpp.
#include "stage/hud/PuxsPanelPlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Single.pb.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

namespace {

// The analytics' item reason U_GAME_PLAY.
constexpr std::int32_t kItemReasonGamePlay = 12;

template <class Key>
std::string Key_(Key key) {
    return SoundKeyText(key);
}

// A result reported through a callback, perhaps before the request returns.
template <class T>
struct Reported {
    // Stays false until the callback has run, which tells an answer of null apart from no answer
    // yet. The waiting task and the callback share the record through a shared_ptr, so a callback
    // that comes after the task has ended still writes to live memory.
    bool done = false;
    T value{};
};

}  // namespace

void PuxsPanelPlayServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("server", server)
        .Need("link", link)
        .Need("boxes", boxes)
        .Need("scenes", scenes)
        .Need("onGameReadyRes", onGameReadyRes);
}

// ---- Helpers ----

bool PuxsPanelPlay::IsTutorialMap() const {
    // With no map this is false, so CoAnimEndCheck then plays the full ready-go.
    const MapInfo* map = Map();
    return map && map->mapType == proto::GAME_MAP_TYPE_TUTORIAL;
}

// Null until CoOnGameReady has stored the field, and again once that field is gone. The directing
// tasks therefore call this after their waits instead of holding a board pointer across them.
PuxGameBoard* PuxsPanelPlay::Board() const {
    auto* field = _puxsGameField.Get();
    return field ? field->GameBoard() : nullptr;
}

const PuxsPanelPlayServices& PuxsPanelPlay::S() const {
    // Used while no services are set. Its pointers and hooks are empty, but sounds, indicator,
    // texts, analytics and items still name an object, which is why those five are called without
    // a null test.
    static const PuxsPanelPlayServices unset{
        .sounds = NoSounds(), .indicator = NoBusyIndicator(), .texts = NoTexts(), .analytics = NoAnalytics(), .items = NoItems()};
    return _services ? *_services : unset;
}

void PuxsPanelPlay::PlaySound(const std::string& keyText, SOUND_DATA_TYPE type) const {
    S().sounds.Play(keyText, type, SOUND_PLAY_TYPE::Once);
}

void PuxsPanelPlay::SetTutorialCondition(PanelTutorialEvent type) {
    if (S().tutorial) S().tutorial->SetCurEventConditionType(type);
}

// Stays true past the animation: the same task goes on to ask the server for the start, and ends
// with the answer, after the last try, or when it is stopped.
bool PuxsPanelPlay::IsReadyGoRunning() const { return engine::Engine::Instance().tasks().IsRunning(coAnimEndCheck); }

// Covers the time from the mission check until CoStartDirecting has set CountDown and let the
// board spawn pills.
bool PuxsPanelPlay::IsStartDirectingRunning() const { return engine::Engine::Instance().tasks().IsRunning(_coStartDirecting); }

void PuxsPanelPlay::DebugNumOfBrokenVirus(std::int32_t value) {
    _debugNumOfBrokenVirus = value;
    if (auto* text = debugNumOfBrokenVirusText.Get()) text->text = NumberExtensions::ToLocalizedString(value);
}

// The subscriptions are dropped here because their callbacks hold a bare `this`.
void PuxsPanelPlay::OnDestroy() {
    _startSubscriptions.items.clear();
    sprEventStageBackground = {};
    sprBackground = {};
    _bonusStageBackground = {};
}

// The references listed here go through the map so that a copied panel works its own parts. The
// first four are fields of PuxPanelPlay, which declares no override of this method, so they are
// handled here; a new reference to a part of the panel needs a line as well.
void PuxsPanelPlay::OnCopied(const engine::CopyMap& map) {
    gameLauncher = Remap(map, gameLauncher);
    gameCombo = Remap(map, gameCombo);
    warningFrame = Remap(map, warningFrame);
    finishLineObj = Remap(map, finishLineObj);
    animReadyGo = Remap(map, animReadyGo);
    bgParent = Remap(map, bgParent);
    imgBackground = Remap(map, imgBackground);
    animBackground = Remap(map, animBackground);
    scoreHolder = Remap(map, scoreHolder);
    characterSkill = Remap(map, characterSkill);
    mission = Remap(map, mission);
    btnPause = Remap(map, btnPause);
    RemapAll(map, launchPads);
    liquidArrowBG = Remap(map, liquidArrowBG);
    itemArea = Remap(map, itemArea);
    randomItemAnimation = Remap(map, randomItemAnimation);
    selectedRandomItem = Remap(map, selectedRandomItem);
    selectedRandomItemText = Remap(map, selectedRandomItemText);
    FailureBonusItemAnimation = Remap(map, FailureBonusItemAnimation);
    failureBonusItem = Remap(map, failureBonusItem);
    failureBonusItemText = Remap(map, failureBonusItemText);
    hintButton = Remap(map, hintButton);
    debugScoreViewer = Remap(map, debugScoreViewer);
    goDebugInfo = Remap(map, goDebugInfo);
    debugNumOfBrokenVirusText = Remap(map, debugNumOfBrokenVirusText);
    // Templates (the hidden-stage decoration, the block-deletion effect) stay
    // as they are: they are made from, not part of, the panel.
    _puxsGameField = nullptr;
    // Made for the source panel's game. If the copy kept `_curBgObject`, its next ready
    // preparation would destroy the decoration the source still shows.
    _curBgObject = nullptr;
    _curBgOverlayObject = nullptr;
    _delBlockItemEffect = nullptr;
}

// ---- Start (subscriptions) ----

void PuxsPanelPlay::OnStart() {
    if (auto* info = goDebugInfo.Get()) info->SetActive(false);
    if (auto* viewer = debugScoreViewer.Get()) viewer->SetActive(false);
    if (!S().playInfo) {
        engine::Debug::LogError("PuxsPanelPlay: no play info; the panel does not start");
        return;
    }
    // A second start replaces everything the first subscribed, so no click or
    // state change is handled twice.
    _startSubscriptions.items.clear();
    auto& subs = _startSubscriptions.items;
    // The test above also covers CoStartDirecting and CoStartItems, which dereference `playInfo`
    // untested and are reached from the MissionCheck subscription below.
    GlobalPlayInfo& info = *S().playInfo;

    // The game-state reaction runs with or without the ready-go animation:
    // the start handshake hangs on it.
    if (auto* anim = animReadyGo.Get()) anim->gameObject().SetActive(false);
    // The start runs as a chain of states. MissionCheck, subscribed further down, starts
    // CoStartDirecting; that ends by setting CountDown; and CountDown, handled here, starts
    // CoAnimEndCheck, which plays the ready-go and asks the server to begin.
    subs.push_back(info.gameState.Subscribe([this](const GameState& s) { OnGameStateChanged(s); }));

    if (auto* pause = btnPause.Get()) subs.push_back(pause->onClick.Subscribe([this] { ShowPauseMenu(); }));
    if (playLimit) playLimit->OnStart(*this);
    subs.push_back(info.gameState.Subscribe([this](const GameState& s) { OnButtonGameState(s); }));
    if (S().tutorial)
        subs.push_back(S().tutorial->SubscribeOnTutorial([this](bool on) { OnTutorialChanged(on); }));
    subs.push_back(info.gameState.Subscribe([this](const GameState& s) {
        if (s == GameState::MissionCheck) OnMissionCheck();
    }));
    subs.push_back(info.gameEndType.Subscribe([this](const proto::GameEndType& t) { OnGameEndType(t); }));
    if (auto* hint = hintButton.Get()) subs.push_back(hint->onClick.Subscribe([this] { OnClickHint(); }));
    subs.push_back(info.User[0].score.Subscribe([this](const float& score) {
        // AddScore is given the store's value as it stands, not the gain, cut toward zero: 1250.9
        // arrives as 1250. The widget is looked up at each change because CoLoadScoreWidget may
        // set it long after this subscription is made.
        if (gameScore) gameScore->AddScore(static_cast<std::int32_t>(std::trunc(score)));
    }));
    // Fetched once here and shown later by CoShowGrantedItem in the speech bubble before a failure
    // bonus.
    _scriptWhenGetFailureItem = S().texts.Text(MS_FILE_TYPE::Popup_Event, "Event_ContinuousFail");
    if (S().updateGameItem) {
        subs.push_back(S().updateGameItem->Subscribe([this](const bool& updated) {
            // An inactive panel skips the update; CoOnGameReady fills the slots itself after it
            // has made the panel active.
            if (updated && gameObject().activeInHierarchy()) InitActiveItemSlots();
        }));
    }
}

void PuxsPanelPlay::OnGameStateChanged(GameState state) {
    if (state == GameState::Play) {
        SetTutorialCondition(PanelTutorialEvent::IngamePlaying);
        // Without this return the next test would find the condition just set and clear it again.
        return;
    }
    // Only the playing condition is taken back. Another one, such as IngameBeforeReadyGo from the
    // start directing, survives the change to CountDown.
    if (S().tutorial && S().tutorial->CurEventConditionType() == PanelTutorialEvent::IngamePlaying)
        SetTutorialCondition(PanelTutorialEvent::None);
    if (state == GameState::GameEnd) {
        if (auto* skill = characterSkill.Get())
            if (auto* button = skill->btnSkill.Get()) button->interactable = false;
    } else if (state == GameState::CountDown) {
        // A repeated CountDown replaces the running task, so two of them never send GameReadyMsg
        // side by side.
        StopTask(coAnimEndCheck);
        coAnimEndCheck = StartTask(CoAnimEndCheck());
    }
}

void PuxsPanelPlay::OnGameEndType(proto::GameEndType endType) {
    // NONE means the game has not ended. Any other type locks the buttons, but only a clear goes
    // on to the end directing, which sends the clear result itself.
    if (endType == proto::GAME_END_TYPE_NONE) return;
    SetButtonsInteractable(false);
    if (endType == proto::GAME_END_TYPE_CLEAR) ShowGameEndDirecting();
}

// ---- Ready preparation ----

engine::Task PuxsPanelPlay::CoOnGameReady(PuxGameField& gameField) {
    // The preparation waits several times and the field can be destroyed meanwhile, so it is held
    // as a Ref and tested again, where the bare reference would dangle. The shared pointer below
    // likewise keeps one map for the whole preparation, even if `playInfo` takes another.
    const engine::Ref<PuxGameField> field(&gameField);
    const std::shared_ptr<const MapInfo> map = S().playInfo ? S().playInfo->PuxMapData : nullptr;
    DebugNumOfBrokenVirus(0);
    if (liquidEffectBG)
        if (auto* liquid = liquidEffectBG->LiquidAnimationObject()) liquid->SetActive(false);

    // Without a map the type is NONE, which takes the LoadBG branch; the mission widget, the score
    // widget and the button set-up are then skipped.
    const proto::GameMapType mapType = map ? map->mapType : proto::GAME_MAP_TYPE_NONE;
    if (mapType == proto::GAME_MAP_TYPE_EVENT_STAGE) {
        co_await CoEventStageBackground();
        if (auto* image = imgBackground.Get()) {
            // A failed load keeps the picture the image had. The image is shown either way, since
            // the wait further down ends on its being active.
            if (sprEventStageBackground) image->sprite = sprEventStageBackground;
            image->gameObject().SetActive(true);
        }
    } else if (mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) {
        co_await CoBonusStageBackground();
        if (auto* image = imgBackground.Get()) {
            if (_bonusStageBackground) image->sprite = _bonusStageBackground;
            image->gameObject().SetActive(true);
        }
        if (S().loadBonusStageOverlay && map) {
            engine::Transform* parent = imgBackground ? &imgBackground->transform() : nullptr;
            auto overlay = S().loadBonusStageOverlay(*map, parent);
            co_await overlay;
        }
    } else {
        // LoadBG can return before the picture has come, so showing the image is left to the
        // callback. By then LoadBG may also have set `animBackground` from a loaded effect, which
        // is why it is looked up inside; it goes off and on before Play so that it begins anew.
        LoadBG([this] {
            if (auto* image = imgBackground.Get()) image->gameObject().SetActive(true);
            if (auto* anim = animBackground.Get()) {
                anim->gameObject().SetActive(false);
                anim->gameObject().SetActive(true);
                anim->Play();
            }
        });
    }
    if (imgBackground) {
        // Only the LoadBG branch can still be pending here, as the other two have already
        // activated the image. A destroyed image counts as done, so the wait does not hang on it.
        auto active = engine::WaitUntil([this] { return !imgBackground || imgBackground->gameObject().activeSelf(); });
        if (!imgBackground->gameObject().activeSelf()) co_await active;
    }
    if (_animHash_LiquidCreation == 0) _animHash_LiquidCreation = engine::Animator::StringToHash(kLiquidCreation);
    if (_animHash_LiquidDestroy == 0) _animHash_LiquidDestroy = engine::Animator::StringToHash(kLiquidDestroy);

    if (!field) co_return;
    // Called by its qualified name to run the base step for the launcher and the combo display.
    // The field is stored right after it and before the widgets load, because CoLoadMissionWidget
    // initialises the mission through `_puxsGameField`.
    PuxPanelPlay::OnGameReady(*field);
    _puxsGameField = field;
    gameObject().SetActive(true);
    if (auto* board = field->GameBoard()) board->gameObject().SetActive(true);

    if (map) co_await CoLoadMissionWidget(map);
    if (map) co_await CoLoadScoreWidget(map);
    // Both widget loads can take several frames, so the field is tested anew before the parts
    // below receive it.
    if (!field) co_return;

    InitActiveItemSlots();
    if (hiddenStageReward) hiddenStageReward->OnInit(*field);
    // A panel readied again first drops the decoration of the previous game. A new one is made
    // only for a hidden stage, so other map types end up with none.
    if (auto* old = _curBgObject.Get()) engine::Destroy(old);
    _curBgObject = nullptr;
    if (mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE && hiddenStageBG)
        _curBgObject = engine::Instantiate(*hiddenStageBG, bgParent ? bgParent.Get() : nullptr);

    if (playLimit) playLimit->OnGameReady(*field);
    if (auto* skill = characterSkill.Get()) {
        skill->OnGameReady(*field);
        const proto::CharacterCode main = S().playInfo->User[0].characterInfo[0].characterCode.Value();
        // The callback can run after the field has gone, so it holds the Ref, tests it, and asks
        // for the board at that moment.
        skill->SetSkill(main, [field] {
            if (field)
                if (auto* board = field->GameBoard()) board->isSkillOn(true);
        });
    }
    if (liquidEffectBG) liquidEffectBG->OnGameReady();
    // Hidden until CoStartDirecting shows the arrows together with the liquid.
    ShowLiquidArrow(false);
    if (auto* effect = _delBlockItemEffect.Get()) effect->SetActive(false);
    if (S().tutorial) S().tutorial->InitSpeechBubble();
    if (map) SetUpButtonsAndPads(*map);
}

// The hint button and the item area exclude each other. On a normal map with two items, the hint
// is hidden, the area shows and the right pad takes sprite 0; with no items the hint shows, the
// area hides and the pad takes sprite 1. A tutorial map has neither hint nor pause button. The
// right pad is entry 1, hence the test for more than one pad.
void PuxsPanelPlay::SetUpButtonsAndPads(const MapInfo& map) {
    const auto items = ActiveItems();
    const bool hasItems = items && !items->empty();
    const bool tutorial = map.mapType == proto::GAME_MAP_TYPE_TUTORIAL;
    if (auto* hint = hintButton.Get()) hint->gameObject().SetActive(!tutorial && !hasItems);
    if (launchPads.size() > 1) {
        if (auto* area = itemArea.Get()) area->SetActive(hasItems);
        if (auto* pad = launchPads[1].Get()) pad->sprite = launchPadRightBGSprites[hasItems ? 0 : 1];
    }
    if (auto* pause = btnPause.Get()) pause->gameObject().SetActive(!tutorial);
}

// Bonus and hidden stages load a widget of their own; other maps use whatever `gameMission`
// already holds. The map comes in by value so that the shared pointer lives as long as the task.
engine::Task PuxsPanelPlay::CoLoadMissionWidget(std::shared_ptr<const MapInfo> map) {
    const bool bonus = map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
    const bool hidden = map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE;
    engine::Transform* parent = mission ? mission.Get() : nullptr;
    if ((bonus || hidden) && S().loadMissionWidget) {
        auto result = std::make_shared<Reported<PuxsPanelMission*>>();
        S().loadMissionWidget(bonus ? "Mission_BonusStage" : "Mission_HiddenStage", parent,
                                    [result](PuxsPanelMission* widget) {
                                        result->done = true;
                                        result->value = widget;
                                    });
        auto loaded = engine::WaitUntil([result] { return result->done; });
        // The loader may answer inside the call itself; the task then goes on without waiting.
        if (!result->done) co_await loaded;
        if (result->value) {
            // A null answer keeps the present widget. The old widget's object is destroyed only
            // when a different widget replaces it, since a loader may hand back the same one.
            if (gameMission && gameMission != result->value)
                if (auto* old = gameMission->MissionObject()) engine::Destroy(old);
            gameMission = result->value;
        }
    }
    if (!gameMission) co_return;
    if (auto* object = gameMission->MissionObject(); object && parent) object->transform().SetParent(parent);
    // Also runs for a widget kept from an earlier game, so each ready preparation sets the mission
    // up again.
    if (auto* field = _puxsGameField.Get()) gameMission->OnInit(*field);
}

engine::Task PuxsPanelPlay::CoLoadScoreWidget(std::shared_ptr<const MapInfo> map) {
    // These two map types neither load a score widget nor initialise one left from an earlier
    // game.
    if (map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE || map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE)
        co_return;
    // Loaded at most once while the widget lasts; later games reuse it and only run OnInit again.
    // A null answer leaves it unset, so the next game asks again.
    if (!gameScore && S().loadScorePanel) {
        auto result = std::make_shared<Reported<PuxsPanelScore*>>();
        S().loadScorePanel(*map, scoreHolder ? scoreHolder.Get() : nullptr,
                                 [result](PuxsPanelScore* score) {
                                     result->done = true;
                                     result->value = score;
                                 });
        auto loaded = engine::WaitUntil([result] { return result->done; });
        if (!result->done) co_await loaded;
        if (result->value) gameScore = result->value;
    }
    if (gameScore) gameScore->OnInit(kScoreGaugeLength);
}

// ---- Backgrounds ----

void PuxsPanelPlay::LoadBG(std::function<void()> onComplete) {
    if (!imgBackground || !S().playInfo) {
        if (onComplete) onComplete();
        return;
    }
    const MapInfo* map = Map();
    const bool eventWorld = map && map->mapType == proto::GAME_MAP_TYPE_EVENT_WORLD;
    // World numbers start at 1: a `worldIndex` of 0 gives "worldmap.world1" and "Background_w1",
    // and 3 gives "worldmap.world3" and "Background_w3". The event world ignores the index and
    // uses fixed names.
    const std::int32_t world = map ? std::max(1, map->worldIndex) : 1;
    const std::string bundle = eventWorld ? "eventworld.world1" : "worldmap.world" + std::to_string(world);
    const std::string sprite = eventWorld ? "Background_w" : "Background_w" + std::to_string(world);
    const std::string effect = eventWorld ? "EF_Block_StarBit_BG" : "";

    // What came puts itself into the image; onComplete runs in every case.
    auto finish = [this, onComplete](engine::Sprite loaded, engine::GameObject* effectObject) {
        if (auto* image = imgBackground.Get()) {
            if (loaded) image->sprite = loaded;
            // A loaded effect is adopted only while the panel has no background animation, so one
            // set in the scene or by an earlier load is kept.
            if (!animBackground && effectObject) {
                effectObject->transform().SetParent(&image->transform());
                animBackground = effectObject->GetComponent<engine::Animation>();
            }
        }
        if (onComplete) onComplete();
    };
    // The name is written only after a sprite has arrived, so a match means `sprBackground` holds
    // that picture and it can be reused at once. After a failed load the name is unchanged and the
    // next call asks again.
    if (curBackgroundName == sprite) {
        finish(sprBackground, nullptr);
        return;
    }
    auto loaded = std::make_shared<Reported<std::optional<engine::Sprite>>>();
    const bool requested = S().loadSprite &&
                           S().loadSprite(bundle, sprite, [loaded](std::optional<engine::Sprite> s) {
                               loaded->done = true;
                               loaded->value = std::move(s);
                           });
    // False means no request was made and no answer will come, so waiting for one would never end;
    // the callback runs now, with no new sprite.
    if (!requested) {
        finish({}, nullptr);
        return;
    }
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its own frame, whereas captures stay in the closure, which is gone once
    // LoadBG returns.
    auto task = [](PuxsPanelPlay* self, std::shared_ptr<Reported<std::optional<engine::Sprite>>> loaded,
                   std::string bundle, std::string sprite, std::string effect,
                   std::function<void(engine::Sprite, engine::GameObject*)> finish) -> engine::Task {
        auto wait = engine::WaitUntil([loaded] { return loaded->done; });
        if (!loaded->done) co_await wait;
        auto made = std::make_shared<Reported<engine::GameObject*>>();
        // The effect is asked for after the sprite request has been answered, and only for the
        // event world, as `effect` is empty otherwise.
        if (!effect.empty() && self->S().loadEffect) {
            self->S().loadEffect(bundle, effect, nullptr, [made](engine::GameObject* o) {
                made->done = true;
                made->value = o;
            });
            auto waitEffect = engine::WaitUntil([made] { return made->done; });
            if (!made->done) co_await waitEffect;
        }
        // An empty optional and an empty sprite both count as a failed load. Leaving before the
        // name is stored is what lets a later call try again.
        if (!loaded->value || !*loaded->value) {
            finish({}, nullptr);
            co_return;
        }
        self->curBackgroundName = sprite;
        self->sprBackground = *loaded->value;
        finish(self->sprBackground, made->value);
    };
    StartTask(task(this, loaded, bundle, sprite, effect, finish));
}

engine::Task PuxsPanelPlay::CoEventStageBackground() {
    // Bounded: an asset that never comes must not keep the stage from
    // starting; the image then keeps what it had.
    for (std::int32_t tries = 0; !sprEventStageBackground && tries < kBackgroundTries; ++tries) {
        auto loaded = std::make_shared<Reported<std::optional<engine::Sprite>>>();
        const bool requested =
            S().loadSprite &&
            S().loadSprite("textures", "EventStage_bg_ingame_01", [loaded](std::optional<engine::Sprite> s) {
                loaded->done = true;
                loaded->value = std::move(s);
            });
        if (requested) {
            auto wait = engine::WaitUntil([loaded] { return loaded->done; });
            if (!loaded->done) co_await wait;
            if (loaded->value && *loaded->value) sprEventStageBackground = *loaded->value;
        }
        // The pause follows every try, a successful one too, so a first load takes at least
        // `kBackgroundRetrySeconds`. With the sprite kept from an earlier game the loop is not
        // entered and nothing waits.
        co_await engine::WaitForSeconds(kBackgroundRetrySeconds);
    }
    if (!sprEventStageBackground) engine::Debug::LogWarning("PuxsPanelPlay: event-stage background not loaded");
}

engine::Task PuxsPanelPlay::CoBonusStageBackground() {
    // Works like CoEventStageBackground but keeps its picture in a member of its own, so loading
    // one never replaces the other. A refused request uses up a try just as a failed one does.
    for (std::int32_t tries = 0; !_bonusStageBackground && tries < kBackgroundTries; ++tries) {
        auto loaded = std::make_shared<Reported<std::optional<engine::Sprite>>>();
        const bool requested =
            S().loadSprite &&
            S().loadSprite("textures", "Background_bonusStage", [loaded](std::optional<engine::Sprite> s) {
                loaded->done = true;
                loaded->value = std::move(s);
            });
        if (requested) {
            auto wait = engine::WaitUntil([loaded] { return loaded->done; });
            if (!loaded->done) co_await wait;
            if (loaded->value && *loaded->value) _bonusStageBackground = *loaded->value;
        }
        co_await engine::WaitForSeconds(kBackgroundRetrySeconds);
    }
    if (!_bonusStageBackground) engine::Debug::LogWarning("PuxsPanelPlay: bonus-stage background not loaded");
}

// ---- Start directing ----

void PuxsPanelPlay::OnMissionCheck() {
    CheckApplyItem();
    ShowFinishLine(false);
    if (regenInfo) regenInfo->InitRegenArrow();
    // One directing at a time: a second would apply the items twice.
    StopTask(_coStartDirecting);
    _coStartDirecting = StartTask(CoStartDirecting());
}

// Plays the opening in fixed steps. With no indicator, mission blocks, applied items or skill
// directing, the waits come to 1.0 + 1.0 + 2.5 + 1.0 + 0.1 = 5.6 seconds plus one frame; an
// indicator still shown adds 1.5. Parts that are missing are skipped, but their waits mostly
// remain, so the pace stays alike.
engine::Task PuxsPanelPlay::CoStartDirecting() {
    GlobalPlayInfo& info = *S().playInfo;
    // Held as a Ref because the object can be destroyed during the waits before it is shown.
    engine::Ref<engine::GameObject> liquid(liquidEffectBG ? liquidEffectBG->LiquidAnimationObject() : nullptr);
    if (liquid) liquid->SetActive(false);
    if (gameCharacter) gameCharacter->OnGameReady();

    if (S().indicator.IsShown()) {
        co_await engine::WaitForSeconds(1.5);
        S().indicator.Hide();
        co_await engine::WaitForSeconds(1.0);
    } else {
        co_await engine::WaitForSeconds(1.0);
    }

    if (liquid) {
        liquid->SetActive(true);
        if (auto* animator = liquid->GetComponent<engine::Animator>()) {
            animator->SetEnabled(true);
            animator->Play(kLiquidCreation, -1, 0.0f);
        }
    }
    ShowLiquidArrow(true);
    PlaySound(Key_(SOUND_GAME_PUXS::Game_Infection));
    co_await engine::WaitForSeconds(1.0);

    SetTutorialCondition(PanelTutorialEvent::IngameBeforeReadyGo);
    // Leaves the condition standing for one frame before the mission notice opens.
    co_await engine::NextFrame();

    // Kept across the wait so that the notice is closed with the same map it was opened with, even
    // if `playInfo` gets another in between.
    const std::shared_ptr<const MapInfo> map = info.PuxMapData;
    if (S().popups && map) S().popups->OpenMissionNotice(*map);
    PlaySound(Key_(SOUND_GAME_PUXS::Play_Mission));
    co_await engine::WaitForSeconds(2.5);
    if (S().popups && map) S().popups->CloseMissionNotice(*map);

    co_await CoMissionMarks();
    co_await CoStartItems();
    // Cleared only now because CoStartItems reads the flag at its end to decide on its closing
    // wait.
    _isApplyItem = false;

    if (S().subCharacterSkillDirecting) {
        auto skills = S().subCharacterSkillDirecting([this] {
            if (playLimit) playLimit->ShowExtraCountOrTimeEffect();
        });
        co_await skills;
    } else {
        co_await engine::WaitForSeconds(0.1);
    }
    // Starts CoAnimEndCheck through the game-state subscription. It comes after the items and
    // skills, so the countdown does not begin while they are still being applied, and pill
    // spawning is allowed only after it.
    info.SetGameState(GameState::CountDown);
    if (auto* board = Board()) board->SetAllowedSpawnOfPill();
}

engine::Task PuxsPanelPlay::CoMissionMarks() {
    // Without a mission widget there are no marks; the closing wait stays.
    std::vector<engine::Ref<engine::GameObject>> blocks;
    if (gameMission)
        for (auto* block : gameMission->CurMissionBlocks()) blocks.emplace_back(block);
    for (const auto& block : blocks) {
        co_await engine::WaitForSeconds(0.15);
        if (!block || !block->activeInHierarchy()) continue;
        if (auto* tween = block->GetComponent<engine::TweenScale>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
        if (S().playBlockEffect)
            S().playBlockEffect(1, block->transform().position() - engine::Vector3{0.0f, 9.0f, 0.0f});
    }
    co_await engine::WaitForSeconds(1.0);
}

void PuxsPanelPlay::ShowItemIcon(engine::Image* image, proto::ItemCode code) const {
    if (!image) return;
    image->sprite = S().items.Icon(code);
    const engine::Rect rect = image->sprite.rect();
    // Each axis is scaled by itself so that both sides come to `kItemIconSize`: a sprite twice
    // that wide and exactly that tall gets 0.5 and 1. A sprite with an empty rect would divide by
    // zero, so the scale is left alone.
    if (rect.width > 0 && rect.height > 0)
        image->transform().localScale = {kItemIconSize / rect.width, kItemIconSize / rect.height, 1.0f};
}

// Shows what was granted, then applies it once the notice is hidden again: 3 seconds for a failure
// bonus, 4 for a random-box item. The item comes by value because the task outlives the call that
// made it and the play info may change meanwhile.
engine::Task PuxsPanelPlay::CoShowGrantedItem(proto::StageItemData item, bool failBonus) {
    const proto::ItemCode code = item.itemid();
    const float value = item.appliedvalue();
    if (failBonus) {
        if (S().tutorial) {
            S().tutorial->ShowSpeechBubble(_scriptWhenGetFailureItem);
            // The failure bonus holds the whole start directing until the bubble is closed; there
            // is no time limit. A tutorial service that goes away ends the wait too.
            auto closed = engine::WaitWhile([this] {
                return S().tutorial && S().tutorial->IsSpeechBubbleActive();
            });
            if (S().tutorial->IsSpeechBubbleActive()) co_await closed;
        }
        ShowItemIcon(failureBonusItem.Get(), code);
        if (auto* notice = FailureBonusItemAnimation.Get()) notice->SetActive(true);
        if (auto* text = failureBonusItemText.Get()) text->text = ItemValueToString(code, value);
        PlaySound(Key_(SOUND_GAME_PUXS::Game_Failure_Bonus));
        co_await engine::WaitForSeconds(3.0);
        if (auto* notice = FailureBonusItemAnimation.Get()) notice->SetActive(false);
    } else {
        ShowItemIcon(selectedRandomItem.Get(), code);
        if (auto* notice = randomItemAnimation.Get()) notice->SetActive(true);
        PlaySound(Key_(SOUND_GAME_PUXS::Play_Apply_Random_Box_Item));
        if (auto* text = selectedRandomItemText.Get()) text->text = ItemValueToString(code, value);
        co_await engine::WaitForSeconds(4.0);
        if (auto* notice = randomItemAnimation.Get()) notice->SetActive(false);
    }
    co_await ApplyItem(code, value);
}

namespace {
// A granted item counts when it names an item (0 is no code at all).
bool Granted(const proto::StageItemData& item) {
    return item.itemid() != proto::ITEM_CODE_NONE && item.itemid() != 0;
}
}  // namespace

// Applies items in a fixed order, one finishing before the next begins: the failure bonus, the
// random-box item, then the chosen ones.
engine::Task PuxsPanelPlay::CoStartItems() {
    GlobalPlayInfo& info = *S().playInfo;
    if (Granted(info.failBonusItem)) co_await CoShowGrantedItem(info.failBonusItem, true);
    if (Granted(info.randomBoxItem)) co_await CoShowGrantedItem(info.randomBoxItem, false);

    // A copy, since ApplyItem is awaited inside the loop and a change to the list in `playInfo`
    // would invalidate the iteration.
    const std::vector<proto::ItemCode> codes = info.inGameApplyItem;
    const std::shared_ptr<const MapInfo> map = info.PuxMapData;
    for (const proto::ItemCode code : codes) {
        const proto::InReadyGameItemBaseData* row = S().items.Row(code);
        if (!row) {
            // No master row: nothing to apply and nothing to report.
            engine::Debug::LogWarning("PuxsPanelPlay: no ready item row for " + std::to_string(static_cast<int>(code)));
            continue;
        }
        co_await ApplyItem(code, row->itemvalue());
        // Without a map the item is still applied, only not reported. For three codes of which one
        // has no row, two are applied and tracked, followed by a single flush.
        if (map) {
            S().analytics.TrackStageItem(kItemReasonGamePlay, code, 1, map->worldIndex, map->chapterIndex,
                                         map->mapType);
        }
    }
    if (!codes.empty()) S().analytics.Flush();
    if (_isApplyItem) co_await engine::WaitForSeconds(0.65);
}

// ---- Ready-go and start handshake ----

double PuxsPanelPlay::ReadyGoClipSeconds() const {
    const auto* anim = animReadyGo.Get();
    const auto* controller = anim ? anim->runtimeAnimatorController() : nullptr;
    // Zero stands for no animation or no clip; the caller then skips its remaining wait.
    if (!controller || controller->clips().empty()) return 0.0;
    return controller->clips().front().length;
}

// Runs from CountDown until the server has answered. A tutorial map leaves out the animation and
// the ready and go sounds, but still stops the music and goes through the same handshake.
engine::Task PuxsPanelPlay::CoAnimEndCheck() {
    const bool tutorial = IsTutorialMap();
    if (auto* anim = animReadyGo.Get(); anim && !tutorial) anim->gameObject().SetActive(true);
    co_await engine::WaitForSeconds(0.1);
    S().sounds.StopBgm();
    if (!tutorial) {
        PlaySound(Key_(SOUND_GAME_PUXS::Play_Ready));
        co_await engine::WaitForSeconds(1.0);
        PlaySound(Key_(SOUND_GAME_PUXS::Play_Go));
        // With the 1.1 seconds already waited, the animation is hidden 0.3 seconds after the
        // clip's length: a 2.0 second clip leaves a rest of 1.2, so 2.3 in all. A clip of 0.8
        // seconds or less adds no wait.
        const double rest = ReadyGoClipSeconds() - 0.8;
        if (rest > 0.0) co_await engine::WaitForSeconds(rest);
    }
    if (auto* anim = animReadyGo.Get()) anim->gameObject().SetActive(false);
    SetTutorialCondition(PanelTutorialEvent::IngameAfterReadyGo);
    co_await engine::NextFrame();
    if (regenInfo) regenInfo->StartRegenArrow();

    // A connection alone is not enough; the message goes out only when the session is logged in as
    // well.
    const auto linkUp = [this] {
        return S().link && S().link->IsConnected() && S().link->IsLoggedIn();
    };
    // Each try sends the ready message once and polls for the answer for `kTimeoutSeconds`.
    // Waiting for the link comes before the clock starts, so it does not count against the try.
    for (std::int32_t tries = 0; tries < kReadyTries; ++tries) {
        if (!linkUp()) {
            auto up = engine::WaitUntil(linkUp);
            co_await up;
        }
        // Once the state has left CountDown nothing more is sent, but the task still waits for the
        // answer.
        if (State() == GameState::CountDown && S().server) S().server->Send(proto::GameReadyMsg());
        double elapsed = 0.0;
        while (elapsed < kTimeoutSeconds) {
            if (S().onGameReadyRes && S().onGameReadyRes()) co_return;
            co_await engine::NextFrame();
            elapsed += engine::Engine::Instance().time().deltaTime();
        }
        // The loop can end right after a frame in which the answer came; this last look keeps the
        // task from sending again or reporting a timeout in that case.
        if (S().onGameReadyRes && S().onGameReadyRes()) co_return;
    }
    OnHandshakeTimeout();
}

void PuxsPanelPlay::OnHandshakeTimeout() {
    if (!_puxsGameField || !S().boxes) return;
    GlobalPlayInfo* info = S().playInfo;
    PuxBoardScenes* scenes = S().scenes;
    // The callback captures the two pointers and not `this`, so it does not touch the panel, which
    // may be gone by the time the player closes the box.
    S().boxes->OpenErrorBox(proto::TIMEOUT, OVER_THE_TUTORIAL, true, [info, scenes](PopupResult result) {
        if (result == PopupResult::NONE || !scenes) return;
        // The player may have reached the lobby while the box was open; neither the state nor the
        // scene is changed then.
        if (scenes->CurrentMainScene() == SCENE_TYPE::LobbyScene) return;
        // The state is reset before the scene change is asked for.
        if (info) info->SetGameState(GameState::None);
        scenes->GoToScene(SCENE_TYPE::LobbyScene);
    });
}

// ---- End directing ----

void PuxsPanelPlay::ShowGameEndDirecting() {
    if (!_puxsGameField) return;
    // Replaces a directing still in its wait, so that the clear result is not sent by both.
    StopTask(_coEndDirecting);
    _coEndDirecting = StartTask(CoEndDirecting());
}

engine::Task PuxsPanelPlay::CoEndDirecting() {
    S().playInfo->SetGameState(GameState::ClearBreak);
    if (auto* board = Board()) board->gameLogic.OnBreak_StageClear();
    if (liquidEffectBG)
        if (auto* liquid = liquidEffectBG->LiquidAnimationObject())
            if (auto* animator = liquid->GetComponent<engine::Animator>()) animator->Play(kLiquidDestroy, -1, 0.0f);
    PlaySound(Key_(SOUND_GAME_PUXS::Game_Cure));
    co_await engine::WaitForSeconds(0.6);
    if (auto* board = Board()) board->SendGameEnd(proto::GAME_END_TYPE_CLEAR);
}

// ---- Liquid arrows ----

void PuxsPanelPlay::ShowLiquidArrow(bool show) {
    auto* arrows = liquidArrowBG.Get();
    if (!arrows) return;
    arrows->SetActive(show);
    // Hiding leaves the tweens as they are; each showing rewinds them, so the arrows begin from
    // their first position and alpha every time.
    if (!show) return;
    for (auto* tween : arrows->GetComponentsInChildren<engine::TweenPosition>(true)) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    for (auto* tween : arrows->GetComponentsInChildren<engine::TweenAlpha>(true)) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

}  // namespace tavor
