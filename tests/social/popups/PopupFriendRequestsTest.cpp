/*
 * Tests the received requests list, the suggested friends list and two popups that send a single
 * request, with lambdas of the fixtures as their services. Those lambdas park the popup's
 * completion callback in a fixture member, so a test can check the waiting state first and then
 * end the request with success or an error. Sounds, requests, tracking and notices write into one
 * shared log, which lets a test compare the order of calls that go to different services.
 */
#include "social/popups/friends/PopupFriendRequests.h"

#include "social/popups/friends/PopupFriendInvites.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "social/popups/SocialPopupParts.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Builds a request whose fields follow from the index: Request(1) is user 501 with id "req1" and,
// as no nickname is given, the name "Asker1".
proto::FriendRequestData Request(int i, const std::string& nickname = "") {
    proto::FriendRequestData data;
    data.set_requestid("req" + std::to_string(i));
    data.set_userno(500 + i);
    data.set_nickname(nickname.empty() ? "Asker" + std::to_string(i) : nickname);
    return data;
}

// Candidate(2) is user 702 named "Cand2". The 700 range keeps candidates apart from the 500 range
// of the requests, and the pending flag marks someone already asked.
proto::HalvernFriendCandidateData Candidate(int i, bool pending = false) {
    proto::HalvernFriendCandidateData data;
    data.set_userno(700 + i);
    data.set_appnickname("Cand" + std::to_string(i));
    data.set_appname("App");
    data.set_ispendingrequest(pending);
    return data;
}

// Each played key into the log beside the other hooks' calls; a play that
// is not one effect is marked.
class LoggedSounds final : public Sounds {
public:
    using Sounds::Play;
    // Keeps a reference, so the log has to outlive this object.
    explicit LoggedSounds(std::vector<std::string>& log) : _log(log) {}
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        const bool effect = type == SOUND_DATA_TYPE::Effect && play == SOUND_PLAY_TYPE::Once;
        _log.push_back((effect ? "" : "not an effect: ") + std::string(key));
    }
    void Stop(SOUND_DATA_TYPE) override { _log.push_back("stop"); }
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::vector<std::string>& _log;
};

// The services every request popup shares, writing into one log.
struct Common {
    // Declared ahead of sounds, which refers to it: members are constructed in this order and
    // destroyed in reverse, so the log outlasts its writer.
    std::vector<std::string> log;
    LoggedSounds sounds{log};
    RecordingBusyIndicator indicator;
    RecordingBoxes boxes;
    RecordingTexts texts;
    FriendRequestCommon Make() { return {.sounds = sounds, .indicator = indicator, .boxes = boxes, .texts = texts}; }
};

class PopupFriendReceivedListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendReceivedList>({"exit"}, [this](PopupFriendReceivedList& popup) {
            engine::GameObject& root = popup.gameObject();
            popup.scroller = AddChild(root, "List")->AddComponent<RecyclingList>();
            popup.objEmpty = AddChild(root, "Empty");
            engine::GameObject* row = AddChild(root, "Row");
            // The row serves as a template for the list's cells and is not meant to show itself,
            // so it stays inactive.
            row->SetActive(false);
            auto* slot = row->AddComponent<FriendReceivedListSlotView>();
            slot->txtNickname = AddChild(*row, "Name")->AddComponent<engine::Text>();
            slot->btnAccept = AddChild(*row, "Accept")->AddComponent<engine::Button>();
            slot->btnDecline = AddChild(*row, "Decline")->AddComponent<engine::Button>();
            popup.rowTemplate = row;
            FriendReceivedListServices s{.common = common.Make()};
            // Parks the callback without answering, which leaves the popup in its loading state
            // until OpenWith or the test calls it.
            s.loadPending = [this](auto done) { load = std::move(done); };
            // The request is logged before its callback is parked, so in the log it stands ahead
            // of whatever the answer sets off. Accept and decline share the one answer slot, so a
            // test has to reply to the first before it starts the second.
            s.accept = [this](std::int64_t userNo, const std::string& id, std::function<void(const Error&)> done) {
                common.log.push_back("accept " + std::to_string(userNo) + " " + id);
                answer = std::move(done);
            };
            s.decline = [this](std::int64_t userNo, const std::string& id, std::function<void(const Error&)> done) {
                common.log.push_back("decline " + std::to_string(userNo) + " " + id);
                answer = std::move(done);
            };
            s.trackAcceptInvite = [this] { common.log.push_back("ACCEPT_INVITE+flush"); };
            s.showNotice = [this](const std::string& text) { common.log.push_back("notice " + text); };
            popup.SetServices(std::move(s));
        });
    }
    // Opens the popup, checks that the small indicator is up while the load waits, then answers
    // with success and the given list. The popup receives a pointer to this function's own
    // parameter, which is gone after the return, so the rows that tests read later must be the
    // popup's copy.
    PopupFriendReceivedList* OpenWith(std::vector<proto::FriendRequestData> list) {
        PopupFriendReceivedList* popup = OpenAndShow<PopupFriendReceivedList>();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(common.indicator.shown);
        EXPECT_EQ(common.indicator.shows.back(), INDICATOR_TYPE::MINI);
        // The member is emptied before the call, so a new load started from inside the callback
        // would be kept instead of being wiped afterwards.
        auto done = std::exchange(load, nullptr);
        done(Error(proto::NONE), &list);
        Frame();
        return popup;
    }
    void Reply(ErrorCode code = proto::NONE) {
        // A fatal assertion leaves just this helper, not the test that called it; the failure is
        // recorded and the test goes on.
        ASSERT_TRUE(answer);
        std::exchange(answer, nullptr)(Error(code));
    }
    Common common;
    std::function<void(const Error&, const std::vector<proto::FriendRequestData>*)> load;
    std::function<void(const Error&)> answer;
};

