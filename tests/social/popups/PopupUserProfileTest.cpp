/*
 * Follows a user's profile popup from the load request to its closing, and checks the text for the
 * time since the last access. The fixture records calls the popup makes and holds the callbacks
 * for loading, removal and the heart, so a test opens the popup, looks at the waiting state and
 * then replies itself. A successful reply carries the fixture's profile, which a test edits
 * beforehand or passes again to RefreshUI. The outcome is read from the popup's widgets, from the
 * recorders and from closedWith.
 */
#include "social/popups/profile/PopupUserProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Result.pb.h"
#include "engine/GameObject.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "social/popups/SocialPopupParts.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

namespace wire = com::ostrum::brisa::kvend::common::model::protocol;
using namespace std::chrono_literals;

constexpr std::int64_t kFriend = 77;

// At 60 s the text is already Recently, 24 h starts the day count and seven days end it. Days are
// rounded down, so 47 h gives 1 and one second less than a week gives 6. From a week on the number
// stays 7, even after 30 days.
TEST(LastAccessTextTest, ChoosesTheTextByTheElapsedSpan) {
    struct Case {
        std::chrono::seconds elapsed;
        LastAccessText expected;
    };
    for (const Case& c : {Case{0s, {"Friend_LastAccessTime_Connecting", std::nullopt}},
                          Case{30s, {"Friend_LastAccessTime_Connecting", std::nullopt}},
                          Case{60s, {"Friend_LastAccessTime_Recently", std::nullopt}},
                          Case{23h + 59min, {"Friend_LastAccessTime_Recently", std::nullopt}},
                          Case{24h, {"Friend_LastAccessTime_Days", 1}},
                          Case{47h, {"Friend_LastAccessTime_Days", 1}},
                          Case{24h * 7 - 1s, {"Friend_LastAccessTime_Days", 6}},
                          Case{24h * 7, {"Friend_LastAccessTime_ThanDays", 7}},
                          Case{24h * 30, {"Friend_LastAccessTime_ThanDays", 7}}}) {
        EXPECT_EQ(LastAccessTextOf(c.elapsed), c.expected) << c.elapsed.count();
    }
}

// Both flags start as true so that the badge test can see them cleared in the popup's list.
proto::UserBadgeData Badge(int type) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(type));
    badge.set_isequip(true);
    badge.set_isnew(true);
    return badge;
}

class PopupUserProfileTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupUserProfile>({"exit"}, [this](PopupUserProfile& popup) { Layout(popup); });
        profile.userNo = kFriend;
        profile.nickname = "Buddy";
        profile.thumbnail = "3";
        // Four hours before the fixture's clock, which gives the Recently text unless a test
        // changes it.
        profile.lastAccessTime = "2026-03-02 06:00:00";
    }

    void Layout(PopupUserProfile& popup) {
        engine::GameObject& root = popup.gameObject();
        auto label = [&root](const char* name) {
            return engine::GameObject::Create(name, &root.transform())->AddComponent<engine::Text>();
        };
        popup.txtNickname = label("Nickname");
        popup.txtSnsNickname = label("SnsNickname");
        popup.txtLastAccess = label("LastAccess");
        popup.txtTotalStar = label("Stars");
        popup.txtMmrPoints = label("Mmr");
        // The order matters: index 0 is the Zinnet mark and index 1 the Facebook mark, and
        // SnsCase::markShown relies on it.
        popup.imgIconSns = {engine::Ref<engine::GameObject>(engine::GameObject::Create("Zinnet", &root.transform())),
                            engine::Ref<engine::GameObject>(engine::GameObject::Create("Facebook", &root.transform()))};
        popup.btnSendHeart = engine::GameObject::Create("Heart", &root.transform())->AddComponent<engine::Button>();
        popup.btnRemoveFriend = engine::GameObject::Create("Remove", &root.transform())->AddComponent<engine::Button>();
        popup.badgeScroller = engine::GameObject::Create("Badges", &root.transform())->AddComponent<RecyclingList>();
        popup.txtEmptyBadge = engine::GameObject::Create("EmptyBadge", &root.transform());
        texts.table["Popup_Friends.Friend_LastAccessTime_Recently"] = "recently";
        texts.table["Popup_Friends.Friend_LastAccessTime_Days"] = "{0} days ago";
        UserProfileServices s{.sounds = sounds, .indicator = indicator, .connection = connection, .texts = texts,
                              .player = player, .boxes = boxes, .clock = clock, .account = account};
        s.loadProfile = [this](std::int64_t userNo, UserProfileServices::OnProfile done) {
            asked.push_back(userNo);
            pending = std::move(done);
        };
        s.unfriend = [this](std::int64_t userNo, std::function<void(const Error&)> done) {
            // Only the request is noted here; removed stays empty until removeFriendLocal is
            // called, so a test can tell the request from the local change.
            unfriended.push_back(userNo);
            unfriendDone = std::move(done);
        };
        s.removeFriendLocal = [this](std::int64_t userNo) { removed.push_back(userNo); };
        s.setHeartCooldown = [this](std::int64_t userNo) { cooled.push_back(userNo); };
        player.userNo = kMe;
        player.thumbnail = "12";
        // Turns the connections into friendships whose name shows its source: zinnetId z1 becomes
        // Z:z1 and facebookId f1 becomes F:f1. The game entry has no name, so a friend known only
        // from the game is expected to have an empty txtSnsNickname.
        s.friendships = [](const ProfileInfo& profile) {
            social::ProfileFriendships known;
            if (profile.HasConnection(ProfileConnection::Game)) known.friendshipInfos[FriendshipType::GAME] = {};
            if (profile.HasConnection(ProfileConnection::Zinnet)) {
                known.friendshipInfos[FriendshipType::ZINNET] = {"Z:" + profile.zinnetId, ""};
            }
            if (profile.HasConnection(ProfileConnection::Facebook)) {
                known.friendshipInfos[FriendshipType::FACEBOOK] = {"F:" + profile.facebookId, ""};
            }
            return known;
        };

        s.openSendHeart = [this](std::int64_t userNo, const std::string&, FriendshipType friendship, const std::string&,
                                 bool multiple, std::function<void(bool)> done) {
            heartAsked.push_back({userNo, static_cast<int>(friendship), multiple});
            heartDone = std::move(done);
        };
        popup.SetServices(std::move(s));
    }

    PopupUserProfile* Open(std::int64_t userNo) {
        PopupUserProfile::Args args;
        args.UserNo = userNo;
        // The result arrives through this callback, so closedWith stays empty while the popup is
        // open. One frame passes before the popup is looked up.
        stack->Open<PopupUserProfile>(args, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                      POPUP_DEPTH::DEFAULT);
        Frame();
        return Active<PopupUserProfile>();
    }
    void Answer(const ProfileInfo& info) {
        ASSERT_TRUE(pending);
        // pending is emptied before the callback runs, so an Answer without a waiting load fails
        // the assertion above instead of running an old callback.
        std::exchange(pending, nullptr)(Error(wire::NONE), info);
    }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }

    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    ProfileInfo profile;
    RecordingAccount account;
    std::vector<std::int64_t> asked, unfriended, removed, cooled;
    UserProfileServices::OnProfile pending;
    std::function<void(const Error&)> unfriendDone;
    RecordingBoxes boxes;
    // A fixed time, so that the elapsed spans don't depend on when the test runs.
    RecordingClock clock{std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + 10h};
    struct HeartAsk {
        std::int64_t userNo;
        int friendship;
        bool multiple;
        bool operator==(const HeartAsk&) const = default;
    };
    std::vector<HeartAsk> heartAsked;
    std::function<void(bool)> heartDone;
    RecordingConnection connection;
    RecordingTexts texts;
    RecordingPlayerData player;
    // Tells the ways of closing apart: OK after a removal, CANCEL after a failed load, FORCE after
    // the error box for a relogin.
    std::optional<POPUP_RESULT_ID> closedWith;
};

TEST_F(PopupUserProfileTest, AGameFriendShowsTheGameThumbnailNoMarkAndTheRemoveButton) {
    profile.connections = {ProfileConnection::Game};
    PopupUserProfile* popup = Open(kFriend);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{kFriend}));
    EXPECT_TRUE(indicator.shown);
    EXPECT_EQ(indicator.shows, (std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI}));
    Answer(profile);
    EXPECT_FALSE(indicator.shown);
    EXPECT_EQ(popup->txtNickname->text, "Buddy");
    EXPECT_EQ(popup->txtLastAccess->text, "recently");
    // Both marks stay hidden, because a game connection belongs to neither network.
    EXPECT_FALSE(popup->imgIconSns[0]->activeSelf());
    EXPECT_FALSE(popup->imgIconSns[1]->activeSelf());
    EXPECT_EQ(popup->txtSnsNickname->text, "");
    EXPECT_TRUE(Shown(popup->btnSendHeart));
    EXPECT_TRUE(Shown(popup->btnRemoveFriend));
    EXPECT_FALSE(popup->isMultipleFriendship());
    EXPECT_EQ(popup->friendshipType(), FriendshipType::GAME);
}

