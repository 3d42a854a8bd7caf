// Asking friends for hearts over fake requests: the page asked for, the
// empty notice, the rows' looks by friendship, the analytics only with a
// highest stage, and a good answer that turns the row off in place.
#include "social/popups/friends/PopupFriendHeartRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

namespace wire = com::ostrum::brisa::kvend::common::model::protocol;

// Values follow from the user number so that expected strings can be worked out. User 2 gets
// "sns-2" and, being even, counts as a multiple friendship, while user 3 does not. Both names are
// longer than nine characters, so a test can tell which of them gets cut.
social::SnsFriendInfo SnsFriend(std::int64_t userNo, FriendshipType friendship, bool asked = false) {
    social::SnsFriendInfo info;
    info.userNo = userNo;
    info.nickname = "Nickname-of-" + std::to_string(userNo);
    info.snsNickname = "SocialNameLong" + std::to_string(userNo);
    info.thumbnail = "2";
    info.snsProfileImageUrl = "https://pictures.invalid/" + std::to_string(userNo) + ".png";
    info.friendship = friendship;
    info.snsUserId = "sns-" + std::to_string(userNo);
    info.isCooldownGiveMeHeart = asked;
    info.isMultipleFriendship = userNo % 2 == 0;
    return info;
}

// Holds back the answers to both requests, the friend list and the heart request, so a test can
// look at the popup while it waits and then choose success or failure.
class PopupFriendHeartRequestTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendHeartRequest>({"exit"}, [this](PopupFriendHeartRequest& popup) { Build(popup); });
    }

    static engine::GameObject* Under(engine::GameObject& parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
        go->AddComponent<engine::RectTransform>();
        return go;
    }

    void Build(PopupFriendHeartRequest& popup) {
        engine::GameObject& root = popup.gameObject();
        popup.objEmpty = Under(root, "Empty");
        auto* list = Under(root, "Scroller")->AddComponent<RecyclingList>();
        list->viewportSize = 1300.0f;
        popup.scroller = list;
        engine::GameObject* row = Under(root, "Row");
        row->SetActive(false);
        auto* view = row->AddComponent<FriendHeartRequestSlotView>();
        view->btnSendRequest = Under(*row, "Send")->AddComponent<engine::Button>();
        view->txtNickName = Under(*row, "Name")->AddComponent<engine::Text>();
        view->txtSnsNickName = Under(*row, "SnsName")->AddComponent<engine::Text>();
        view->objZinnet = Under(*row, "Zinnet");
        view->objFacebook = Under(*row, "Facebook");
        view->objHalvern = Under(*row, "Halvern");
        popup.rowTemplate = row;

        FriendHeartRequestServices s{.common = {.sounds = sounds, .indicator = busy, .boxes = boxes, .texts = texts}};
        s.loadFriends = [this](std::function<void(const Error&, const FriendHeartRequestServices::Friends*)> done) {
            calls.push_back("load");
            loaded = std::move(done);
        };
        s.giveMeHeart = [this](std::int64_t userNo, FriendshipType friendship, const std::string& snsUserId,
                               std::function<void(const Error&)> done) {
            // The friendship is written as its number, so "ask 2 2 sns-2" reads as user 2,
            // friendship 2, and that user's social id.
            calls.push_back("ask " + std::to_string(userNo) + " " + std::to_string(static_cast<int>(friendship)) + " " +
                            snsUserId);
            asked = std::move(done);
        };
        s.notifyOnSns = [this](std::int64_t userNo, const std::string& id) {
            calls.push_back("sns " + std::to_string(userNo) + " " + id);
        };
        // Read when the popup asks, so a test may change the flag at any time before the click.
        s.hasHighestStage = [this] { return highestStage; };
        s.trackRequest = [this](FriendshipType, const std::string& id, bool multiple) {
            calls.push_back("track " + id + (multiple ? " multiple" : " single"));
        };
        popup.SetServices(std::move(s));
    }

    // Opens the popup and answers its load with the given friends. The list belongs to the calling
    // statement and is gone once that ends, so the pointer passed on must not be relied on later.
    PopupFriendHeartRequest* Open(const std::vector<social::SnsFriendInfo>& friends) {
        stack->Open<PopupFriendHeartRequest>({}, {}, true, POPUP_DEPTH::DEFAULT);
        Frame();
        EXPECT_TRUE(busy.shown);
        // The fatal ASSERT forms can't be used in a function that returns a value, so this check
        // lets the code go on and the next line guards the call itself.
        EXPECT_TRUE(loaded);
        if (loaded) loaded(Error(wire::NONE), &friends);
        Frame();
        return Active<PopupFriendHeartRequest>();
    }

    std::vector<FriendHeartRequestSlotView*> Rows(PopupFriendHeartRequest& popup) {
        std::vector<FriendHeartRequestSlotView*> rows;
        popup.scroller->ForEachActive([&](const RecyclingList::ActiveCell& cell) {
            if (engine::GameObject* view = cell.view.Get()) rows.push_back(view->GetComponent<FriendHeartRequestSlotView>());
        });
        return rows;
    }

    std::vector<std::string> calls;
    std::function<void(const Error&, const FriendHeartRequestServices::Friends*)> loaded;
    std::function<void(const Error&)> asked;
    RecordingSounds sounds;
    RecordingBusyIndicator busy;
    // The boxes write into the same list as the requests, which lets a test compare when an error
    // appears relative to them. This member has to stay below the call list, because members are
    // built in order of declaration.
    RecordingBoxes boxes{calls};
    RecordingTexts texts;
    bool highestStage = true;
};