TEST_F(PopupFriendReceivedListTest, AcceptingTracksMarksDirtyRemovesTheRowAndThanks) {
    PopupFriendReceivedList* popup = OpenWith({Request(0, "ALongNickname10"), Request(1)});
    EXPECT_FALSE(popup->objEmpty->activeSelf());
    auto* first = popup->scroller->ViewOf(0)->GetComponent<FriendReceivedListSlotView>();
    // The nickname has 15 characters. The row shows the first 9 followed by three dots, 12 in all.
    EXPECT_EQ(first->txtNickname->text, "ALongNick...");
    common.log.clear();
    first->btnAccept->Click();
    EXPECT_TRUE(common.indicator.shown);
    Reply();
    EXPECT_FALSE(common.indicator.shown);
    // The first two entries come from the click itself, while the other three wait for the
    // successful reply. The notice ends in a text key because the recording texts hand back the
    // key they are asked for.
    EXPECT_EQ(common.log, (std::vector<std::string>{"SOUND_COMMON.Click_1", "accept 500 req0", "ACCEPT_INVITE+flush",
                                                    "SOUND_COMMON.SFX_Button_Pay_Success01",
                                                    "notice Popup_Friends.Friend_AcceptMessage"}));
    EXPECT_TRUE(popup->bDirtyFriendReceivedList());
    ASSERT_EQ(popup->requestList().size(), 1u);
    // With req0 gone, req1 has moved up to index 0, which is why the decline below passes 0 and is
    // logged for user 501.
    EXPECT_EQ(popup->requestList()[0].requestid(), "req1");
    EXPECT_FALSE(popup->objEmpty->activeSelf());
    // Declining the last one: no analytics, no dirty mark of its own, empty.
    common.log.clear();
    // Calling the handler directly skips the button, so the log below starts with the request and
    // has no click sound in front of it.
    popup->OnFriendDecline(0);
    Reply();
    EXPECT_EQ(common.log, (std::vector<std::string>{"decline 501 req1", "SOUND_COMMON.SFX_Button_in01",
                                                    "notice Popup_Friends.Friend_RejectMessage"}));
    EXPECT_TRUE(popup->requestList().empty());
    EXPECT_TRUE(popup->objEmpty->activeSelf());
}

