/*
 * Builds the whole world of a result popup test and records what the popups do to it. SetUp makes
 * the engine, stores and panel first, then empties the records, and installs the services last, so
 * nothing from the set-up itself is counted. The service callbacks read switches and write records
 * that are plain members of the fixture; a test flips a switch, runs frames and compares the
 * records. The server is not rebuilt between set-ups, so its messages are read from saved start
 * positions. TearDown removes the services before the engine is reset.
 */
#pragma once
// A fresh engine with the popup stack, the message boxes, stand-ins for the
// shop and the purchase confirmation, the player and play stores over a
// scripted game server, a result panel with recorded doors, and the result
// popups' services installed with recorders. Frames are 1/64 s (exact in
// binary), so waits of 0.05 s and more land on known frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/TextService.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/PuxsPanelResult.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"

namespace tavor {
namespace test {

// Stand-ins of later subsystems' popups, known by their class names (kept
// apart from the real classes a test binary may also hold).
class PopupShop : public PopupBase {
public:
    // The engine creates the component without arguments, so the place to record into is a static
    // pointer. The fixture sets it in SetUp and clears it in TearDown; while it is null, showing
    // the popup records nothing.
    static inline std::vector<std::any>* opened = nullptr;
    void OnShow(const PopupParam& param) override {
        if (opened) opened->push_back(param);
    }
};
class PopupConfirmPurchase : public PopupBase {
public:
    static inline std::vector<std::any>* opened = nullptr;
    void OnShow(const PopupParam& param) override {
        if (opened) opened->push_back(param);
    }
};

// Texts read "<file>/<label>"; a format label keeps a "{0}" to fill.
class NamingTexts final : public ITextService {
public:
    MS_LANG_TYPE language() override { return MS_LANG_TYPE::Max; }
    std::string GetRichText(std::string_view file, std::string_view label, int) override {
        std::string text = std::string(file) + "/" + std::string(label);
        // Only these two labels get a slot to fill. All others come back bare, for example
        // "Scene_Game_Single/Continue_Pill".
        if (label == "Single_Stage_Result" || label == "Single_Stage_Fail") text += " {0}";
        return text;
    }
    // The language does not change in these tests, so the listener is dropped and an empty
    // subscription returned.
    engine::Subscription AddLanguageChangeListener(std::function<void()>) override { return {}; }
    std::int32_t RevisionNumber() override { return 0; }
    void Initialize() override {}
};

class ResultPopupsFixture : public ::testing::Test {
protected:
    // A power of two keeps sums of frame times exact: 32 frames are precisely half a second.
    static constexpr double kFrame = 1.0 / 64.0;
    static constexpr std::int32_t kRelaySeconds = 20;
    static constexpr std::int32_t kRelayPills = 5;
    // Used both for the master row and for the expected values in the tests, so the two cannot
    // drift apart.
    static constexpr std::int32_t kContinuePrice = 30;

    struct Confirmation {
        std::vector<std::string> ids;
        std::function<void(const Error&, std::int32_t, std::int32_t)> onDone;
    };

    // The store is bound to the fixture's lifetime and not to SetUp, so it stays in place when a
    // table of cases tears down and sets up again.
    ResultPopupsFixture() { platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>()); }
    ~ResultPopupsFixture() override { platform::SetPreferences(nullptr); }

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        SetTextService(std::make_shared<NamingTexts>());
        doors = RecordingResultDoors{};
        indicator = RecordingIndicator{};
        networkRetry.SetValue(false);
        // The master data holds only what the result popups need here: the last chapter, the
        // seconds and pills granted by a continue, and one price row.
        proto::MasterDataRes part;
        auto* game = part.mutable_drquillobasedata()->mutable_game();
        game->set_lastchapternumber(1);
        game->set_relaygametimelimit(kRelaySeconds);
        game->set_relaygamepillmovelimitcount(kRelayPills);
        proto::InReadyGameItemBaseData row;
        row.set_idx(1);
        // This single row prices the continue on time stages as well, although it carries the
        // move-count code.
        row.set_itemid(proto::ITEM_CODE_CONTINUE_MOVECOUNT);
        row.set_price(kContinuePrice);
        (*part.mutable_inreadygameitembasedata())[1] = row;
        master.SaveMaster(part);
        // Both stores are replaced on each SetUp. Pointers taken from them earlier are invalid
        // from here on, which is why the services are installed again below.
        myInfo = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        link = std::make_unique<ScriptedStageLink>(server);

        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        RegisterMessageBoxTemplates(engine::Engine::Instance().resources());
        RegisterStandIn<PopupShop>();
        RegisterStandIn<PopupConfirmPurchase>();
        PopupShop::opened = &shops;
        PopupConfirmPurchase::opened = &confirmations;

