// The screens' mode-styled elements in the running client, over the
// development server, as the player sees them: the buddy screen opened from
// the world lobby shows the stage look on its background, mode switch,
// bottom menu and list lines, and its versus toggle turns all of them to the
// versus look (and back); the character information opened from its list
// shows the versus look for a doctor and the stage look for an assistant; a
// picture tip opened from the settings' tutorial list shows the play's mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "settings/tutorial/PopupTutorial.h"
#include "skills/characters/GameModeUIBase.h"
#include "skills/characters/PuxGameCharacterCardInfo.h"
#include "support/DevGameServer.h"
#include "tutorial/runner/TutorialNavi.h"
#include "ui/popup/PopupManager.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingTutorialList.h"
#include "tutorial/runner/TutorialListViews.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

// The looks the screens' templates give Single and Multi.
const engine::Color kStageFrame = PuxGameCharacterCardInfo::_skillBackGroundColor[0];
const engine::Color kVersusFrame = PuxGameCharacterCardInfo::_skillBackGroundColor[1];
const engine::Color kStageText = PuxGameCharacterCardInfo::_skillTextColor[0];
const engine::Color kVersusText = PuxGameCharacterCardInfo::_skillTextColor[1];

engine::Image* PictureAt(engine::GameObject& root, std::string_view path) {
    engine::Transform* found = root.transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::Image>() : nullptr;
}

engine::Text* TextAt(engine::GameObject& root, std::string_view path) {
    engine::Transform* found = root.transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

class GameModeLooksRoadTest : public DevServerRoadFixture {
protected:
    // A player past the first stage who also owns an assistant in no slot
    // (an equipped one's row starts a change instead of the information).
    void EnterTheLobby() {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.editNewPlayer = [](test::devgame::GameLoginRes& player) {
            test::devgame::CharacterData* spare = player.mutable_ownedcharacters()->add_characterlist();
            spare->set_charactercode(test::devgame::CHARACTER_CODE_SUB_03);
            spare->set_rank(1);
        };
        server->Game()->SetScript(script);
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([] { return NavigationBar() != nullptr; }, 400)) << All();
    }
    void PastTheGuard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    // A button or a toggle, past the popup stack's back-key guard.
    template <class Tappable>
    bool Tap(Tappable* target) {
        PastTheGuard();
        return target != nullptr && target->Click();
    }
    bool Tap(const engine::Ref<engine::Button>& button) { return Tap(button.Get()); }
    BuddyPopup* OpenBuddy() {
        auto* menu = engine::Engine::Instance().FindObjectOfType<LobbyBottomMenu>();
        EXPECT_TRUE(menu && Tap(menu->btnBuddy)) << All();
        EXPECT_TRUE(RunUntil([] { return Top<BuddyPopup>() && Top<BuddyPopup>()->IsInitialized(); }, 600)) << All();
        return Top<BuddyPopup>();
    }
    // The list's lines in view.
    static std::vector<CharacterListSlotView*> Lines(BuddyPopup& buddy) {
        std::vector<CharacterListSlotView*> lines;
        for (CharacterListSlotView* line : engine::FindObjectsOfType<CharacterListSlotView>()) {
            if (line->gameObject().activeInHierarchy() &&
                line->gameObject().transform().IsChildOf(buddy.characterList->gameObject().transform())) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // What the buddy screen shows: its frames' colours, the background's
    // picture, the bottom menu's title colour and every line title's colour
    // are the mode's.
    void ExpectBuddyLook(BuddyPopup& buddy, const engine::Color& frame, const engine::Color& text,
                         const std::string& picture) {
        engine::Image* bg = PictureAt(buddy.sceneBG->gameObject(), "Frame");
        engine::Image* mode = PictureAt(buddy.selectMode->gameObject(), "Frame");
        engine::Image* bar = PictureAt(buddy.menuBottom->gameObject(), "Bar");
        engine::Text* title = TextAt(buddy.menuBottom->gameObject(), "Title");
        ASSERT_TRUE(bg && mode && bar && title);
        EXPECT_EQ(bg->color, frame);
        EXPECT_EQ(bg->sprite.name(), picture);
        EXPECT_EQ(mode->color, frame);
        EXPECT_EQ(bar->color, frame);
        EXPECT_EQ(title->color, text);
        const std::vector<CharacterListSlotView*> lines = Lines(buddy);
        ASSERT_FALSE(lines.empty()) << All();
        for (CharacterListSlotView* line : lines) {
            EXPECT_EQ(line->separateText->color, text) << line->gameObject().name();
            EXPECT_EQ(line->separate->GetComponent<engine::Image>()->color, frame) << line->gameObject().name();
        }
    }
    // The row of `code`, tapped, and its information popup.
    PopupCharInfo* OpenInfo(BuddyPopup& buddy, proto::CharacterCode code) {
        CharacterListSlot* row = buddy.characterList->FindCharacterSlot(code);
        EXPECT_NE(row, nullptr) << All();
        if (row == nullptr || !Tap(row->selectBtn)) return nullptr;
        EXPECT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
        return Top<PopupCharInfo>();
    }
};

TEST_F(GameModeLooksRoadTest, TheBuddyScreensModeSwitchRestylesItsBackgroundMenusAndListLines) {
    EnterTheLobby();
    BuddyPopup* buddy = OpenBuddy();
    ASSERT_NE(buddy, nullptr);
    ASSERT_EQ(buddy->GameMode().Value(), proto::GAME_MODE_SINGLE) << "opened from the world lobby";
    ASSERT_NO_FATAL_FAILURE(ExpectBuddyLook(*buddy, kStageFrame, kStageText, "BuddyBG_Frame_Single"));

    // The versus toggle: the followed elements change on the next frame's
    // check, the list is rebuilt in the versus look.
    ASSERT_TRUE(Tap(buddy->selectMode->multi));
    ASSERT_EQ(buddy->GameMode().Value(), proto::GAME_MODE_MULTI);
    ASSERT_TRUE(RunUntil([buddy] { return PictureAt(buddy->sceneBG->gameObject(), "Frame")->color == kVersusFrame; },
                         10))
        << All();
    ASSERT_NO_FATAL_FAILURE(ExpectBuddyLook(*buddy, kVersusFrame, kVersusText, "BuddyBG_Frame_Multi"));

    ASSERT_TRUE(Tap(buddy->selectMode->adventure));
    ASSERT_TRUE(RunUntil([buddy] { return PictureAt(buddy->sceneBG->gameObject(), "Frame")->color == kStageFrame; },
                         10))
        << All();
    ASSERT_NO_FATAL_FAILURE(ExpectBuddyLook(*buddy, kStageFrame, kStageText, "BuddyBG_Frame_Single"));
}

TEST_F(GameModeLooksRoadTest, TheCharacterInformationShowsTheVersusLookForADoctorAndTheStageLookForAnAssistant) {
    EnterTheLobby();
    BuddyPopup* buddy = OpenBuddy();
    ASSERT_NE(buddy, nullptr);
    struct Case {
        proto::CharacterCode code;
        engine::Color frame;
        engine::Color text;
        std::string picture;
    };
    const Case cases[] = {
        {proto::CHARACTER_CODE_DR_02, kVersusFrame, kVersusText, "CharInfo_Frame_Multi"},
        {proto::CHARACTER_CODE_SUB_03, kStageFrame, kStageText, "CharInfo_Frame_Single"},
        // Once more for a doctor: the same popup, its elements collected once.
        {proto::CHARACTER_CODE_DR_19, kVersusFrame, kVersusText, "CharInfo_Frame_Multi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code));
        PopupCharInfo* info = OpenInfo(*buddy, c.code);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->Row().characterCode, c.code);
        engine::Image* frame = PictureAt(info->gameObject(), "Frame");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->color, c.frame);
        EXPECT_EQ(frame->sprite.name(), c.picture);
        EXPECT_EQ(info->skillText->color, c.text);
        ASSERT_TRUE(Tap(info->exitButton));
        ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() == nullptr && Top<BuddyPopup>() != nullptr; }, 600))
            << All();
    }
}