TEST_F(PopupUserProfileTest, ALastAccessDaysAgoShowsItsDaysInTheText) {
    // Three days and one hour before the fixture's clock; the odd hour is dropped, so 3 goes into
    // the text.
    profile.lastAccessTime = "2026-02-27 09:00:00";
    PopupUserProfile* popup = Open(kFriend);
    ASSERT_NE(popup, nullptr);
    Answer(profile);
    EXPECT_EQ(popup->txtLastAccess->text, "3 days ago");
    EXPECT_EQ(texts.asked.back(), "Popup_Friends.Friend_LastAccessTime_Days");
}

// A network connection hides the remove button even when Game is there too, and with two networks
// account.mainSns decides the mark and the name. multiple is expected from two connections on. An
// empty list leaves the button visible.
struct SnsCase {
    std::vector<ProfileConnection> connections;
    bool mainFacebook;
    int markShown;  // -1: none
    std::string snsName;
    bool removable;
    bool multiple;
};

void PrintTo(const SnsCase& c, std::ostream* os) { *os << c.connections.size() << " connections, mark " << c.markShown; }

std::string SnsCaseName(const ::testing::TestParamInfo<SnsCase>& info) {
    // Picked by index, so the order has to match the Values list; a fifth case needs a fifth name,
    // or the read goes past the array.
    static const char* const names[] = {"GameAndZinnet", "BothSnsMainFacebook", "BothSnsMainZinnet", "NoFriendship"};
    return names[info.index];
}

class SnsTest : public PopupUserProfileTest, public ::testing::WithParamInterface<SnsCase> {};

TEST_P(SnsTest, TheMainNetworkComesFirstAndSocialFriendsCannotBeRemoved) {
    const SnsCase& c = GetParam();
    profile.connections = c.connections;
    profile.zinnetId = "z1";
    profile.facebookId = "f1";
    account.mainSns = c.mainFacebook ? SnsType::FACEBOOK : SnsType::ZINNET;
    PopupUserProfile* popup = Open(kFriend);
    Answer(profile);
    // With markShown at -1 no i matches, so both marks must be hidden.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(popup->imgIconSns[i]->activeSelf(), i == c.markShown) << i;
    EXPECT_EQ(popup->txtSnsNickname->text, c.snsName);
    EXPECT_EQ(Shown(popup->btnRemoveFriend), c.removable);
    EXPECT_EQ(popup->isMultipleFriendship(), c.multiple);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, SnsTest,
    ::testing::Values(SnsCase{{ProfileConnection::Game, ProfileConnection::Zinnet}, false, 0, "Z:z1", false, true},
                      SnsCase{{ProfileConnection::Zinnet, ProfileConnection::Facebook}, true, 1, "F:f1", false, true},
                      SnsCase{{ProfileConnection::Zinnet, ProfileConnection::Facebook}, false, 0, "Z:z1", false, true},
                      SnsCase{{}, false, -1, "", true, false}),
    SnsCaseName);

TEST_F(PopupUserProfileTest, TheOwnProfileHasNoLastAccessHeartOrRemoval) {
    // The profile has no connections, a state in which another user's popup shows the remove
    // button, and its last access would otherwise read as recent. What hides them here is that
    // userNo is the player's own.
    profile.userNo = kMe;
    PopupUserProfile* popup = Open(kMe);
    Answer(profile);
    EXPECT_EQ(popup->txtLastAccess->text, "");
    EXPECT_FALSE(Shown(popup->btnSendHeart));
    EXPECT_FALSE(Shown(popup->btnRemoveFriend));
}

TEST_F(PopupUserProfileTest, BadgesOfTypeNoneAreDroppedAndShownThreeARow) {
    // Seven badges with one of type 0: six remain and fill two rows of three. Counted before the
    // filter, they would take three rows.
    for (int type : {1, 2, 0, 3, 4, 5, 6}) profile.ownedBadges.push_back(Badge(type));
    PopupUserProfile* popup = Open(kFriend);
    Answer(profile);
    ASSERT_EQ(popup->badgeList().size(), 6u);
    for (const auto& badge : popup->badgeList()) {
        EXPECT_FALSE(badge.isequip());
        EXPECT_FALSE(badge.isnew());
    }
    EXPECT_EQ(popup->badgeScroller->NumberOfCells(), 2);
    EXPECT_FLOAT_EQ(popup->badgeScroller->ContentSize(), 340.0f);
    EXPECT_FALSE(popup->txtEmptyBadge->activeSelf());

    // Two badges, but none left after the filter, so the empty text has to follow the filtered
    // list and not ownedBadges.
    profile.ownedBadges = {Badge(0), Badge(0)};
    popup->RefreshUI(profile);
    EXPECT_TRUE(popup->badgeList().empty());
    EXPECT_TRUE(popup->txtEmptyBadge->activeSelf());
}

