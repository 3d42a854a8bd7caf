// The stack with the application root: the navigation bar in the lobby,
// requests that open popups, and the V2 loader's indicator.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameBase.pb.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/RootFixture.h"
#include "engine/ui/Canvas.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/v2/SceneLoader.h"

namespace tavor::test {
namespace {

// The three popup types add no bar setting of their own. Their templates write wantsBar, and
// PopupNameOf of the type names both the template and the object.
class PopupPlain : public RecordingPopup {};
class PopupWithBar : public RecordingPopup {};
class PopupClock : public RecordingPopup {
public:
    // Stays empty if the popup opens without a ServerClockRes parameter, so a test can tell
    // opening with the reply from merely opening.
    std::optional<proto::ServerClockRes> response;
    void OnShow(const PopupParam& param) override {
        if (const auto* res = ParamAs<proto::ServerClockRes>(param)) response = *res;
    }
};

class PopupRootTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        GlobalServices services;
        services.server = &server;
        root = &MakeRoot(std::move(services));
        // The root gets two frames to start before the popup stack is fetched and extended below.
        engine().RunFrames(2);
        hook = PopupHooks::bundleLoaderReady.Install([] { return true; });
        Register<PopupPlain>(false);
        Register<PopupWithBar>(true);
        Register<PopupClock>(false);
        stack = PopupManager::Inst();
        // The bar is a child of the stack and has its own Canvas, because BarOrder reads a sorting
        // order from it. It starts inactive, so BarShown turning true has to come from the stack.
        auto* bar = engine::GameObject::Create("Bar", &stack->transform());
        bar->AddComponent<engine::Canvas>();
        bar->SetActive(false);
        stack->_propertyInfoBar = bar;
        engine().RunFrames(1);
    }

    // Puts a template under the built-in popup folder, keyed by the name the stack derives from
    // the type. wantsBar is captured by value, since the factory runs later, when a popup opens.
    template <class T>
    void Register(bool wantsBar) {
        engine().resources().RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                                              [wantsBar](engine::Transform* parent) {
                                                  auto* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                                                  go->template AddComponent<T>()->wantsBar = wantsBar;
                                                  return go;
                                              });
    }
    // Waits for the root's scene state and the engine's loader, as either may finish last. A
    // failed ASSERT_TRUE leaves this helper but not the calling test.
    void Enter(SCENE_TYPE type) {
        ASSERT_TRUE(root->Scene().GoToScene(type));
        RunUntil([this] { return root->Scene().LoadingScene == SCENE_TYPE::NONE && !engine().scenes().isLoading(); });
    }
    bool BarShown() const { return stack->_propertyInfoBar->activeSelf(); }
    int BarOrder() const { return PopupManager::SortingOrderOf(*stack->_propertyInfoBar); }

    FakeGameServer server;
    Global* root = nullptr;
    PopupManager* stack = nullptr;
    engine::Subscription hook;
};

// With no popup the lobby bar sorts at 8. PopupWithBar sorts at 20, which lifts the bar to 20 + 8
// = 28.
TEST_F(PopupRootTest, InTheLobbyTheBarStaysUnderThePopupsThatDoNotWantIt) {
    Enter(SCENE_TYPE::LobbyScene);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarOrder(), 8);
    stack->Open<PopupWithBar>();
    engine().RunFrames(1);
    EXPECT_EQ(BarOrder(), 28);
    stack->Open<PopupPlain>();
    engine().RunFrames(1);
    // The top popup does not want it: it stays 8 above the one that does.
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarOrder(), 28);
    // Closing the lower popup leaves the plain one on top. No open popup wants the bar now, so it
    // drops from 28 to 8 but stays visible in the lobby.
    stack->Close<PopupWithBar>();
    engine().RunFrames(2);
    EXPECT_EQ(BarOrder(), 8);
    stack->Close<PopupPlain>();
    engine().RunFrames(2);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarOrder(), 8);

    // Outside the two lobbies closing the only popup hides it.
    Enter(SCENE_TYPE::PuxsGameScene);
    stack->Open<PopupWithBar>();
    engine().RunFrames(1);
    stack->Close<PopupWithBar>();
    engine().RunFrames(2);
    EXPECT_FALSE(BarShown());
}

TEST_F(PopupRootTest, RequestAndOpenBlocksUntilTheReplyAndOpensWithIt) {
    proto::ServerClockReq req;
    // Sends the request at once and opens nothing yet. The stack blocks input until the reply
    // arrives, and the reply itself becomes the popup's parameter.
    stack->RequestAndOpen<proto::ServerClockReq, proto::ServerClockRes, PopupClock>(req);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].blocking);
    EXPECT_TRUE(stack->IsBlocking());
    proto::ServerClockRes res;
    res.set_clock("2024-05-01");
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(res)));
    // The answer is handled during the following frames, so the popup can't be looked up right
    // after AnswerNextWith.
    engine().RunFrames(2);
    auto* popup = stack->GetActivePopup<PopupClock>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->response.has_value());
    EXPECT_EQ(popup->response->clock(), "2024-05-01");
    EXPECT_FALSE(stack->IsBlocking());
}

class V2World : public V2::Scene::SceneBase {
public:
    // Static because the scene's factory creates the component during the load and the test holds
    // no pointer to it. The value outlives a test, so it has to be reset before the load starts.
    static inline bool ready = false;
    bool Initialized() const override { return ready; }
};

TEST_F(PopupRootTest, AV2LoadShowsTheFullIndicatorUntilTheSceneIsReady) {
    V2World::ready = false;
    engine().scenes().RegisterScene("AstrineEventWorld", [](engine::Scene&) {
        engine::GameObject::Create("AstrineEventWorld")->AddComponent<V2World>();
    });
    auto& indicator = *dynamic_cast<BasicIndicator*>(root->Indicator().indicator());
    SceneLoader::Inst()->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    EXPECT_TRUE(indicator.IsShow());
    EXPECT_EQ(indicator.type(), INDICATOR_TYPE::FULL);
    // The indicator must outlast the scene load itself. Nothing but ready changes between the two
    // checks, so hiding has to follow from Initialized() turning true.
    engine().RunFrames(5);
    EXPECT_TRUE(indicator.IsShow());
    V2World::ready = true;
    engine().RunFrames(1);
    EXPECT_FALSE(indicator.IsShow());
}

}  // namespace
}  // namespace tavor::test
