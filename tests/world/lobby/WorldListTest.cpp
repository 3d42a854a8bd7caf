// The lobby's world list: rows from the player's map, world rows (chapter
// slots from the bottom, colours, the hidden-stage box and its claim), the
// portrait and the scroll to the player's chapter, and the panel's opening
// and closing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "roles/NotificationBadges.h"
#include "foundation/RequiredHooks.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "rules/map/MapInfo.h"
#include "ui/widgets/RecyclingList.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"

namespace tavor::test {
namespace {

// Slots built in each row's view. The seven-chapter case relies on there being fewer slots than
// chapters.
constexpr int kSlots = 5;
// Slot j sits at y = -60 * (j + 1), so the five slots run from -60 at the top to -300 at the
// bottom. The scroll test's 300 and 240 come from here.
constexpr float kSlotStep = 60.0f;

// Stands in for an asynchronous template load: the callback runs one frame after the call, which
// is why OpenPanel steps frames. A null object plays the failed load. Both parameters are taken by
// value so that they live in the coroutine's frame across the wait.
engine::Task HandOver(engine::GameObject* object, std::function<void(engine::GameObject*)> onLoaded) {
    co_await engine::NextFrame();
    onLoaded(object);
}

// Builds a map, a panel and a row template by hand and drives them frame by frame. A test calls
// MakeMap first, then PlayerIn and HiddenStage as needed, then MakePanel and OpenPanel, because
// the rows are built from the progress data when the panel opens. Server requests and popups are
// not answered on their own: their callbacks are stored so that a test decides when, or whether,
// they reply. Most hooks write to one shared log, `calls`, so a test can check their order across
// sounds, indicator, popups and badges.
class WorldListTest : public ::testing::Test {
protected:
    // A captured reward request. Keeping the reply callback lets a test answer late, answer with
    // an error, or pass nullopt for no answer.
    struct Claim {
        std::int32_t world = 0;
        std::function<void(std::optional<proto::HiddenStageRewardRes>)> onReply;
    };
    // One opening of the star popup with the arguments it got. Calling onClosed plays the player
    // closing it.
    struct StarPopup {
        std::int32_t start = 0;
        std::int32_t max = 0;
        std::string mapId;
        std::function<void()> onClosed;
    };

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }
    // The engine's objects hold hooks that capture this fixture and references to its members.
    // Resetting here destroys them while those members still exist.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Each child gets a RectTransform at once; RowTemplate fetches it again to place the slots.
    engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // Steps whole frames of 1/60 s, so 20 frames advance the engine by a third of a second.
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 1.0 / 60.0); }

    // ---- Map: chapters per world, each with its first and last stage ----

    std::shared_ptr<SingleGameInfo::StageData> Stage(std::int32_t world, std::int32_t chapter, std::int32_t main,
                                                     proto::GameMapType type) {
        // The MapInfo and the stage message carry the same id, type and main index, so code that
        // reads either one sees the same stage.
        auto map = std::make_shared<MapInfo>();
        map->mapType = type;
        map->mainIndex = main;
        map->worldIndex = world;
        map->chapterNumber = chapter;
        map->id = MapInfo::MakeMapID(type, main, 0);
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->stage.set_mapid(map->id);
        stage->stage.set_maptype(type);
        stage->stage.set_mainindex(main);
        stage->mainIndex = main;
        stage->mapInfo = map;
        return stage;
    }
    // `chapters[w - 1]` chapters in world w, numbered on over the worlds.
    void MakeMap(const std::vector<int>& chapters, std::int32_t lastChapter) {
        // Counts chapters across the worlds and is not reset for each one: {2, 1, 2} gives world 1
        // chapters 1 and 2, world 2 chapter 3, and world 3 chapters 4 and 5.
        std::int32_t c = 0;
        for (std::size_t w = 1; w <= chapters.size(); ++w) {
            for (int i = 0; i < chapters[w - 1]; ++i) {
                ++c;
                const auto world = static_cast<std::int32_t>(w);
                // Only the ends of each 20-stage chapter are made, which is enough for the first
                // and last stage numbers. Chapter 2 gets stages 21 and 40.
                for (const std::int32_t main : {(c - 1) * 20 + 1, c * 20}) {
                    auto stage = Stage(world, c, main, proto::GAME_MAP_TYPE_STAGE);
                    // The first stage number is odd and gets 1 star, the last is even and gets 3.
                    // Each chapter thus holds 4 stars of a possible 6, the "4/6" that the row test
                    // expects.
                    stage->stage.set_star(main % 2 == 0 ? 3 : 1);
                    stage->stage.set_clear(true);
                    // The same stage object goes into both maps, so a change through one is seen
                    // through the other.
                    single.stageInfo[main][0] = stage;
                    single.chapterStage[c].push_back(stage);
                }
                single.chapterInfo[c].set_worldindex(world);
                single.chapterInfo[c].set_chapternumber(c);
            }
        }
        gameproto::MasterDataRes part;
        // The last chapter is kept twice: in the master for SingleGameInfo, and in `last` for the
        // controller's lastChapterNumber hook. It may be lower than the number of chapters made,
        // which leaves chapters past the end.
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(lastChapter);
        master.SaveMaster(part);
        last = lastChapter;
    }
    // For tests that run several cases in one fixture: resetting the engine does not touch this
    // progress data or the logs, so without this a case would see the previous one's stages and
    // calls. `applied`, `boxes`, `loads` and `ownedBadges` are not cleared here.
    void ResetProgress() {
        single.stageInfo.clear();
        single.hiddenStageInfo.clear();
        single.chapterStage.clear();
        single.chapterInfo.clear();
        single.worldInfo.clear();
        single.highestStage = nullptr;
        goTo.clear();
        claims.clear();
        starPopups.clear();
        calls.clear();
    }
    // The player stands in `chapter` (its first stage is the highest, with
    // no successor).
    void PlayerIn(std::int32_t chapter) { single.highestStage = single.chapterStage.at(chapter).front(); }
    // World w's hidden stage hangs off stage `main`.
    void HiddenStage(std::int32_t world, std::int32_t main, bool cleared, std::optional<bool> received) {
        // The hidden stage belongs to no chapter of its own and gets chapter number 0. Its main
        // index is what ties it to a chapter: stage 40 lies in chapter 2.
        auto hidden = Stage(world, 0, main, proto::GAME_MAP_TYPE_HIDDEN_STAGE);
        hidden->stage.set_clear(cleared);
        hidden->stage.set_star(cleared ? 3 : 0);
        single.hiddenStageInfo[main] = hidden;
        // With nullopt no world record is written at all, which differs from a record saying that
        // the reward was not received.
        if (received) {
            single.worldInfo[world].set_worldindex(world);
            single.worldInfo[world].set_hiddenstageclear(cleared);
            single.worldInfo[world].set_hiddenstagereward(*received);
        }
    }

    // ---- Panel ----

    engine::GameObject& RowTemplate() {
        // The prototype that the load hook hands over. The view's references are wired by hand
        // here, so a new required field of the row view has to be filled in here as well.
        auto& row = engine::Engine::Instance().resources().CreatePrototype("test.WorldListSlotView");
        row.AddComponent<engine::RectTransform>();
        auto* view = row.AddComponent<WorldListSlotView>();
        view->worldIndex = Child(row, "Title")->AddComponent<engine::Text>();
        view->back = row.AddComponent<engine::Image>();
        view->divide = Child(row, "Divide")->AddComponent<engine::Image>();
        view->imgWorld = Child(row, "Picture")->AddComponent<engine::Image>();
        engine::GameObject* worldButton = Child(row, "WorldButton");
        view->worldButton = worldButton->AddComponent<engine::Button>();
        // Each colour encodes its position, so a test can tell from one channel which entry was
        // picked: the 16th background has red 16/16 = 1.0, the 2nd has 2/16 = 0.125.
        for (int w = 1; w <= 16; ++w) {
            view->backColors.push_back({static_cast<float>(w) / 16.0f, 0, 0, 1});
            view->divideColors.push_back({0, static_cast<float>(w) / 16.0f, 0, 1});
        }
        // The font lists are kept shorter than the background lists, so a world past 8 has a
        // background entry but no font entry.
        for (int w = 1; w <= 8; ++w) {
            view->fontColors.push_back({0, 0, static_cast<float>(w) / 8.0f, 1});
            view->fontColors_StageNumber.push_back({0, static_cast<float>(w) / 8.0f, 0, 1});
        }
        // Chosen apart from the early worlds' entries: an unlocked world 2 would have a background
        // red of 0.125, not 0.5.
        view->backColor_locked = {0.5f, 0.5f, 0.5f, 1};
        view->fontColor_locked = {0.25f, 0.25f, 0.25f, 1};
        engine::GameObject* badgeObj = Child(row, "Badge");
        view->badge = badgeObj->AddComponent<WorldListBadge>();
        view->badge->back = badgeObj->AddComponent<engine::Image>();
        view->badge->badgeIcon = Child(*badgeObj, "Icon");
        engine::GameObject* boxObj = Child(row, "HiddenBox");
        auto* box = boxObj->AddComponent<WorldListHiddenBoxController>();
        box->animationComp = boxObj->AddComponent<engine::Animation>();
        box->rewardButton = Child(*boxObj, "Button")->AddComponent<engine::Button>();
        engine::GameObject* bubble = Child(*boxObj, "Bubble");
        box->rewardBubble = bubble->AddComponent<LobbyHiddenStageRewardBubble>();
        view->hiddenBox = box;
        // Slots are added from the top down, so chapterSlots.front() is the highest on screen and
        // back() is the bottom one, where a world's first chapter goes.
        for (int j = 0; j < kSlots; ++j) {
            engine::GameObject* slotObj = Child(row, "Slot" + std::to_string(j));
            slotObj->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -kSlotStep * static_cast<float>(j + 1)};
            auto* slot = slotObj->AddComponent<ChapterListSlotView>();
            slot->button = slotObj->AddComponent<engine::Button>();
            slot->chapterNumber = Child(*slotObj, "Chapter")->AddComponent<engine::Text>();
            view->chapterSlots.push_back(slot);
        }
        return row;
    }

    // Builds the panel around the current hooks but does not open it. One world's content is 120 +
    // 363 = 483 high, so a viewport of 2000 shows every row of the small maps, while 400 forces
    // scrolling and recycling.
    void MakePanel(float viewport = 400.0f) {
        auto& e = engine::Engine::Instance();
        root = e.CreateObject("NaviWorldList");
        // The root stays inactive until the references and both sets of services are in place. It
        // is activated at the end, just before OnStart.
        root->SetActive(false);
        engine::GameObject* objects = Child(*root, "Objects");
        objects->SetActive(false);
        engine::GameObject* listObj = Child(*objects, "List");
        list = listObj->AddComponent<RecyclingList>();
        list->viewportSize = viewport;
        controller = listObj->AddComponent<WorldListScrollerController>();
        controller->scroller = list;
        engine::GameObject* templates = Child(*objects, "Templates");
        templates->SetActive(false);
        controller->comingSoonTemplate = Child(*templates, "ComingSoon");
        myPos = Child(*objects, "MyPos");
        controller->myPosButtonButton = myPos->AddComponent<engine::Button>();
        myPos->SetActive(false);
        controller->myPosButton = myPos;
        // The reward box hangs under the root and not under `objects`, and its item starts hidden.
        // A test turns the item on itself to play the moment when the box shows it.
        engine::GameObject* box = Child(*root, "RewardBox");
        rewardItem = Child(*box, "Item");
        rewardItem->SetActive(false);

        panel = root->AddComponent<NaviWorldList>();
        panel->objects = objects;
        panel->listController = controller;
        panel->blankArea = Child(*root, "Blank")->AddComponent<engine::Button>();
        panel->animator = objects->AddComponent<engine::Animator>();
        auto close = std::make_shared<engine::AnimatorController>();
        // The closing clip lasts 0.5 s and does not loop. The closing test's frame counts depend
        // on that length.
        close->AddClip({"Idle", 1.0, true}).AddClip({"AN_Navi_Close", 0.5, false});
        close->AddState(0, {"Idle", "Idle"});
        close->AddState(0, {"AN_Navi_Close", "AN_Navi_Close"});
        panel->animator->SetController(close);
        panel->animRewardBox = box->AddComponent<engine::Animator>();
        auto appear = std::make_shared<engine::AnimatorController>();
        appear->AddClip({"AN_Box_W_Hidden_Reward_Appear", 1.0, false});
        appear->AddState(0, {"AN_Box_W_Hidden_Reward_Appear", "AN_Box_W_Hidden_Reward_Appear"});
        panel->animRewardBox->SetController(appear);
        panel->objRewaredItem = rewardItem;

        rowTemplate = &RowTemplate();
        // One object serves as both sounds and indicator, so their entries fall into `calls` in
        // the order in which they happen.
        NaviWorldList::Services s{.sounds = callRoles, .indicator = callRoles, .popups = panelPopups};
        s.enterNavigation = [this] { calls.emplace_back("enter"); };
        s.restoreLocation = [this] { calls.emplace_back("restore"); };
        // Notes the world and the number of items, and keeps the callback; the reward popup counts
        // as open until a test calls it.
        s.openClearReward = [this](PopupHiddenStageClearRewardArgs args, std::function<void()> onClosed) {
            calls.emplace_back("clear reward " + std::to_string(args.worldNumber));
            rewardPopupItems = args.RewardItems.size();
            rewardPopupClosed = std::move(onClosed);
        };
        panel->SetServices(std::move(s));

        WorldListScrollerController::Services c{
            .row = {.boxes = boxes, .badges = rowBadges},
            // No event rows here.
            .eventRow = {.clock = NoClock(), .connection = NoConnection(), .boxes = NoBoxes()}};
        c.singleGameInfo = &single;
        // Reads `last` at each call, so a test can change it after the panel is built. Zero stands
        // for a master without a last chapter and gives nullopt.
        c.lastChapterNumber = [this]() -> std::optional<std::int32_t> { return last > 0 ? std::optional(last) : std::nullopt; };
        // Counts each attempt, failed ones too, and reads loadFails at the call, so a test can let
        // the first load fail and the next succeed.
        c.loadRowTemplate = [this](std::function<void(engine::GameObject*)> onLoaded) {
            ++loads;
            return HandOver(loadFails ? nullptr : rowTemplate, std::move(onLoaded));
        };
        c.row.chapter.goToChapter = [this](std::int32_t n) { goTo.push_back(n); };
        c.row.chapter.openComingSoonPopup = [this] { calls.emplace_back("coming soon"); };
        c.row.singleGameInfo = &single;
        c.row.openStarSpecialStage = [this](std::int32_t start, std::int32_t max, std::shared_ptr<const MapInfo> map,
                                            std::function<void()> onClosed) {
            starPopups.push_back({start, max, map ? map->id : "", std::move(onClosed)});
        };
        // Only records the claim. Until a test calls onReply the request counts as under way.
        c.row.sendHiddenStageReward = [this](std::int32_t world,
                                             std::function<void(std::optional<proto::HiddenStageRewardRes>)> onReply) {
            claims.push_back({world, std::move(onReply)});
        };
        // Counts the rewards handed over and changes no inventory.
        c.row.applyRewardItems = [this](const google::protobuf::RepeatedPtrField<proto::RewardData>& rewards) {
            applied += rewards.size();
        };
        // The player owns just the badge types listed in ownedBadges. The tests use 100000 plus
        // the world number, such as 100020 for world 20.
        c.row.badgeOf = [this](std::int32_t type) -> std::optional<proto::UserBadgeData> {
            if (!ownedBadges.contains(type)) return std::nullopt;
            proto::UserBadgeData badge;
            badge.set_badgetype(static_cast<proto::BadgeType>(type));
            return badge;
        };
        // `c` is moved from here. A test that needs other hooks copies the controller's services,
        // changes the copy and sets it again.
        controller->SetServices(std::move(c));
        root->SetActive(true);
        panel->OnStart(nullptr);
    }
    // Opens the panel and lets the template arrive.
    void OpenPanel() {
        panel->Open();
        Frames(2);
    }

    // Returns null for the coming-soon row, whose data is of another type; an index out of range
    // throws.
    WorldListScrollerData* RowData(int index) const {
        return dynamic_cast<WorldListScrollerData*>(controller->_data.at(index).get());
    }
    // The view of world w's row (the list shows it).
    WorldListSlotView* ViewOfWorld(std::int32_t w) const {
        // Looks the world up in the data first, since its row index depends on how many worlds lie
        // above it. The result is null when the world has no row, and also when its row has no
        // view, as after a failed template load.
        for (int i = 0; i < static_cast<int>(controller->_data.size()); ++i) {
            if (RowData(i) && RowData(i)->worldIndex == w) return controller->ViewOfRow(i);
        }
        return nullptr;
    }
    // Joins each slot's label with its chapter number, top slot first. An empty slot keeps its
    // label and reports chapter 0.
    static std::vector<std::string> SlotTexts(const WorldListSlotView& view) {
        std::vector<std::string> texts;
        for (const ChapterListSlotView* slot : view.chapterSlots)
            texts.push_back(slot->chapterNumber->text + "=" + std::to_string(slot->GetChapterNumber()));
        return texts;
    }

    // Declared before `single`, which is constructed from it; members are built in the order of
    // declaration.
    GlobalMaster master{"/nonexistent/tavor-world-list", [] { return std::optional<std::string>(); }};
    SingleGameInfo single{master};
    std::int32_t last = 0;
    engine::GameObject* root = nullptr;
    NaviWorldList* panel = nullptr;
    WorldListScrollerController* controller = nullptr;
    RecyclingList* list = nullptr;
    engine::GameObject* myPos = nullptr;
    engine::GameObject* rewardItem = nullptr;
    engine::GameObject* rowTemplate = nullptr;
    bool loadFails = false;
    int loads = 0;
    // The shared log. It must stay declared before callRoles, panelPopups and rowBadges, which are
    // constructed from it.
    std::vector<std::string> calls;
    // The panel's sounds and indicator, logged into `calls` in their order
    // with the other hooks.
    struct CallLogRoles final : Sounds, BusyIndicator {
        explicit CallLogRoles(std::vector<std::string>& log) : log(log) {}
        using Sounds::Play;
        // Logs the key alone. Stop is left out of the log, so stopping a sound does not disturb
        // the expected sequences.
        void Play(std::string_view key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override { log.emplace_back(key); }
        void Stop(SOUND_DATA_TYPE) override {}
        bool IsPlaying(std::string_view) const override { return false; }
        // Any form but MINI gives a different entry, so showing the wrong indicator fails the
        // comparison of `calls`.
        void Show(INDICATOR_TYPE type) override {
            log.emplace_back(type == INDICATOR_TYPE::MINI ? "indicator" : "indicator of another form");
        }
        void Hide() override { log.emplace_back("indicator off"); }
        bool IsShown() const override { return false; }
        std::vector<std::string>& log;
    } callRoles{calls};
    RecordingPopups panelPopups{calls};
    RecordingNotificationBadges rowBadges{calls};
    std::vector<std::int32_t> goTo;
    std::vector<StarPopup> starPopups;
    std::vector<Claim> claims;
    RecordingBoxes boxes;
    int applied = 0;
    std::size_t rewardPopupItems = 0;
    std::function<void()> rewardPopupClosed;
    std::set<std::int32_t> ownedBadges;
};