TEST_F(PopupFriendReceivedListTest, AFailedAnswerKeepsTheRowAndShowsTheError) {
    PopupFriendReceivedList* popup = OpenWith({Request(0)});
    popup->OnFriendAccept(0);
    Reply(proto::INVALID_RESPONSE);
    // On an error the popup opens a box with the code and leaves its state alone: the row is still
    // listed for another try and the dirty mark stays off.
    EXPECT_EQ(common.boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    EXPECT_EQ(popup->requestList().size(), 1u);
    EXPECT_FALSE(popup->bDirtyFriendReceivedList());
    // A row index past the end asks nothing.
    common.log.clear();
    // One row is listed, so 1 is the first index out of range. The empty log shows that neither a
    // request nor a sound came of it.
    popup->OnFriendDecline(1);
    EXPECT_TRUE(common.log.empty());
}

TEST_F(PopupFriendReceivedListTest, AFailedOrEmptyLoadShowsTheEmptyNotice) {
    // First half: the load succeeds with no rows, and the empty notice shows without an error box.
    PopupFriendReceivedList* popup = OpenWith({});
    EXPECT_TRUE(popup->objEmpty->activeSelf());
    stack->Close(popup, POPUP_RESULT_ID::EXIT);
    Frame(3);
    popup = OpenAndShow<PopupFriendReceivedList>();
    ASSERT_NE(popup, nullptr);
    // Second half, answered by hand because OpenWith reports success. The list pointer is null
    // beside the error, so the popup must look at the error before it touches the list. The
    // indicator has to come down on this path too, or the back key would stay blocked.
    std::exchange(load, nullptr)(Error(proto::INVALID_RESPONSE), nullptr);
    EXPECT_TRUE(popup->objEmpty->activeSelf());
    EXPECT_EQ(common.boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    EXPECT_FALSE(common.indicator.shown);
}

TEST_F(PopupFriendReceivedListTest, TheBackKeyIsSwallowedWhileTheIndicatorShows) {
    PopupFriendReceivedList* popup = OpenAndShow<PopupFriendReceivedList>();
    ASSERT_NE(popup, nullptr);
    // The load is never answered here, so the indicator raised on opening is still up. True means
    // that the key was taken, not that the popup closed.
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame(2);
    EXPECT_NE(Active<PopupFriendReceivedList>(), nullptr);
}

// Adds to the parked callbacks a property that stands for the "request sent" signal, a count of
// loads and a record of the candidates opened. The account starts out linked; a test that needs it
// otherwise changes it before opening the popup.
class PopupFriendSuggestedListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendSuggestedList>({"exit"}, [this](PopupFriendSuggestedList& popup) {
            engine::GameObject& root = popup.gameObject();
            popup.scroller = AddChild(root, "List")->AddComponent<RecyclingList>();
            popup.objEmpty = AddChild(root, "Empty");
            popup.objEmptyFriend = AddChild(root, "EmptyFriend");
            popup.btnLoginHalvern = AddChild(root, "Link")->AddComponent<engine::Button>();
            popup.btnInviteURL = AddChild(root, "Invite")->AddComponent<engine::Button>();
            engine::GameObject* row = AddChild(root, "Row");
            row->SetActive(false);
            auto* slot = row->AddComponent<FriendSuggestedListSlotView>();
            slot->txtNickName = AddChild(*row, "Name")->AddComponent<engine::Text>();
            popup.rowTemplate = row;
            FriendSuggestedListServices s{.common = common.Make(), .account = account};
            s.loadCandidates = [this](auto done) {
                ++loads;
                load = std::move(done);
            };
            // Hands the subscription back to the popup, which watches the property through it. The
            // inner lambda adapts the property's const reference to the plain bool the popup's
            // callback takes.
            s.watchSuggested = [this](std::function<void(bool)> onChange) {
                return suggested.SubscribeChanges([onChange = std::move(onChange)](const bool& on) { onChange(on); });
            };
            // Stands in for the candidate's own popup: it notes whom the row click chose and keeps
            // the closed callback, so a test can send signals while that popup counts as open and
            // then close it.
            s.openCandidate = [this](const proto::HalvernFriendCandidateData& c, std::function<void()> closed) {
                opened.push_back(c.userno());
                candidateClosed = std::move(closed);
            };
            s.inviteUrl = [this](auto done) { url = std::move(done); };
            s.share = [this](const std::string& text) { shared.push_back(text); };
            s.openLinkHalvern = [this](std::function<void(bool)> done) { linkDone = std::move(done); };
            popup.SetServices(std::move(s));
        });
    }
    void Candidates(std::vector<proto::HalvernFriendCandidateData> list) {
        ASSERT_TRUE(load);
        std::exchange(load, nullptr)(Error(proto::NONE), &list);
    }
    // Sends one signal as a rise and a fall. The fall back to false lets the next pulse be a
    // change again, as observers hear of changes and not of repeated values. The popup is told of
    // both edges and must act on one signal once.
    void Pulse() {
        suggested.SetValue(true);
        suggested.SetValue(false);
    }
    static std::vector<std::int64_t> Users(const PopupFriendSuggestedList& popup) {
        std::vector<std::int64_t> out;
        for (const auto& c : popup.friendList()) out.push_back(c.userno());
        return out;
    }

    Common common;
    RecordingAccount account = [] {
        RecordingAccount a;
        a.halvernLinked = true;
        return a;
    }();
    int loads = 0;
    std::function<void(const Error&, const FriendSuggestedListServices::Candidates*)> load;
    engine::ReactiveProperty<bool> suggested{false};
    std::vector<std::int64_t> opened;
    std::function<void()> candidateClosed;
    std::function<void(const Error&, const std::string*)> url;
    std::vector<std::string> shared;
    std::function<void(bool)> linkDone;
};