TEST_F(GameModeLooksRoadTest, TheTutorialListsTipShowsThePlaysModeLook) {
    EnterTheLobby();
    ASSERT_EQ(Global::Inst().PlayInfo()->gameMode.Value(), proto::GAME_MODE_SINGLE) << "in the world lobby";
    auto* menu = engine::FindObjectOfType<LobbyMenu>();
    ASSERT_TRUE(menu && Tap(menu->setting)) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupSetting>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Tap(Top<PopupSetting>()->btnTutorial));
    ASSERT_TRUE(RunUntil([] { return Top<PopupSettingTutorialList>() != nullptr; }, 400)) << All();
    // The row of the download's picture tip.
    TutorialListSlotView* row = nullptr;
    for (const auto& cell : Top<PopupSettingTutorialList>()->scroller->ActiveCells()) {
        auto* view = cell.view ? cell.view->GetComponent<TutorialListSlotView>() : nullptr;
        if (view && view->CachedTutorialInfo() &&
            view->CachedTutorialInfo()->baseData.tutorialtype() == proto::TUTORIAL_TYPE_POPUP_IMAGE) {
            row = view;
        }
    }
    ASSERT_NE(row, nullptr) << All();
    ASSERT_TRUE(Tap(row->btnLink));
    ASSERT_TRUE(RunUntil([] { return Top<PopupTutorial>() != nullptr; }, 400)) << All();
    PopupTutorial* tip = Top<PopupTutorial>();
    ASSERT_NE(tip->navi, nullptr);
    EXPECT_EQ(tip->titleText->color, kStageText);
    for (engine::Button* page : {tip->navi->left.Get(), tip->navi->right.Get()}) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->gameObject().GetComponent<engine::Image>()->color, kStageFrame) << page->gameObject().name();
    }
}

}  // namespace
}  // namespace tavor