// ---- Rows ----

TEST_F(WorldListTest, ThreeWorldsGiveTheComingSoonRowThenWorldsThreeTwoOne) {
    // World 1 has chapters 1 and 2, world 2 has chapter 3, world 3 has chapters 4 and 5. With the
    // player in chapter 3, world 2 is the highest unlocked one.
    MakeMap({2, 1, 2}, 5);
    PlayerIn(3);
    MakePanel();
    OpenPanel();
    ASSERT_EQ(controller->_data.size(), 4u);
    EXPECT_EQ(dynamic_cast<WorldListScrollerData*>(controller->_data[0].get()), nullptr) << "coming soon on top";
    std::vector<std::int32_t> worlds;
    // Starts at 1 because row 0 is the coming-soon row and has no world data.
    for (int i = 1; i < 4; ++i) worlds.push_back(RowData(i)->worldIndex);
    EXPECT_EQ(worlds, (std::vector<std::int32_t>{3, 2, 1}));
    // Chapters highest first, unlocked up to the player's chapter.
    const WorldListScrollerData& world1 = *RowData(3);
    ASSERT_EQ(world1.chapters.size(), 2u);
    EXPECT_EQ(world1.chapters[0].chapterNumber, 2);
    EXPECT_EQ(world1.chapters[1].chapterNumber, 1);
    EXPECT_EQ(world1.chapters[1].stageNumber_first, 1);
    EXPECT_EQ(world1.chapters[1].stageNumber_last, 20);
    EXPECT_EQ(world1.chapters[1].starCount, "4/6");
    EXPECT_TRUE(world1.unlock);
    EXPECT_TRUE(RowData(2)->unlock);
    EXPECT_FALSE(RowData(1)->unlock) << "world 3 lies past the player's chapter 3";
    EXPECT_EQ(list->NumberOfCells(), 4);
    // The coming-soon row is 120 high and each world row 363, which gives 1209 for three worlds.
    EXPECT_FLOAT_EQ(list->ContentSize(), 120.0f + 3 * 363.0f);
}