TEST_F(PopupFriendSuggestedListTest, PendingCandidatesNeverShow) {
    PopupFriendSuggestedList* popup = OpenAndShow<PopupFriendSuggestedList>();
    ASSERT_NE(popup, nullptr);
    // User 701 already has a pending request and is filtered out, so 700 and 702 remain. The link
    // button is hidden because the account is linked.
    Candidates({Candidate(0), Candidate(1, true), Candidate(2)});
    EXPECT_EQ(Users(*popup), (std::vector<std::int64_t>{700, 702}));
    EXPECT_FALSE(popup->objEmpty->activeSelf());
    EXPECT_FALSE(popup->btnLoginHalvern->gameObject().activeSelf());
}

TEST_F(PopupFriendSuggestedListTest, WithoutALinkNothingIsAskedUntilLinked) {
    account.halvernLinked = false;
    PopupFriendSuggestedList* popup = OpenAndShow<PopupFriendSuggestedList>();
    ASSERT_NE(popup, nullptr);
    // The count stays at zero because the popup checks the link before it asks. What shows instead
    // is the general empty notice with the link button, while objEmptyFriend, the notice for a
    // linked account without candidates, stays off.
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(popup->objEmpty->activeSelf());
    EXPECT_FALSE(popup->objEmptyFriend->activeSelf());
    EXPECT_TRUE(popup->btnLoginHalvern->gameObject().activeSelf());
    popup->btnLoginHalvern->Click();
    // A link attempt that did not succeed must not start a load.
    linkDone(false);
    EXPECT_EQ(loads, 0);
    // The account changes before the callback runs, so a popup that reads the link state on
    // success finds it linked.
    account.halvernLinked = true;
    popup->btnLoginHalvern->Click();
    linkDone(true);
    EXPECT_EQ(loads, 1);
}

TEST_F(PopupFriendSuggestedListTest, NoCandidateAnswersAreSilentOthersShowTheError) {
    for (const int code : {PopupFriendSuggestedList::kRecommendFriendsNotFound,
                           PopupFriendSuggestedList::kAllRecommendFriendsDidNotMeetTheConditions,
                           static_cast<int>(proto::INVALID_RESPONSE)}) {
        // Cleared in each round so that the box count below belongs to this code alone, whatever
        // order the codes are listed in.
        common.boxes.opened.clear();
        PopupFriendSuggestedList* popup = OpenAndShow<PopupFriendSuggestedList>();
        ASSERT_NE(popup, nullptr);
        std::exchange(load, nullptr)(Error(code), nullptr);
        EXPECT_TRUE(popup->objEmpty->activeSelf()) << code;
        EXPECT_TRUE(popup->objEmptyFriend->activeSelf()) << code;
        // The two codes that mean no candidates expect 0 boxes and INVALID_RESPONSE expects 1.
        // Both empty notices show in all three cases, so the box is the sole difference between
        // them.
        EXPECT_EQ(common.boxes.ErrorCodes().size(), code == static_cast<int>(proto::INVALID_RESPONSE) ? 1u : 0u) << code;
        stack->Close(popup, POPUP_RESULT_ID::EXIT);
        Frame(3);
    }
}

