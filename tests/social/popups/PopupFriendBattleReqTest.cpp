/*
 * Opens the battle request popup over recorded services and checks what it shows and what each way
 * out of it sends. The fixture builds the popup's buttons and text by hand and gives it callbacks
 * that append to one list, so a test compares both the calls and their order. Open passes fixed
 * arguments and runs a frame, and the parameterised test then leaves by accepting, ignoring or
 * going back.
 */
#include "social/popups/battle/PopupFriendBattleReq.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class PopupFriendBattleReqTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendBattleReq>({}, [this](PopupFriendBattleReq& popup) {
            engine::GameObject& root = popup.gameObject();
            popup.btnIgnore = engine::GameObject::Create("Ignore", &root.transform())->AddComponent<engine::Button>();
            popup.btnYes = engine::GameObject::Create("Yes", &root.transform())->AddComponent<engine::Button>();
            popup.textNickName = engine::GameObject::Create("Name", &root.transform())->AddComponent<engine::Text>();
            FriendBattleReqServices s{.sounds = sounds};
            s.answer = [this](std::int64_t inviter, bool accept) {
                calls.push_back(std::string(accept ? "accept " : "ignore ") + std::to_string(inviter));
            };
            s.picture = [this](const std::string& type, const std::string& id, const std::string& thumbnail) {
                calls.push_back("picture " + type + " " + id + " " + thumbnail);
                return thumbnail;
            };
            s.showBlocker = [this] { calls.push_back("blocker"); };
            popup.SetServices(std::move(s));
        });
    }

    PopupFriendBattleReq* Open() {
        PopupFriendBattleReq::Args args;
        args.friendUserNo = 9;
        args.strNickName = "AVeryLongNickname";
        args.friendshipType = "zinnet";
        args.snsUserId = "z9";
        args.thumbNail = "4";
        stack->Open<PopupFriendBattleReq>(args, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                          POPUP_DEPTH::DEFAULT);
        Frame();
        return Active<PopupFriendBattleReq>();
    }

    RecordingSounds sounds;
    std::vector<std::string> calls;
    // Stays empty until the close callback has run, so having a value is itself the sign of
    // closing.
    std::optional<POPUP_RESULT_ID> closedWith;
};

TEST_F(PopupFriendBattleReqTest, ShowsTheWholeNicknameAndThePictureByTheFriendship) {
    PopupFriendBattleReq* popup = Open();
    ASSERT_NE(popup, nullptr);
    // All 17 characters are kept, with no shortening.
    EXPECT_EQ(popup->textNickName->text, "AVeryLongNickname");
    // The exact list also shows that opening alone sends no answer and raises no blocker.
    EXPECT_EQ(calls, (std::vector<std::string>{"picture zinnet z9 4"}));
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{
                                 {"SOUND_COMMON.SFX_Button_in01", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
}

struct AnswerCase {
    const char* how;
    std::vector<std::string> sent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase. A failing case then prints its way out instead of raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.how; }

class AnswerTest : public PopupFriendBattleReqTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, EachWayOutAnswersOnce) {
    const AnswerCase& c = GetParam();
    PopupFriendBattleReq* popup = Open();
    // Drops the picture call made while opening, leaving only what the way out sends.
    calls.clear();
    const std::string how = c.how;
    if (how == "yes") {
        ASSERT_TRUE(popup->btnYes->Click());
    } else if (how == "ignore") {
        ASSERT_TRUE(popup->btnIgnore->Click());
    } else {
        EXPECT_TRUE(popup->OnBackButtonClicked());
    }
    // A second way out in the same frame sends nothing more.
    popup->OnBackButtonClicked();
    // Accepting raises the blocker before the answer goes out. Going back counts as ignoring, and
    // neither of those raises a blocker.
    EXPECT_EQ(calls, c.sent);
    // The close callback gets three more frames to arrive. Only its arrival is checked, not which
    // result it brought.
    Frame(3);
    EXPECT_TRUE(closedWith.has_value());
}

// The last argument names each case after its way out, such as "yes". GoogleTest needs these names
// to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Ways, AnswerTest,
                         ::testing::Values(AnswerCase{"yes", {"blocker", "accept 9"}},
                                           AnswerCase{"ignore", {"ignore 9"}}, AnswerCase{"back", {"ignore 9"}}),
                         [](const auto& info) { return std::string(info.param.how); });

}  // namespace
}  // namespace tavor::test