TEST_F(WorldListTest, ChaptersPastTheMastersLastAreLeftOutAndWithoutOneOnlyComingSoonShows) {
    // World 2 holds chapters 3 and 4, and the last chapter cuts between them: the world keeps its
    // row but loses one chapter. No player position is set, so the rows are also built without a
    // highest stage.
    MakeMap({2, 2}, 3);
    MakePanel();
    OpenPanel();
    ASSERT_EQ(controller->_data.size(), 3u);
    ASSERT_EQ(RowData(1)->worldIndex, 2);
    ASSERT_EQ(RowData(1)->chapters.size(), 1u) << "chapter 4 is past the last chapter 3";
    EXPECT_EQ(RowData(1)->chapters[0].chapterNumber, 3);

    // The rows are built again at each opening, so the change shows after closing and opening.
    // Closing without the animation is immediate and needs no frames in between.
    last = 0;
    panel->Close(false);
    OpenPanel();
    EXPECT_EQ(controller->_data.size(), 1u);
    EXPECT_EQ(list->NumberOfCells(), 1);
}

// ---- World rows ----

TEST_F(WorldListTest, ChaptersFillTheSlotsFromTheBottomLabelledOneToFive) {
    struct Row {
        const char* name;
        int chapters;
        std::vector<std::string> expected;  // top slot first: label=chapter
    };
    const std::vector<Row> rows = {
        {"three chapters, two empty slots on top", 3,
         {"Navi_Chapter 5=0", "Navi_Chapter 4=0", "Navi_Chapter 3=3", "Navi_Chapter 2=2", "Navi_Chapter 1=1"}},
        {"seven chapters: the lowest five", 7,
         {"Navi_Chapter 5=5", "Navi_Chapter 4=4", "Navi_Chapter 3=3", "Navi_Chapter 2=2", "Navi_Chapter 1=1"}},
    };
    // Each case needs a fresh engine as well as fresh progress, or the previous case's panel would
    // still exist beside the new one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetForTests();
        ResetProgress();
        MakeMap({row.chapters}, row.chapters);
        PlayerIn(1);
        MakePanel(2000);
        OpenPanel();
        // In the seven-chapter case chapters 6 and 7 get no slot, as the five slots are filled
        // upwards from chapter 1.
        WorldListSlotView* view = ViewOfWorld(1);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(SlotTexts(*view), row.expected);
        EXPECT_EQ(view->worldIndex->text, "Navi_World 1");
        // The world button goes to the bottom slot's chapter.
        view->worldButton->Click();
        EXPECT_EQ(goTo, std::vector<std::int32_t>{1});
        goTo.clear();
    }
}