TEST_F(PopupFriendSuggestedListTest, ASentRequestRemovesTheOpenedCandidateByUserNumber) {
    PopupFriendSuggestedList* popup = OpenAndShow<PopupFriendSuggestedList>();
    ASSERT_NE(popup, nullptr);
    Candidates({Candidate(0), Candidate(1), Candidate(2), Candidate(3)});
    popup->scroller->viewportSize = 260.0f;
    popup->scroller->ReloadData(false);
    // Position 130 has to be half of the scroll range for the later check of 0.5 to hold. After a
    // row is removed the range is shorter, so the popup must restore the fraction; keeping the
    // plain offset of 130 would move the list.
    popup->scroller->SetScrollPosition(130.0f);
    popup->OnSelelctInvitation(1);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{701}));
    // The first signal after opening index 1 removes user 701. The popup has to remember the user
    // number, as the index points to 702 from here on.
    Pulse();
    EXPECT_EQ(Users(*popup), (std::vector<std::int64_t>{700, 702, 703}));
    // The normalized position is kept.
    EXPECT_FLOAT_EQ(popup->scroller->ScrollPosition() / popup->scroller->ScrollSize(), 0.5f);
    // A second signal while it is open (an invitation link's request): index
    // 1 is now someone else, and no one is removed.
    Pulse();
    EXPECT_EQ(Users(*popup), (std::vector<std::int64_t>{700, 702, 703}));
    candidateClosed();
    EXPECT_EQ(popup->scroller->NumberOfCells(), 3);
    // Opened and closed without a request: a later signal removes no one.
    popup->OnSelelctInvitation(0);
    // Closing must drop the remembered candidate. Otherwise the pulse below, which has nothing to
    // do with this visit, would remove user 700.
    candidateClosed();
    Pulse();
    EXPECT_EQ(Users(*popup), (std::vector<std::int64_t>{700, 702, 703}));
}

TEST_F(PopupFriendSuggestedListTest, TheInviteLinkIsSharedWithTheMessageAfterAnEmptyLine) {
    PopupFriendSuggestedList* popup = OpenAndShow<PopupFriendSuggestedList>();
    ASSERT_NE(popup, nullptr);
    // Answers the opening load first, so the indicator checked below belongs to the invite link
    // request.
    Candidates({});
    popup->btnInviteURL->Click();
    EXPECT_TRUE(common.indicator.shown);
    const std::string link = "https://invite.example/abc";
    std::exchange(url, nullptr)(Error(proto::NONE), &link);
    EXPECT_FALSE(common.indicator.shown);
    // Two line breaks after the link leave one empty line before the message, which appears here
    // as its text key.
    EXPECT_EQ(shared, (std::vector<std::string>{"https://invite.example/abc\n\nPopup_Friends.Friend_InviteMessage"}));
    popup->OnClickInviteURL();
    std::exchange(url, nullptr)(Error(proto::INVALID_RESPONSE), nullptr);
    // The size is still 1 from the first, successful share: a failed link request shares nothing
    // and opens an error box.
    EXPECT_EQ(shared.size(), 1u);
    EXPECT_EQ(common.boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
}

// ---- The single-request popups ----

class FriendInvitePopupsTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendSuggestedRequest>({"exit"}, [this](PopupFriendSuggestedRequest& popup) {
            popup.btnSendRequest = AddChild(popup.gameObject(), "Send")->AddComponent<engine::Button>();
            popup.txtNickname = AddChild(popup.gameObject(), "Name")->AddComponent<engine::Text>();
            popup.SetServices(Services());
        });
        RegisterPopup<PopupInviteTokenFriendRequest>({"exit"}, [this](PopupInviteTokenFriendRequest& popup) {
            popup.btnSendRequest = AddChild(popup.gameObject(), "Send")->AddComponent<engine::Button>();
            popup.txtNickname = AddChild(popup.gameObject(), "Name")->AddComponent<engine::Text>();
            popup.SetServices(Services());
        });
    }
    FriendInviteServices Services() {
        FriendInviteServices s{.common = common.Make()};
        s.sendRequest = [this](FriendRequestType type, std::int64_t userNo, std::function<void(const Error&)> done) {
            // The request type is logged as its number, so a request to a candidate reads "send 1
            // 702" and one from an invitation link "send 0 77".
            common.log.push_back("send " + std::to_string(static_cast<int>(type)) + " " + std::to_string(userNo));
            answer = std::move(done);
        };
        s.trackSendInviteIngame = [this] { common.log.push_back("SEND_INVITE_INGAME+flush"); };
        s.signalSuggested = [this] { common.log.push_back("suggested signal"); };
        // Logs the depth the popup asks for and keeps the closed callback instead of showing a
        // box, so calling boxClosed plays the user closing it.
        s.showErrorAt = [this](const Error& error, POPUP_DEPTH depth, std::function<void()> closed) {
            common.log.push_back("error " + std::to_string(error.Code()) + " at " + std::to_string(static_cast<int>(depth)));
            boxClosed = std::move(closed);
        };
        s.showSendSuccess = [this](POPUP_DEPTH depth, std::function<void()> closed) {
            common.log.push_back("success at " + std::to_string(static_cast<int>(depth)));
            boxClosed = std::move(closed);
        };
        return s;
    }
    Common common;
    std::function<void(const Error&)> answer;
    std::function<void()> boxClosed;
};

