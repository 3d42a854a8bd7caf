// The heart confirmation over a fake send: the message with the nickname,
// the indicator around the send, an error that leaves the popup open for
// another try, and a success that tracks, tells the friend and closes OK.
#include "shop/screens/PopupConfirmSendHeart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/Boxes.h"
#include "support/LoggedBusyIndicator.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

namespace wire = com::ostrum::brisa::kvend::common::model::protocol;

// Replaces the popup's services with hooks that write to one list, calls, so a test can check the
// order across the indicator, the send, the error box and the follow-ups of a success.
class PopupConfirmSendHeartTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupConfirmSendHeart>({"exit"}, [this](PopupConfirmSendHeart& popup) {
            engine::GameObject& root = popup.gameObject();
            popup.txtMessage = engine::GameObject::Create("Message", &root.transform())->AddComponent<engine::Text>();
            popup.btnSendHeart = engine::GameObject::Create("Send", &root.transform())->AddComponent<engine::Button>();
            SendHeartServices s{.indicator = indicator, .boxes = boxes};
            s.sendHeart = [this](std::int64_t userNo, std::function<void(const Error&)> done) {
                calls.push_back("send " + std::to_string(userNo));
                // The send is not answered here; the test calls reply itself, which leaves room
                // for a second tap, the back key or a destroyed popup in between.
                reply = std::move(done);
            };
            s.message = [](const std::string& nickname) { return "Send a heart to " + nickname + "?"; };
            s.trackSent = [this](FriendshipType friendship, const std::string& snsUserId, bool multiple) {
                calls.push_back("track " + std::to_string(static_cast<int>(friendship)) + " " + snsUserId + " " +
                                (multiple ? "multiple" : "single"));
            };
            s.notifyOnSns = [this](const std::string& snsUserId) { calls.push_back("sns " + snsUserId); };
            popup.SetServices(std::move(s));
        });
    }

    PopupConfirmSendHeart* Open() {
        PopupConfirmSendHeart::Args args;
        args.UserNo = 9003;
        args.Nickname = "Sora";
        args.Friendship = FriendshipType::ZINNET;
        args.SnsUserId = "sns-9003";
        args.IsMultipleFriendship = true;
        // The close callback stores the result id, so an empty closedWith means that the popup has
        // not closed.
        stack->Open<PopupConfirmSendHeart>(args, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                           POPUP_DEPTH::DEFAULT);
        Frame();
        return Active<PopupConfirmSendHeart>();
    }

    // Declared before the indicator and the boxes, which are built on it; members are initialised
    // in the order of declaration.
    std::vector<std::string> calls;
    LoggedBusyIndicator indicator{calls};
    RecordingBoxes boxes{calls};
    std::function<void(const Error&)> reply;
    std::optional<POPUP_RESULT_ID> closedWith;
};

TEST_F(PopupConfirmSendHeartTest, ASuccessTracksTellsTheFriendAndClosesOk) {
    PopupConfirmSendHeart* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtMessage->text, "Send a heart to Sora?");
    // Both taps land before the reply. The second is accepted by the button but the popup starts
    // nothing for it, so its own waiting state does the blocking, not a disabled button.
    ASSERT_TRUE(popup->btnSendHeart->Click());
    EXPECT_TRUE(popup->btnSendHeart->Click()) << "the button itself still takes taps";
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "send 9003"})) << "one send while one waits";
    ASSERT_TRUE(reply);
    // The indicator goes off before the follow-ups. The 2 in the tracking entry is the number of
    // ZINNET, and multiple comes from the flag set in Open.
    reply(Error(wire::NONE));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "send 9003", "indicator off", "track 2 sns-9003 multiple",
                                               "sns sns-9003"}));
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::OK);
}

TEST_F(PopupConfirmSendHeartTest, AnErrorShowsTheBoxAndTheNextTapSendsAgain) {
    PopupConfirmSendHeart* popup = Open();
    ASSERT_TRUE(popup->btnSendHeart->Click());
    reply(Error(wire::SNS_ALREADY_SENT_HEART));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "send 9003", "indicator off",
                                               "error " + std::to_string(wire::SNS_ALREADY_SENT_HEART)}));
    EXPECT_FALSE(closedWith.has_value());
    ASSERT_EQ(Active<PopupConfirmSendHeart>(), popup);
    calls.clear();
    // The failed reply must end the waiting state, or this tap would be swallowed like the second
    // tap of a pending send.
    ASSERT_TRUE(popup->btnSendHeart->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "send 9003"}));
}

TEST_F(PopupConfirmSendHeartTest, TheBackKeyWaitsForTheReplyAndAReplyAfterThePopupIsGoneIsDropped) {
    PopupConfirmSendHeart* popup = Open();
    ASSERT_TRUE(popup->btnSendHeart->Click());
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame();
    EXPECT_FALSE(closedWith.has_value()) << "swallowed while sending";
    // The raw pointer would dangle after the destroy; the Ref turns null and proves that the popup
    // is really gone before the reply comes.
    const engine::Ref<PopupConfirmSendHeart> held(popup);
    engine::Destroy(&popup->gameObject());
    Frame();
    ASSERT_EQ(held.Get(), nullptr);
    // Emptied after the destroy, so that what remains is the late reply's doing alone: no
    // tracking, no message to the friend and no indicator call.
    calls.clear();
    reply(Error(wire::NONE));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tavor::test