TEST_F(WorldListTest, ColoursPicturesAndTheBadgeFollowTheWorld) {
    // World 20 of 20 (one chapter each), the player in its chapter.
    MakeMap(std::vector<int>(20, 1), 20);
    PlayerIn(20);
    ownedBadges = {100020};
    MakePanel(400);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(20);
    ASSERT_NE(view, nullptr);
    // World 20 lies past the 16 colours and takes the last one, so red is 16/16. The divider's
    // green follows the same rule.
    EXPECT_FLOAT_EQ(view->back->color.r, 1.0f) << "the 16th background";
    EXPECT_FLOAT_EQ(view->divide->color.g, 1.0f);
    const engine::Color title = view->chapterSlots.back()->chapterNumber->color;
    EXPECT_FLOAT_EQ(title.r + title.g + title.b, 0.0f) << "black: the font list is shorter than 20";
    EXPECT_TRUE(view->badge->gameObject().activeSelf());

    // A locked world takes the locked look and shows no badge.
    PlayerIn(1);
    // The player owns world 2's badge, so it can only be hidden because the world is locked.
    ownedBadges = {100002};
    // Opening again rebuilds the rows from the player's new position.
    panel->Close(false);
    OpenPanel();
    // Row 0 is coming soon and row 1 is world 20, so world w is at row 21 - w and world 2 at row
    // 19. It has to be scrolled into the 400 window, or it would have no view.
    list->SetScrollPosition(list->OffsetOf(19));
    WorldListSlotView* locked = ViewOfWorld(2);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->data->unlock);
    EXPECT_FLOAT_EQ(locked->back->color.r, 0.5f);
    EXPECT_FLOAT_EQ(locked->chapterSlots.back()->chapterNumber->color.r, 0.25f);
    EXPECT_FALSE(locked->badge->gameObject().activeSelf());
}