        auto* fieldObject = engine::Engine::Instance().CreateObject("Field");
        // The field component is added to an inactive object, because the panel needs a field to
        // start on but not a running one.
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxsGameField>();
        panel = PuxsPanelResult::MakeWidget("PuxsPanelResult");
        // The reference members have to be bound at construction, so they are named in the braces.
        // The pointers are filled in afterwards.
        PuxsPanelResultServices ps{.sounds = doors, .popups = doors.popups, .scenes = doors};
        ps.playInfo = playInfo.get();
        ps.link = link.get();
        ps.indicator = &indicator;
        ps.progress = &myInfo->singleGameInfo;
        ps.doors = doors.Doors();
        panel->SetServices(std::move(ps));
        panel->OnStart(*field);
        Step();
        // Starting the panel and running a frame may already leave traces. They are wiped before
        // the popups' services go in.
        ResetRecords();
        InstallServices();
    }
    // A table of cases sets up again over the same server: every record
    // starts empty, and only what the server gets from here on counts.
    void ResetRecords() {
        connection.connected = true;
        serviceAvailable = true;
        freeContinueEvent = false;
        eventRoundOne = false;
        discount = nullptr;
        confirmationsSent.clear();
        forcedMissionClears = 0;
        sounds.played.clear();
        sounds.stops.clear();
        analytics.events.clear();
        skillRefreshes = extraEffects = 0;
        diamondEvents.clear();
        propertyEvents.clear();
        barCoins.clear();
        shops.clear();
        confirmations.clear();
        // The server's lists are not cleared; their present lengths become the starting points. If
        // an earlier case left 3 requests, reading begins at index 3.
        requestBase = server.Requests().size();
        oneWayBase = server.OneWay().size();
    }
    void TearDown() override {
        // The installed callbacks capture this fixture and hold raw pointers into its stores, so
        // they go first, before the engine and its popups are taken apart.
        installed = {};
        PopupShop::opened = nullptr;
        PopupConfirmPurchase::opened = nullptr;
        SetTextService(nullptr);
        engine::Engine::ResetForTests();
    }