TEST_F(PopupUserProfileTest, AHeartUnderCooldownCannotBePressedAndAConfirmedHeartDisablesTheButton) {
    profile.isCooldownSendingHeart = true;
    PopupUserProfile* popup = Open(kFriend);
    Answer(profile);
    EXPECT_FALSE(popup->btnSendHeart->interactable);

    // RefreshUI applies the changed profile without a new load. With the game as the only
    // connection, the heart request is expected to carry GAME and multiple as false.
    profile.isCooldownSendingHeart = false;
    profile.connections = {ProfileConnection::Game};
    popup->RefreshUI(profile);
    ASSERT_TRUE(popup->btnSendHeart->Click());
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{"SOUND_COMMON.Click_1"}));
    ASSERT_EQ(heartAsked.size(), 1u);
    EXPECT_EQ(heartAsked[0], (HeartAsk{kFriend, static_cast<int>(FriendshipType::GAME), false}));
    // The same callback is run twice. The false leaves the button usable and records no cooldown;
    // the true then disables it and passes the friend's number to setHeartCooldown.
    heartDone(false);
    EXPECT_TRUE(popup->btnSendHeart->interactable);
    EXPECT_TRUE(cooled.empty());
    heartDone(true);
    EXPECT_FALSE(popup->btnSendHeart->interactable);
    EXPECT_EQ(cooled, (std::vector<std::int64_t>{kFriend}));
}

TEST_F(PopupUserProfileTest, RemovingAFriendClosesWithOkAndAFailureKeepsThePopup) {
    profile.connections = {ProfileConnection::Game};
    PopupUserProfile* popup = Open(kFriend);
    Answer(profile);
    ASSERT_TRUE(popup->btnRemoveFriend->Click());
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{"SOUND_COMMON.Click_1"}));
    EXPECT_TRUE(indicator.shown) << "until the removal answers";
    // A failure hides the indicator and shows the error, but must not reach removeFriendLocal or
    // close the popup, so the button can be pressed again.
    unfriendDone(Error(wire::INVALID_RESPONSE));
    EXPECT_FALSE(indicator.shown);
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{wire::INVALID_RESPONSE}));
    EXPECT_TRUE(removed.empty());
    Frame();
    EXPECT_EQ(Active<PopupUserProfile>(), popup);

    ASSERT_TRUE(popup->btnRemoveFriend->Click());
    unfriendDone(Error(wire::NONE));
    EXPECT_EQ(removed, (std::vector<std::int64_t>{kFriend}));
    // Read before the frames run, as the popup may be gone once it has closed.
    EXPECT_TRUE(popup->IsReservedChangedUI);
    Frame(3);
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::OK);
}

TEST_F(PopupUserProfileTest, AFailedLoadShowsTheErrorAndCloses) {
    Open(kFriend);
    // Answer sends a success, so the error is sent by hand, with no profile.
    std::exchange(pending, nullptr)(Error(wire::INVALID_RESPONSE), std::nullopt);
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{wire::INVALID_RESPONSE}));
    Frame(3);
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::CANCEL);
}

TEST_F(PopupUserProfileTest, AReloginBeforeTheReplyShowsANetworkErrorWhoseCloseClosesTheProfile) {
    Open(kFriend);
    // The observer is in place while the load is still waiting; pending is not answered in this
    // test.
    ASSERT_EQ(connection.relogin.ObserverCount(), 1u);
    connection.relogin.SetValue(true);
    ASSERT_EQ(boxes.ErrorCodes(), (std::vector<int>{wire::NETWORK_ERROR}));
    // A box that never showed (no stack) leaves the profile open.
    ASSERT_TRUE(boxes.AnswerLast(POPUP_RESULT_ID::NONE));
    Frame(3);
    EXPECT_FALSE(closedWith);
    // Going back to false adds no box: the two codes belong to the two changes to true. The second
    // one also shows that the popup still listens after the first box.
    connection.relogin.SetValue(false);
    connection.relogin.SetValue(true);
    ASSERT_EQ(boxes.ErrorCodes(), (std::vector<int>{wire::NETWORK_ERROR, wire::NETWORK_ERROR}));
    ASSERT_TRUE(boxes.AnswerLast(POPUP_RESULT_ID::OK));
    Frame(3);
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
}

}  // namespace
}  // namespace tavor::test
