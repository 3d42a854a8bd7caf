// The tutorial list in the running client, over the development server:
// settings → tutorial list → the basic-rules row asks whether to replay it;
// the back key answers no and nothing runs; yes loads stage 1-1, where the
// lessons run again, forced (their clear counts stay), and leaving the
// result brings the lobby back.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TutorialPlayer.h"
#include "engine/Engine.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingTutorialList.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialListViews.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

class TutorialReplayRoadTest : public DevServerRoadFixture {
protected:
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        Guard();
        ASSERT_TRUE(button->Click()) << All();
    }
    template <class T>
    T* WaitTop() {
        RunUntil([] { return Top<T>() != nullptr; }, 400);
        return Top<T>();
    }
    // The list's row of the basic rules, tapped.
    void TapBasicRules(PopupSettingTutorialList& list) {
        TutorialListSlotView* row = nullptr;
        for (const auto& cell : list.scroller->ActiveCells()) {
            auto* view = cell.view ? cell.view->GetComponent<TutorialListSlotView>() : nullptr;
            if (view && view->CachedTutorialInfo() && view->CachedTutorialInfo()->baseData.eventid() == 10010) row = view;
        }
        ASSERT_NE(row, nullptr) << All();
        EXPECT_NE(row->txtTutorial->text.find("Basic rules"), std::string::npos) << row->txtTutorial->text;
        Tap(row->btnLink.Get());
    }
};

TEST_F(TutorialReplayRoadTest, TheListReplaysTheBasicRulesAndTheBackKeySaysNo) {
    StartHost();
    ReachTheLobbyAsThePlayer();
    // The lessons' lines are answered as the host's tutorial player does.
    engine::GameObject* lessons = engine::Engine::Instance().CreateObject("LessonPlayer");
    engine::Engine::Instance().DontDestroyOnLoad(lessons);
    lessons->AddComponent<TutorialPlayer>();
    auto* menu = engine::FindObjectOfType<LobbyMenu>();
    ASSERT_TRUE(menu != nullptr && menu->setting) << All();
    Tap(menu->setting);
    auto* hub = WaitTop<PopupSetting>();
    ASSERT_NE(hub, nullptr) << All();
    Tap(hub->btnTutorial.Get());
    auto* list = WaitTop<PopupSettingTutorialList>();
    ASSERT_NE(list, nullptr) << All();
    ASSERT_FALSE(list->TutorialList().empty());
    EXPECT_EQ(list->TutorialList().front(), 10010);

    ASSERT_NO_FATAL_FAILURE(TapBasicRules(*list));
    ASSERT_NE(WaitTop<TutorialReplayPopup>(), nullptr) << All();
    Guard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupSettingTutorialList>() != nullptr; }, 400)) << All();
    EXPECT_FALSE(Logged("scene PuxsGameScene")) << All();

    ASSERT_NO_FATAL_FAILURE(TapBasicRules(*Top<PopupSettingTutorialList>()));
    auto* ask = WaitTop<TutorialReplayPopup>();
    ASSERT_NE(ask, nullptr) << All();
    TutorialManager* manager = TutorialManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const std::int32_t counts[] = {manager->GetTutorialInfo(10011)->clearCount,
                                   manager->GetTutorialInfo(10012)->clearCount};
    Tap(ask->okButton.Get());
    // The lessons play the stage; the player leaves its result.
    ASSERT_TRUE(RunUntil([] { return Top<PopupGameResultClear>() != nullptr; }, 60000)) << All();
    Tap(Top<PopupGameResultClear>()->exitButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 10012 ended"); }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return Count("scene LobbyScene") >= 2; }, 2000)) << All();
    EXPECT_EQ(FirstOutOfOrder({"scene PuxsGameScene", "tutorial: 10011 started",
                               "tutorial: 10011 ended", "tutorial: 10012 started", "tutorial: 10012 ended"}),
              "")
        << All();
    EXPECT_EQ(manager->GetTutorialInfo(10011)->clearCount, counts[0]);
    EXPECT_EQ(manager->GetTutorialInfo(10012)->clearCount, counts[1]);
    EXPECT_TRUE(manager->GetTutorialInfo(10012)->doAction);
}

}  // namespace
}  // namespace tavor