TEST_F(WorldListTest, TheHiddenBoxShowsTheClearAndTheReward) {
    // One case of the box. `received` without a value means no world record; the clip, bubble and
    // tappable fields are checked only where the box is shown.
    struct Row {
        const char* name;
        std::int32_t playerChapter;
        bool cleared;
        std::optional<bool> received;
        bool shown;
        WorldListHiddenBoxController::State state;
        const char* clip;
        bool bubble;
        bool tappable;
    };
    using S = WorldListHiddenBoxController::State;
    // A box that is not cleared can be tapped too, as the tap opens the star popup; only a
    // received one is dead. In the last case the player stands in chapter 1 while stage 40 lies in
    // chapter 2, so the box is hidden.
    const std::vector<Row> rows = {
        {"not cleared", 2, false, false, true, S::NotCleared, "EF_Box_HiddenStage_Navi_Idle", true, true},
        {"cleared, reward waiting", 2, true, false, true, S::Receivable, "EF_Box_HiddenStage_Navi_Active", false, true},
        {"reward received", 2, true, true, true, S::Received, "EF_Box_HiddenStage_Navi_Checked", false, false},
        {"cleared without a world record: received", 2, true, std::nullopt, true, S::Received,
         "EF_Box_HiddenStage_Navi_Checked", false, false},
        {"its chapter still locked: no box", 1, false, false, false, S::NotCleared, "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetForTests();
        ResetProgress();
        // World 1: chapters 1 and 2; the hidden stage hangs off stage 40
        // (chapter 2).
        MakeMap({2}, 2);
        PlayerIn(row.playerChapter);
        // Has to come before OpenPanel, since the row takes the hidden stage's state when the
        // panel opens.
        HiddenStage(1, 40, row.cleared, row.received);
        MakePanel(2000);
        OpenPanel();
        WorldListSlotView* view = ViewOfWorld(1);
        ASSERT_NE(view, nullptr);
        WorldListHiddenBoxController& box = *view->hiddenBox;
        EXPECT_EQ(box.gameObject().activeSelf(), row.shown);
        // A hidden box has no state worth checking, so the rest of the case is skipped.
        if (!row.shown) continue;
        EXPECT_EQ(box.state(), row.state);
        ASSERT_NE(box.animationComp->clip(), nullptr);
        EXPECT_EQ(box.animationComp->clip()->name, row.clip);
        EXPECT_EQ(box.rewardBubble->gameObject().activeSelf(), row.bubble);
        EXPECT_EQ(box.rewardButton->interactable, row.tappable);
    }
}

// ---- The hidden-stage reward ----

TEST_F(WorldListTest, AClaimShowsTheBoxsItemThenTheRewardPopupAndLeavesTheBoxReceived) {
    MakeMap({2}, 2);
    PlayerIn(2);
    HiddenStage(1, 40, true, false);
    MakePanel(2000);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(1);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->hiddenBox->state(), WorldListHiddenBoxController::State::Receivable);
    // The tap only sends the claim. Nothing is granted until the reply below.
    ASSERT_TRUE(view->hiddenBox->rewardButton->Click());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].world, 1);

    // Drops the entries from opening the panel, so the indices used further down count from the
    // reply.
    calls.clear();
    proto::HiddenStageRewardRes res;
    res.add_rewardlist()->set_quantity(2);
    res.add_rewardlist()->set_quantity(1);
    // The reply works at once, without a frame: it hands over both rewards, marks the claim in the
    // row data and in the world record, and switches the box to received. Both places matter: the
    // row data serves the open list, the world record the next time the rows are built.
    claims[0].onReply(res);
    EXPECT_EQ(applied, 2);
    EXPECT_TRUE(RowData(1)->receivedHiddenStageReward);
    EXPECT_TRUE(single.worldInfo.at(1).hiddenstagereward());
    EXPECT_EQ(view->hiddenBox->state(), WorldListHiddenBoxController::State::Received);
    EXPECT_EQ(view->hiddenBox->animationComp->clip()->name, "EF_Box_HiddenStage_Navi_Checked");
    EXPECT_FALSE(view->hiddenBox->rewardButton->IsInteractable()) << "a received box cannot be tapped";
    EXPECT_FALSE(view->hiddenBox->rewardButton->Click());
    EXPECT_EQ(claims.size(), 1u);
    EXPECT_TRUE(panel->animRewardBox->gameObject().activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"blocker", "SOUND_LOBBY.Reward_HiddenBox_Badge", "badges 10"}));

    // The popup waits, behind the blocker, until the box shows its item.
    Frames(5);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "blocker off"), 0);
    EXPECT_EQ(rewardPopupClosed, nullptr);
    // Plays the box's animation reaching its item. The panel looks for this while frames run, so
    // the next two frames are enough.
    rewardItem->SetActive(true);
    Frames(2);
    // Guards the indices 3 and 4 read below.
    ASSERT_GE(calls.size(), 5u);
    // The blocker is lifted before the popup opens, so the popup does not appear behind it.
    EXPECT_EQ(calls[3], "blocker off");
    EXPECT_EQ(calls[4], "clear reward 1");
    EXPECT_EQ(rewardPopupItems, 2u);
    ASSERT_NE(rewardPopupClosed, nullptr);
    // Closing the popup is what puts the reward box away.
    rewardPopupClosed();
    EXPECT_FALSE(panel->animRewardBox->gameObject().activeSelf());
}

