// The views the popup loads per map type, as small fakes in a built-in
// bundle: each is placed under its holder and driven through its base.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "popups/ready/StageReadyFixture.h"
#include "popups/stage/ready/StageReadyViews.h"
#include "ui/widgets/icons/AssetHelper.h"

namespace tavor::test {
namespace {

class FakeOverlay final : public PopupStageReady_Bg_Overlay_Base {
public:
    int inits = 0;
    // The base is called too because this class counts the calls but does not keep the flag that
    // FixedUI() is later asked for.
    void Init(bool fixedUI) override {
        PopupStageReady_Bg_Overlay_Base::Init(fixedUI);
        ++inits;
    }
};
// Keeps the id of the map it was given. An empty stage therefore means that the popup placed the
// view without passing the map on.
class FakeTitle final : public PopupStageReady_Title_Base {
public:
    std::string stage;
    void SetStageInfo(const MapInfo& map) override { stage = map.id; }
};
class FakeMission final : public PopupStageReady_Mission_Base {
public:
    std::string stage;
    void SetStageInfo(const MapInfo& map) override { stage = map.id; }
};
// Stores the start action so a test can run it in place of a button click.
class FakeStartButton final : public PopupStageReady_StartButton_Base {
public:
    std::string stage;
    std::function<void()> onStart;
    void SetStageInfo(const MapInfo& map) override { stage = map.id; }
    void AddStartListener(std::function<void()> action) override { onStart = std::move(action); }
};
// Is both a component, so it can sit on a game object, and the icon interface through which the
// popup starts the timer.
class FakeQuestionBox final : public engine::Component, public IStageReadyQuestionBoxIcon {
public:
    int timers = 0;
    void SetTimer() override { ++timers; }
};

// Answers with `view` after `frames` frames (0: at once).
engine::Task AnswerAfter(int frames, engine::GameObject* view, AssetHelper::TemplateCallback callback) {
    // The parameters are taken by value because the coroutine keeps its own copies across each
    // wait; references could outlive what they point to.
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    callback(view);
}

class PopupStageReadyViewsTest : public StageReadyFixture {
protected:
    // A prototype holding component T, as a loaded view.
    template <class T>
    engine::GameObject* View(const std::string& name) {
        engine::GameObject& proto = engine().resources().CreatePrototype("views/" + name);
        proto.AddComponent<T>();
        return &proto;
    }
    // Builds on the fixture's services and replaces the view loaders and the question-box checks,
    // leaving the rest as the other tests use it.
    PopupStageReady::Services ServicesWithViews() {
        PopupStageReady::Services s = MakeServices();
        auto& v = s.views;
        // This lambda is itself a coroutine, so it captures nothing. Those below capture this but
        // merely pass values on to AnswerAfter, so no coroutine depends on a lambda that may be
        // gone.
        v.background = [](const MapInfo*, AssetHelper::Callback<engine::Sprite> cb) -> engine::Task {
            cb(engine::Sprite::Create("Background_w1"));
            co_return;
        };
        v.overlay = [this](const MapInfo*, AssetHelper::TemplateCallback cb) { return AnswerAfter(0, overlay, cb); };
        v.title = [this](const MapInfo*, AssetHelper::TemplateCallback cb) { return AnswerAfter(0, title, cb); };
        v.mission = [this](proto::GameMapType, AssetHelper::TemplateCallback cb) {
            return AnswerAfter(0, mission, cb);
        };
        // No figure for this stage: its place stays empty.
        v.figure = [](const MapInfo*, AssetHelper::TemplateCallback cb) { return AnswerAfter(0, nullptr, cb); };
        v.boxIcon = [this](const MapInfo*, AssetHelper::TemplateCallback cb) { return AnswerAfter(0, box, cb); };
        v.startButton = [this](proto::GameMapType, AssetHelper::TemplateCallback cb) {
            // The delay is read when the popup asks for the button, so a test can set it after
            // SetUp as long as it does so before opening.
            return AnswerAfter(startButtonFrames, start, cb);
        };
        s.questionBoxEventExists = [this] { return questionBoxEvent; };
        s.questionBoxEventOpen = [this] { return questionBoxEvent; };
        return s;
    }
    // The views are made here, ahead of any opening, because the loaders hand out whatever these
    // pointers hold when asked.
    void SetUp() override {
        StageReadyFixture::SetUp();
        overlay = View<FakeOverlay>("overlay");
        title = View<FakeTitle>("title");
        mission = View<FakeMission>("mission");
        box = View<FakeQuestionBox>("box");
        start = View<FakeStartButton>("start");
        engine().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + "PopupStageReady", [this](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create("PopupStageReady", parent);
                // The object stays inactive until its holders and services are set and is switched
                // on last, so code that runs on activation does not meet a null holder.
                go->SetActive(false);
                auto* p = go->AddComponent<PopupStageReady>();
                p->exitButton = engine::GameObject::Create("Exit", &go->transform())->AddComponent<engine::Button>();
                p->imgBackground = engine::GameObject::Create("Bg", &go->transform())->AddComponent<engine::Image>();
                p->titleHolder = engine::GameObject::Create("Title", &go->transform());
                p->missionHolder = engine::GameObject::Create("Mission", &go->transform());
                p->startButtonHolder = engine::GameObject::Create("Start", &go->transform());
                p->boxIconHolder = engine::GameObject::Create("Box", &go->transform());
                p->characterHolder = engine::GameObject::Create("Figure", &go->transform());
                p->SetServices(ServicesWithViews());
                go->SetActive(true);
                return go;
            });
    }
    template <class T>
    static T* Under(engine::GameObject* holder) {
        // Searching from the holder checks the place as well as the load: a view put elsewhere
        // gives null.
        return holder->GetComponentInChildren<T>(true);
    }