TEST_F(PopupFriendHeartRequestTest, RowsShowTheMarkOfTheFriendshipAndOnlyUnaskedFriendsCanBeAsked) {
    // One friend for each friendship, with user 2 already asked. The last has the friendship NONE,
    // which shows no mark but can still be asked.
    PopupFriendHeartRequest* popup =
        Open({SnsFriend(1, FriendshipType::GAME), SnsFriend(2, FriendshipType::ZINNET, true),
              SnsFriend(3, FriendshipType::FACEBOOK), SnsFriend(4, FriendshipType::NONE)});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(busy.shown);
    EXPECT_FALSE(popup->objEmpty->activeSelf());
    std::vector<FriendHeartRequestSlotView*> rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 4u);
    struct Look {
        bool halvern, zinnet, facebook, enabled;
    };
    const Look looks[] = {{true, false, false, true}, {false, true, false, false}, {false, false, true, true},
                          {false, false, false, true}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->objHalvern->activeSelf(), looks[i].halvern);
        EXPECT_EQ(rows[i]->objZinnet->activeSelf(), looks[i].zinnet);
        EXPECT_EQ(rows[i]->objFacebook->activeSelf(), looks[i].facebook);
        EXPECT_EQ(rows[i]->btnSendRequest->interactable, looks[i].enabled);
    }
    EXPECT_EQ(rows[0]->txtNickName->text, "Nickname-of-1") << "never cut";
    // Cut to nine characters and three dots, unlike the 13-character nickname above it.
    EXPECT_EQ(rows[0]->txtSnsNickName->text, "SocialNam...");
}

TEST_F(PopupFriendHeartRequestTest, AnEmptyOrFailedListShowsTheNotice) {
    PopupFriendHeartRequest* popup = Open({});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->objEmpty->activeSelf());
    EXPECT_TRUE(Rows(*popup).empty());

    stack->Close(popup, POPUP_RESULT_ID::EXIT);
    Frame(3);
    calls.clear();
    // Clears the used callback, so the assertion after the second opening proves that the popup
    // asked again.
    loaded = {};
    stack->Open<PopupFriendHeartRequest>({}, {}, true, POPUP_DEPTH::DEFAULT);
    Frame();
    ASSERT_TRUE(loaded);
    // A failed load brings no list at all, so the popup must cope with null. It ends in the same
    // notice as an empty list, with an error box in addition.
    loaded(Error(wire::USER_NOT_FOUND), nullptr);
    Frame();
    PopupFriendHeartRequest* again = Active<PopupFriendHeartRequest>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->objEmpty->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "error " + std::to_string(wire::USER_NOT_FOUND)}));
}

TEST_F(PopupFriendHeartRequestTest, AGoodAnswerTellsTheFriendAndTurnsTheRowOffAFailureKeepsItOn) {
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good ? "good" : "refused");
        calls.clear();
        // The second friend is the one asked, so the first can show that the other rows stay as
        // they were.
        PopupFriendHeartRequest* popup = Open({SnsFriend(1, FriendshipType::GAME), SnsFriend(2, FriendshipType::ZINNET)});
        ASSERT_NE(popup, nullptr);
        // Removes the "load" entry, as the comparison below covers only what the click and its
        // answer cause.
        calls.clear();
        sounds.played.clear();
        ASSERT_TRUE(Rows(*popup).at(1)->btnSendRequest->Click());
        EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{
                                     {"SOUND_COMMON.Click_1", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
        EXPECT_TRUE(busy.shown);
        EXPECT_EQ(busy.shows.back(), INDICATOR_TYPE::MINI);
        EXPECT_TRUE(popup->OnBackButtonClicked()) << "swallowed while the indicator shows";
        ASSERT_TRUE(asked);
        // An Error built from NONE means success; the other code is a refusal.
        asked(Error(good ? wire::NONE : wire::SNS_ALREADY_SENT_GIVE_ME_HEART));
        Frame();
        EXPECT_FALSE(busy.shown);
        // Tracking comes before the request and doesn't depend on the answer, so both passes begin
        // with the same two calls. Only the third differs: a message to the friend on success, an
        // error box on refusal.
        std::vector<std::string> expected{"track sns-2 multiple", "ask 2 2 sns-2"};
        expected.push_back(good ? "sns 2 sns-2" : "error " + std::to_string(wire::SNS_ALREADY_SENT_GIVE_ME_HEART));
        EXPECT_EQ(calls, expected);
        // The stored entry must change along with the visible button, or the row would come back
        // enabled when it is next filled from the list.
        EXPECT_EQ(popup->scrollInfos().at(1).isCooldownGiveMeHeart, good);
        EXPECT_EQ(Rows(*popup).at(1)->btnSendRequest->interactable, !good);
        EXPECT_TRUE(Rows(*popup).at(0)->btnSendRequest->interactable);
        // The next pass needs a new popup whose second friend has not been asked yet.
        stack->Close(popup, POPUP_RESULT_ID::EXIT);
        Frame(3);
    }
}

TEST_F(PopupFriendHeartRequestTest, WithoutAHighestStageTheRequestGoesUntracked) {
    highestStage = false;
    PopupFriendHeartRequest* popup = Open({SnsFriend(3, FriendshipType::FACEBOOK)});
    ASSERT_NE(popup, nullptr);
    calls.clear();
    ASSERT_TRUE(Rows(*popup).at(0)->btnSendRequest->Click());
    // Only the tracking entry is missing. The request itself still goes out with the same
    // arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"ask 3 3 sns-3"}));
}

}  // namespace
}  // namespace tavor::test