// A claim answered after the row's services were taken away changes
// nothing; without services the row reports them missing and sends no claim.
TEST_F(WorldListTest, AClaimAnsweredAfterTheRowsServicesWereClearedIsDropped) {
    MakeMap({2}, 2);
    PlayerIn(2);
    HiddenStage(1, 40, true, false);
    MakePanel(2000);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hiddenBox->rewardButton->Click());
    ASSERT_EQ(claims.size(), 1u);
    // The claim is still unanswered at this point, so its reply comes back to a row that has
    // nothing left to apply it with.
    view->ClearServices();
    EXPECT_EQ(CheckRequired(*view).Missing(), std::vector<std::string>{"services"});
    // An answer without an error, like the one that grants rewards in the claim test. That nothing
    // changes is therefore due to the cleared services and not to a refusal.
    claims.back().onReply(proto::HiddenStageRewardRes());
    EXPECT_FALSE(RowData(1)->receivedHiddenStageReward);
    EXPECT_FALSE(single.worldInfo.at(1).hiddenstagereward());
    EXPECT_EQ(boxes.OpenCount(), 0u);
    // The count of claims stays at 1: the tap finds no services to send with.
    view->hiddenBox->rewardButton->Click();
    EXPECT_EQ(claims.size(), 1u);
}