    // Registers a template under the built-in folder plus the class name, the name under which the
    // popup is later opened and closed. The class itself therefore decides which popup it stands
    // in for.
    template <class T>
    void RegisterStandIn() {
        engine::Engine::Instance().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(), [](engine::Transform* parent) {
                auto* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                // The type of go depends on T through the call that creates it, so the compiler
                // needs the word template to parse this member call.
                go->template AddComponent<T>();
                return go;
            });
    }

    // The callbacks look at the switches when they are called, not when they are installed. A test
    // can therefore change serviceAvailable or freeContinueEvent while a popup is open.
    void InstallServices() {
        ResultPopupServices s{.sounds = sounds, .connection = connection, .analytics = analytics};
        s.playInfo = playInfo.get();
        s.myInfo = myInfo.get();
        s.master = &master;
        s.server = &server;
        s.completeTransaction = [this](const std::vector<std::string>& ids,
                                       std::function<void(const Error&, std::int32_t, std::int32_t)> onDone) {
            // Only stores the ids and the callback. The completion stays pending until the test
            // calls onDone, so it can choose the result and the moment.
            confirmationsSent.push_back(Confirmation{ids, std::move(onDone)});
        };
        s.forceToClearAllMission = [this] { ++forcedMissionClears; };
        s.networkRetryShown = &networkRetry;
        s.checkServiceAvailable = [this] { return serviceAvailable; };
        s.trackDiamondsEvent = [this](const std::string& reason, const std::string& detail) {
            diamondEvents.push_back(reason + ":" + detail);
        };
        s.trackPropertyEvent = [this](proto::PropertyType type, std::int32_t amount, std::int32_t balance) {
            propertyEvents.push_back({static_cast<int>(type), amount, balance});
        };
        s.addCoinsToBar = [this](std::int32_t coins) { barCoins.push_back(coins); };
        s.canFreeContinue = [this] { return freeContinueEvent; };
        // Hands out whatever the test has pointed discount at, without owning it. Null means that
        // no discount event is running.
        s.continueDiscountEvent = [this]() -> IContinueDiscountEvent* { return discount; };
        s.isEventRoundOne = [this] { return eventRoundOne; };
        s.refreshSkillButton = [this] { ++skillRefreshes; };
        s.showExtraCountOrTimeEffect = [this] { ++extraEffects; };
        // Runs after the defaults and before the install, so a test can replace any single service
        // and keep the rest.
        if (customize) customize(s);
        installed = ResultPopupLinks::Install(std::move(s));
    }

    static MapInfo Map(const std::string& id, proto::GameMapType type, std::int32_t main, std::int32_t sub = 0,
                       std::int32_t playType = 1) {
        StageMapBuilder builder(6, 8);
        builder.Id(id).Type(type, main, sub);
        builder.Map().rule.playType = playType;
        return builder.Build();
    }
    void Play(MapInfo map, proto::GameEndType end = proto::GAME_END_TYPE_TIMEOVER) {
        // The map is moved into a shared pointer of its own, so later changes to the test's copy
        // do not reach the game.
        playInfo->PuxMapData = std::make_shared<MapInfo>(std::move(map));
        playInfo->gameEndType.SetValue(end);
    }
    void GiveItem(proto::ItemCode code, std::int32_t quantity) {
        proto::ItemData item;
        item.set_itemid(code);
        item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
        item.set_quantity(quantity);
        myInfo->AddItem(code, item);
    }

    void Step(int n = 1) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Rounds up to whole frames: 0.05 s is 3.2 frames and gives 4, while 0.5 s gives exactly 32.
    // The tiny subtraction stops a rounding error just above a whole number from adding a frame.
    static int FramesOf(double seconds) { return static_cast<int>(std::ceil(seconds * 64.0 - 1e-9)); }
    // Gives null both when no popup of that name is open and when the open one is of another
    // class.
    template <class T>
    T* Active() const {
        return dynamic_cast<T*>(stack->GetActivePopup(PopupNameOf<T>()));
    }
    bool IsOpen(const std::string& name) const { return stack->GetActivePopup(name) != nullptr; }
    std::vector<std::string> SoundKeys() const { return sounds.Keys(); }
    // Counts by key alone, whatever channel or play type was used.
    int CountSound(const std::string& key) const {
        int n = 0;
        for (const RecordingSounds::Played& s : sounds.played) n += s.key == key ? 1 : 0;
        return n;
    }
    // How often a channel was stopped.
    int Stops(SOUND_DATA_TYPE channel) const {
        return static_cast<int>(std::count(sounds.stops.begin(), sounds.stops.end(), channel));
    }

    // Declared before the stores and the link that refer to it. Members are destroyed in reverse
    // order, so the server outlives them.
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-result-popups", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> myInfo;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    std::unique_ptr<ScriptedStageLink> link;
    RecordingIndicator indicator;
    RecordingResultDoors doors;
    PuxsGameField* field = nullptr;
    PuxsPanelResult* panel = nullptr;
    PopupManager* stack = nullptr;
    // Holding this keeps the services installed; assigning an empty one removes them.
    engine::Subscription installed;
    // Takes effect at the next InstallServices, so it has to be set before SetUp or be followed by
    // another install.
    std::function<void(ResultPopupServices&)> customize;

    // Switches and records.
    RecordingConnection connection;
    bool serviceAvailable = true;
    bool freeContinueEvent = false;
    bool eventRoundOne = false;
    IContinueDiscountEvent* discount = nullptr;
    engine::ReactiveProperty<bool> networkRetry{false};
    std::vector<Confirmation> confirmationsSent;
    int forcedMissionClears = 0;
    // Positions in the server's two lists where the current set-up begins, one for requests and
    // one for one-way messages.
    std::size_t requestBase = 0;
    std::size_t oneWayBase = 0;
    RecordingSounds sounds;
    std::vector<std::string> diamondEvents;
    // Each entry holds the property type as a number, then the amount, then the balance.
    std::vector<std::array<int, 3>> propertyEvents;
    RecordingAnalytics analytics;
    std::vector<std::int32_t> barCoins;
    int skillRefreshes = 0;
    int extraEffects = 0;
    std::vector<std::any> shops;
    std::vector<std::any> confirmations;
};

// A child of `parent` named `name`, and one that holds a text.
inline engine::GameObject* AddObject(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}
// The text sits on a child object of its own, so it can be shown or hidden apart from its parent.
inline engine::Text* AddText(engine::GameObject& parent, const char* name) {
    return AddObject(parent, name)->AddComponent<engine::Text>();
}

}  // namespace test
}  // namespace tavor