    engine::GameObject* overlay = nullptr;
    engine::GameObject* title = nullptr;
    engine::GameObject* mission = nullptr;
    engine::GameObject* box = nullptr;
    engine::GameObject* start = nullptr;
    int startButtonFrames = 0;
    bool questionBoxEvent = false;
};

// Checks each holder after opening, then starts the play through the action given to the button.
// The highest index of 25 makes the start cost a heart, so the count goes from 5 to 4.
TEST_F(PopupStageReadyViewsTest, EachLoadedViewIsPlacedAndTheStartButtonStartsThePlay) {
    SetEquipment({{kStage, {}}});
    SetHighestMainIndex(25);
    FakeWorld world;
    ASSERT_NE(Open(Map(kStage), &world), nullptr);

    EXPECT_EQ(popup->imgBackground->sprite.name(), "Background_w1");
    auto* o = Under<FakeOverlay>(&popup->imgBackground->gameObject());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->inits, 1);
    EXPECT_FALSE(o->FixedUI());
    ASSERT_NE(Under<FakeTitle>(popup->titleHolder.Get()), nullptr);
    EXPECT_EQ(Under<FakeTitle>(popup->titleHolder.Get())->stage, kStage);
    ASSERT_NE(Under<FakeMission>(popup->missionHolder.Get()), nullptr);
    EXPECT_EQ(Under<FakeMission>(popup->missionHolder.Get())->stage, kStage);
    // The figure loader answers with null. That counts as an answer, so the popup still opens,
    // with nothing under the holder.
    EXPECT_EQ(popup->characterHolder->transform().childCount(), 0);
    EXPECT_EQ(popup->Figure(), nullptr);
    // No question-box event: the box icon is taken away again.
    EXPECT_EQ(Under<FakeQuestionBox>(popup->boxIconHolder.Get()), nullptr);

    auto* button = Under<FakeStartButton>(popup->startButtonHolder.Get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->stage, kStage);
    ASSERT_TRUE(button->onStart);
    button->onStart();
    // Twenty frames outlast the wait between the start and the scene load.
    Frame(20);
    EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxsGameScene});
    EXPECT_EQ(myInfo->hearts.Value(), 4);
}

// One late view holds back the whole popup: the button answers after 6 frames, so the popup is
// absent after 4 and present after 8.
TEST_F(PopupStageReadyViewsTest, ThePopupShowsOnlyOnceEveryViewHasAnswered) {
    SetEquipment({{kStage, {}}});
    questionBoxEvent = true;
    startButtonFrames = 6;
    // Opened through the stack directly because the popup is not expected to be there yet. That is
    // why popup is assigned by hand further down.
    stack->Open("PopupStageReady", PopupStageReady::Args{nullptr, nullptr, Map(kStage)}, {}, true,
                POPUP_DEPTH::DEFAULT);
    Frame(4);
    EXPECT_EQ(Active<PopupStageReady>(), nullptr);
    Frame(4);
    popup = Active<PopupStageReady>();
    ASSERT_NE(popup, nullptr);
    auto* icon = Under<FakeQuestionBox>(popup->boxIconHolder.Get());
    ASSERT_NE(icon, nullptr);
    // With the event on, the icon stays under its holder and its timer is started exactly once.
    EXPECT_EQ(icon->timers, 1);
}

}  // namespace
}  // namespace tavor::test