TEST_F(WorldListTest, AFailedOrMissingAnswerShowsTheErrorAndTheClaimCanBeRepeated) {
    MakeMap({2}, 2);
    PlayerIn(2);
    HiddenStage(1, 40, true, false);
    MakePanel(2000);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(1);
    ASSERT_NE(view, nullptr);
    proto::HiddenStageRewardRes refused;
    // A refusal is shown with its own error code and frees the button, as the next tap is
    // accepted.
    refused.set_error(proto::ALREADY_RECEIVED_REWARD);
    ASSERT_TRUE(view->hiddenBox->rewardButton->Click());
    claims.back().onReply(refused);
    ASSERT_TRUE(view->hiddenBox->rewardButton->Click());
    // A missing answer has no code of its own and is shown as INVALID_RESPONSE.
    claims.back().onReply(std::nullopt);
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{proto::ALREADY_RECEIVED_REWARD, proto::INVALID_RESPONSE}));
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(RowData(1)->receivedHiddenStageReward);
    EXPECT_FALSE(single.worldInfo.at(1).hiddenstagereward());
    EXPECT_EQ(view->hiddenBox->state(), WorldListHiddenBoxController::State::Receivable);
    EXPECT_FALSE(panel->animRewardBox->gameObject().activeSelf());
    // The third claim shows that the box can also be tapped again after a missing answer.
    EXPECT_TRUE(view->hiddenBox->rewardButton->Click());
    EXPECT_EQ(claims.size(), 3u);
}

TEST_F(WorldListTest, ANotClearedBoxOpensTheStarPopupAndWaitsForItToClose) {
    MakeMap({2}, 2);
    PlayerIn(2);
    HiddenStage(1, 40, false, false);
    MakePanel(2000);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hiddenBox->rewardButton->Click());
    ASSERT_EQ(starPopups.size(), 1u);
    // Compared with what SingleGameInfo gives for world 1, so the test checks that the right
    // figures are passed on and not how they are counted.
    EXPECT_EQ(starPopups[0].start, single.GetStarCount(1, false));
    EXPECT_EQ(starPopups[0].max, single.GetMaxStarCount(1, false));
    EXPECT_EQ(starPopups[0].mapId, single.hiddenStageInfo.at(40)->mapInfo->id);
    EXPECT_TRUE(claims.empty());
    EXPECT_FALSE(view->hiddenBox->rewardButton->Click()) << "not again until the popup closes";
    // The close callback is what makes the box tappable again. A popup that did not call it would
    // leave the box blocked.
    starPopups[0].onClosed();
    EXPECT_TRUE(view->hiddenBox->rewardButton->Click());
    EXPECT_EQ(starPopups.size(), 2u);
}

// ---- Portrait and scroll ----

TEST_F(WorldListTest, TheScrollCentresThePlayersWorldAndClampsAtTheEnds) {
    // 3 worlds of two chapters; a window of 400: content 1209, S = 809.
    struct Row {
        const char* name;
        std::int32_t chapter;
        float expected;
    };
    // R is the window, h a world row and S the furthest scroll: 1209 - 400 = 809. World 2's row
    // spans 483 to 846 with its centre at 664.5, so centring gives 664.5 - 200 = 464.5. The slot
    // offset then adds 300 for chapter 3, giving 764.5, or 240 for chapter 4, giving 704.5; both
    // stay below S.
    const float R = 400.0f, S = 120.0f + 3 * 363.0f - 400.0f, h = 363.0f;
    const std::vector<Row> rows = {
        // 200 + 809 - 181.5 = 827.5 > S: clamped, no chapter offset.
        {"world 1: the bottom end", 1, S},
        // Not clamped: minus the slot's y (-300 for the bottom slot, -240
        // for the one above it).
        {"world 2, its first chapter", 3, R / 2 + (S - h - h / 2) + 300.0f},
        {"world 2, its second chapter", 4, R / 2 + (S - h - h / 2) + 240.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetForTests();
        ResetProgress();
        MakeMap({2, 2, 2}, 6);
        PlayerIn(row.chapter);
        MakePanel(R);
        OpenPanel();
        EXPECT_FLOAT_EQ(list->ScrollPosition(), row.expected);
        // The portrait marks the player's chapter slot, its button off.
        ASSERT_TRUE(myPos->activeSelf());
        // The portrait is moved under the slot it marks, so its parent tells which chapter that
        // is.
        const auto* slot = myPos->transform().parent()->gameObject().GetComponent<ChapterListSlotView>();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetChapterNumber(), row.chapter);
        EXPECT_FLOAT_EQ(myPos->transform().localPosition.x, 153.1f);
        EXPECT_FLOAT_EQ(myPos->transform().localPosition.y, 0.0f);
        EXPECT_FALSE(controller->myPosButtonButton->interactable);
    }
}