TEST_F(FriendInvitePopupsTest, ACandidateRequestSignalsDisablesTheButtonAndStaysOpen) {
    PopupFriendSuggestedRequest::Args pending{Candidate(1, true)};
    stack->Open<PopupFriendSuggestedRequest>(pending, {}, true, POPUP_DEPTH::DEFAULT);
    Frame();
    PopupFriendSuggestedRequest* popup = Active<PopupFriendSuggestedRequest>();
    ASSERT_NE(popup, nullptr);
    // The candidate opened first is pending, so the button starts disabled. SetData then swaps in
    // one who is not, and must enable it again.
    EXPECT_FALSE(popup->btnSendRequest->interactable);
    popup->SetData(Candidate(2));
    EXPECT_TRUE(popup->btnSendRequest->interactable);
    EXPECT_EQ(popup->txtNickname->text, "Cand2");
    popup->btnSendRequest->Click();
    std::exchange(answer, nullptr)(Error(proto::INVALID_RESPONSE));
    EXPECT_EQ(common.boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    // After a failure the button stays usable for a second try. The error went to the common boxes
    // here, not through showErrorAt as in the invitation link popup.
    EXPECT_TRUE(popup->btnSendRequest->interactable);
    common.log.clear();
    popup->btnSendRequest->Click();
    std::exchange(answer, nullptr)(Error(proto::NONE));
    // The click sound and the request come first; the other four entries follow the answer. The
    // failed attempt above is not in the list because the log was cleared after it.
    EXPECT_EQ(common.log, (std::vector<std::string>{"SOUND_COMMON.Click_1", "send 1 702", "SEND_INVITE_INGAME+flush",
                                                    "suggested signal", "SOUND_COMMON.SFX_Button_in01", "success at 20"}));
    // Success makes this candidate a pending one, so the button is disabled to keep a second
    // request from going out, while the popup stays open.
    EXPECT_FALSE(popup->btnSendRequest->interactable);
    Frame(2);
    EXPECT_NE(Active<PopupFriendSuggestedRequest>(), nullptr);
}

TEST_F(FriendInvitePopupsTest, TheInvitationLinkRequestClosesWithEitherBoxAtFiftyFive) {
    for (const bool fails : {true, false}) {
        common.log.clear();
        PopupInviteTokenFriendRequest::Args args;
        args.UserNo = 77;
        args.Nickname = "AnInviterWithALongName";
        stack->Open<PopupInviteTokenFriendRequest>(args, {}, false, POPUP_DEPTH::OVER_THE_TUTORIAL);
        Frame();
        PopupInviteTokenFriendRequest* popup = Active<PopupInviteTokenFriendRequest>();
        ASSERT_NE(popup, nullptr);
        // All 22 characters are shown; unlike a row of the received list, this label does not
        // shorten the name.
        EXPECT_EQ(popup->txtNickname->text, "AnInviterWithALongName");
        popup->btnSendRequest->Click();
        std::exchange(answer, nullptr)(Error(fails ? proto::INVALID_RESPONSE : proto::NONE));
        // The 3 is the number that INVALID_RESPONSE prints as, and 55 is the depth passed on for
        // the box. Both outcomes end in a box at that depth.
        const std::string box = fails ? "error 3 at 55" : "success at 55";
        EXPECT_EQ(common.log.back(), box);
        EXPECT_EQ(common.log[0], "SOUND_COMMON.SFX_Button_in01");
        // The request is the third entry here, where the candidate popup logged it second.
        EXPECT_EQ(common.log[2], "send 0 77");
        Frame(2);
        // The answer alone does not close the popup. It waits for its box, and boxClosed then
        // closes it after a failure just as after a success.
        ASSERT_NE(Active<PopupInviteTokenFriendRequest>(), nullptr);
        boxClosed();
        Frame(2);
        EXPECT_EQ(Active<PopupInviteTokenFriendRequest>(), nullptr) << fails;
    }
}

}  // namespace
}  // namespace tavor::test