TEST_F(WorldListTest, ARecycledViewOfAnotherWorldDropsThePortrait) {
    MakeMap({2, 2, 2}, 6);
    // Chapter 5 is world 3's bottom slot, so the panel opens at 301.5 - 200 + 300 = 401.5. The
    // window then covers worlds 3 and 2, but not world 1.
    PlayerIn(5);  // world 3, the row under coming soon
    MakePanel(400);
    OpenPanel();
    ASSERT_TRUE(myPos->activeSelf());
    WorldListSlotView* carrier = ViewOfWorld(3);
    ASSERT_NE(carrier, nullptr);
    // Down to world 1: world 3's view goes back to the pool and comes out
    // again for world 1.
    list->SetScrollPosition(list->ScrollSize());
    // At the bottom the window runs from 809 to 1209. World 3 ended at 483 and has given up its
    // view, while world 2 still shows until 846 and keeps its own.
    WorldListSlotView* reused = ViewOfWorld(1);
    // If this were another view, the portrait check below would say nothing about recycling. The
    // portrait hangs under a slot of this view and would otherwise mark a chapter of world 1.
    ASSERT_EQ(reused, carrier) << "the list hands the pooled view out again";
    EXPECT_FALSE(myPos->activeSelf());
}

// ---- Opening and closing ----

TEST_F(WorldListTest, TheFirstOpeningLoadsTheRowTemplateUnderTheIndicatorAndAFailedLoadTriesAgain) {
    MakeMap({1}, 1);
    MakePanel(2000);
    loadFails = true;
    OpenPanel();
    // The indicator goes off after a failed load too, so it does not stay over the open panel.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "indicator", "indicator off"}));
    EXPECT_TRUE(panel->IsOpen()) << "the panel opens without its rows' views";
    EXPECT_EQ(ViewOfWorld(1), nullptr);
    panel->Close(false);
    loadFails = false;
    calls.clear();
    OpenPanel();
    // The failure is not remembered: the second opening asks for the template again.
    EXPECT_EQ(loads, 2);
    EXPECT_NE(ViewOfWorld(1), nullptr);
    panel->Close(false);
    calls.clear();
    // No frames are run here. With the template kept, opening finishes within the call, which the
    // IsOpen check below confirms.
    panel->Open();
    EXPECT_EQ(calls, std::vector<std::string>{"enter"}) << "kept once loaded";
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(panel->IsOpen());
}

TEST_F(WorldListTest, ClosingWithTheAnimationWaitsForItAndIgnoresFurtherCloses) {
    MakeMap({1}, 1);
    MakePanel(2000);
    OpenPanel();
    calls.clear();
    // A tap beside the list closes with the animation. Until that ends the panel counts as both
    // open and closing.
    panel->blankArea->Click();
    EXPECT_TRUE(panel->IsClosing());
    EXPECT_TRUE(panel->IsOpen());
    panel->Close(true);
    // Even an immediate close is ignored while the animation runs. The single "restore" below
    // shows that neither extra call did anything.
    panel->Close(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"restore", "SOUND_LOBBY.SFX_Navi_Out01"}));
    ASSERT_FALSE(panel->animator->calls().empty());
    EXPECT_EQ(panel->animator->calls().back().name, "AN_Navi_Close");
    Frames(20);  // a third of the 0.5 s state
    EXPECT_TRUE(panel->IsOpen());
    // Together the 40 frames make about 0.67 s, past the 0.5 s of the closing clip.
    Frames(20);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->IsClosing());

    // Without the animation: at once.
    OpenPanel();
    panel->Close(false);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(WorldListTest, AChapterTapMovesTheMapThenClosesThePanelWithoutTheAnimation) {
    MakeMap({2}, 2);
    PlayerIn(1);
    MakePanel(2000);
    // The chapter that the map claims to show. The hook below reads it by reference, so the test
    // moves the map by changing it.
    std::int32_t shown = 1;
    ASSERT_NE(controller->GetServices(), nullptr);
    // Works on a copy so that the hooks from MakePanel, goToChapter among them, stay in place. The
    // copy is set before opening, so the rows get the added hooks.
    auto s = *controller->GetServices();
    s.row.chapter.currentChapterNumber = [&shown] { return shown; };
    s.row.chapter.closeWorldList = [this] { panel->Close(false); };
    controller->SetServices(s);
    OpenPanel();
    WorldListSlotView* view = ViewOfWorld(1);
    ASSERT_NE(view, nullptr);
    ChapterListSlotView* second = view->SlotOfChapter(2);
    ASSERT_NE(second, nullptr);
    // The tap asks the map to move at once, but the closing waits until currentChapterNumber gives
    // the tapped chapter.
    ASSERT_TRUE(second->button->Click());
    EXPECT_EQ(goTo, std::vector<std::int32_t>{2});
    Frames(3);
    EXPECT_TRUE(panel->IsOpen()) << "open until the map shows chapter 2";
    shown = 2;
    Frames(2);
    EXPECT_FALSE(panel->IsOpen());
    // Not closing either: the hook closed the panel without the animation, so nothing is left
    // running.
    EXPECT_FALSE(panel->IsClosing());
}

}  // namespace
}  // namespace tavor::test
