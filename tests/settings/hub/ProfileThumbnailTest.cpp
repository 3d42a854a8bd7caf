// The profile-icon page over recorded services: the icon list and its rows,
// which taps send a change, one change at a time, the toast, and the
// avatar's return from the editor (the icon changes only on success); the
// avatar page's sign-in again after the editor, its refusals and retries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/images/RemoteRawImage.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "settings/hub/PopupSettingProfileThumbnail.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Change requests are recorded and held unanswered, so a test chooses when the server replies and
// with what code. The page reads the avatar, the owned characters and the current icon from
// members that a test may alter while the page is open.
class ProfileThumbnailTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        SettingHubServices s{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .texts = texts, .player = player, .boxes = boxes,
            .account = account, .tutorials = tutorials};
        s.avatarUrl = [this] { return avatar; };
        s.hasCharacter = [this](std::int32_t code) { return owned.contains(code); };
        s.setThumbnail = [this](const std::string& t) { current = t; };
        // The name and its callback are pushed together, so sent[i] and pending[i] belong to one
        // request. The icon is not touched here: it changes only when the page, once answered,
        // calls setThumbnail.
        s.changeThumbnail = [this](const std::string& t, std::function<void(const Error&)> done) {
            sent.push_back(t);
            pending.push_back(std::move(done));
        };
        SettingHubServices::Set(std::move(s));
        RegisterPopup<PopupSettingProfileThumbnail>({"exit"}, [](PopupSettingProfileThumbnail& p) {
            engine::GameObject& root = p.gameObject();
            auto* list = engine::GameObject::Create("Scroller", &root.transform())->AddComponent<RecyclingList>();
            // Four rows of 180 fit in view. The lists here have at most five entries, thus two
            // rows, so no row is left without a view for lack of room.
            list->viewportSize = 180.0f * 4;
            p.scroller = list;
            engine::GameObject* row = engine::GameObject::Create("Row", &root.transform());
            row->SetActive(false);
            auto* view = row->AddComponent<SettingProfileIconSlotViewRow>();
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* cell = engine::GameObject::Create("Icon", &row->transform());
                auto* icon = cell->AddComponent<SettingProfileIcon>();
                icon->imgSelectedOutline = cell->AddComponent<engine::Image>();
                view->profileIcons.emplace_back(icon);
            }
            p.rowTemplate = row;
            p.objPopupToast = engine::GameObject::Create("Toast", &root.transform());
            p.objPopupToast->SetActive(false);
            p.txtToastMessage = p.objPopupToast->AddComponent<engine::Text>();
        });
    }
    void TearDown() override {
        // The service callbacks capture this fixture, so they are cleared before it is destroyed.
        SettingHubServices::Clear();
        PopupFixture::TearDown();
    }
    PopupSettingProfileThumbnail* Open() { return OpenAndShow<PopupSettingProfileThumbnail>(); }
    // How many cells each shown row shows.
    static std::vector<int> ShownCells(PopupSettingProfileThumbnail& page) {
        std::vector<int> rows;
        for (int r = 0; r < page.scroller->NumberOfCells(); ++r) {
            engine::GameObject* view = page.scroller->ViewOf(r);
            // A row without a view is skipped, so the result can be shorter than NumberOfCells and
            // its positions then no longer equal row numbers.
            if (!view) continue;
            int shown = 0;
            for (auto& icon : view->GetComponent<SettingProfileIconSlotViewRow>()->profileIcons) {
                shown += icon->gameObject().activeSelf() ? 1 : 0;
            }
            rows.push_back(shown);
        }
        return rows;
    }

    std::string avatar;
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.thumbnail = "1";
        return me;
    }();
    // An alias of the player's own field, so a write by setThumbnail is what the page next reads
    // as the player's icon. It has to be declared after `player`, which it binds to.
    std::string& current = player.thumbnail;
    RecordingTexts texts;
    // Ownership alone does not list a character: 1000 is owned from the start, yet appears only
    // once tutorial 10071 is cleared by the manager.
    std::set<std::int32_t> owned = {1, 5, 12, 1000};
    RecordingTutorials tutorials;
    RecordingAccount account = [] {
        RecordingAccount a;
        a.halvernLinked = true;
        return a;
    }();
    std::vector<std::string> sent;
    std::vector<std::function<void(const Error&)>> pending;
    RecordingBoxes boxes;
};

TEST_F(ProfileThumbnailTest, TheAvatarComesFirstThenDoctorsThenAssistantsOnceOpenInRowsOfThree) {
    // Cleared in the login's table only: the manager decides.
    tutorials.clearedInLoginTable = {10071};
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // The avatar's place at index 0 is kept even when there is no avatar, so the first character
    // is always at index 1. 1000 is absent because the manager does not have 10071 as cleared.
    EXPECT_EQ(page->ThumbnailList(), (std::vector<std::string>{"", "1", "5", "12"}));
    EXPECT_EQ(page->LastSelectedIndex(), 1);
    // Four entries at three to a row need two rows: the first shows three cells, the second one,
    // with its two spare cells inactive.
    EXPECT_EQ(page->scroller->NumberOfCells(), 2);
    EXPECT_EQ(page->GetCellViewSize(*page->scroller, 0), 180.0f);
    EXPECT_EQ(ShownCells(*page), (std::vector<int>{3, 1}));
    page->Close(POPUP_RESULT_ID::EXIT);
    Frame();

    // Both changes are made while no page is open, and the next one shows them: the URL fills the
    // first place and 1000 joins the end.
    tutorials.clearedByManager = {10071};
    avatar = "https://avatar.example/me.png";
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ThumbnailList(),
              (std::vector<std::string>{"https://avatar.example/me.png", "1", "5", "12", "1000"}));
}

TEST_F(ProfileThumbnailTest, OnlyANewIconInRangeIsSentAndOneAtATime) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnSelectedProfileIcon(1);  // the current icon
    page->OnSelectedProfileIcon(9);  // beyond the list
    EXPECT_TRUE(sent.empty());

    page->OnSelectedProfileIcon(2);
    // Index 3 is \"12\", a valid new icon, so it is dropped only because the request for \"5\" is
    // unanswered.
    page->OnSelectedProfileIcon(3);  // while the first is pending
    ASSERT_EQ(sent, std::vector<std::string>{"5"});
    // Success is what moves everything at once: the player's icon becomes \"5\", the selected
    // index becomes 2, the pending state ends and the toast appears.
    pending[0](Error(proto::NONE));
    EXPECT_EQ(current, "5");
    EXPECT_EQ(page->LastSelectedIndex(), 2);
    EXPECT_FALSE(page->IsPendingChange());
    EXPECT_TRUE(page->objPopupToast->activeSelf());
    EXPECT_EQ(page->txtToastMessage->text, "Popup_Setting.ChangeThumbnailToast");
    // 25 frames of 0.1 s make 2.5 s, by which time the toast must have hidden itself.
    engine().RunFrames(25, 0.1);
    EXPECT_FALSE(page->objPopupToast->activeSelf());
}

TEST_F(ProfileThumbnailTest, AFailedChangeKeepsTheIconAndShowsTheError) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnSelectedProfileIcon(3);
    ASSERT_EQ(pending.size(), 1u);
    pending[0](Error(proto::INVALID_RESPONSE));
    EXPECT_EQ(current, "1");
    // INVALID_RESPONSE has the code 3, and the box shows it exactly once.
    EXPECT_EQ(boxes.ErrorCodes(), std::vector<int>{3});
    EXPECT_FALSE(page->objPopupToast->activeSelf());
    // The page may be tapped again.
    page->OnSelectedProfileIcon(3);
    // The same icon is sent a second time, which works only if the failure ended the pending state
    // and left the old icon as the current one.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ProfileThumbnailTest, AnEmptyAvatarWhileNotLinkedSendsNothing) {
    account.halvernLinked = false;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // Index 0 differs from the current index 1 and is within the list, so the request is held back
    // by the empty avatar of an account that is not linked.
    page->OnSelectedProfileIcon(0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ProfileThumbnailTest, AnEditedAvatarThatIsTheIconChangesItOnlyOnSuccess) {
    avatar = "https://avatar.example/old.png";
    // The avatar is the icon in use, so the page opens with index 0 selected. That is the
    // condition under which an edited avatar also has to be sent as the new icon.
    current = avatar;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->LastSelectedIndex(), 0);

    avatar = "https://avatar.example/new.png";
    // Called directly in place of a real return from the editor. The page compares by what it knew
    // before, so the new URL must be in `avatar` before this call.
    page->RequstUpdateThumbnailAvvo();
    ASSERT_EQ(sent, std::vector<std::string>{"https://avatar.example/new.png"});
    pending[0](Error(proto::INVALID_RESPONSE));
    // The old URL stays the player's icon after a failure, although the avatar itself has already
    // changed.
    EXPECT_EQ(current, "https://avatar.example/old.png");
    EXPECT_EQ(boxes.ErrorCodes(), std::vector<int>{3});

    // The icon is still the old avatar, so a second call sends the new URL again. Its callback is
    // the second one recorded, hence pending[1] below.
    page->RequstUpdateThumbnailAvvo();
    ASSERT_EQ(pending.size(), 2u);
    pending[1](Error(proto::NONE));
    EXPECT_EQ(current, "https://avatar.example/new.png");
    EXPECT_EQ(page->ThumbnailList()[0], "https://avatar.example/new.png");
}

TEST_F(ProfileThumbnailTest, ARemovedAvatarThatWasTheIconMovesItToTheFirstCharacter) {
    avatar = "https://avatar.example/me.png";
    current = avatar;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // With no avatar left, index 0 can no longer serve as the icon. The page asks for index 1
    // instead, here \"1\", and keeps the empty first place in the list.
    avatar.clear();
    page->RequstUpdateThumbnailAvvo();
    ASSERT_EQ(sent, std::vector<std::string>{"1"});
    EXPECT_EQ(page->ThumbnailList()[0], "");
}

// The avatar page: each return from the background signs the platform back
// end in again under the indicator and the blocker, then shows the picture.
class ChangeAvvoTest : public PopupFixture {
protected:
    static constexpr const char* kPicture = "https://avatar.example/edited.png";

    void SetUp() override {
        PopupFixture::SetUp();
        SettingHubServices s{
            .sounds = NoSounds(), .indicator = indicator, .texts = NoTexts(), .player = NoPlayerData(), .boxes = boxes,
            .account = NoAccount(), .tutorials = NoTutorials()};
        s.avatarUrl = [this] { return avatar; };
        // The editor answers at once with editorCode, while the sign-in and the authorization
        // below only store their callbacks. A test can so look at the page in the middle of
        // either.
        s.openAvatarEditor = [this](std::function<void(ErrorCode)> done) {
            calls.push_back("editor");
            done(editorCode);
        };
        s.retryAuthenticate = [this](std::function<void(ErrorCode)> done) {
            calls.push_back("sign-in");
            signIn = std::move(done);
        };
        s.authorizeByHalvernAccount = [this](std::function<void(ErrorCode)> done) {
            calls.push_back("authorize");
            authorize = std::move(done);
        };
        SettingHubServices::Set(std::move(s));
        RegisterPopup<PopupSettingChangeAvvo>({"exit"}, [](PopupSettingChangeAvvo& p) {
            p.imgAvvo = engine::GameObject::Create("Placeholder", &p.gameObject().transform())->AddComponent<engine::Image>();
            p.remoteAvvo = engine::GameObject::Create("Remote", &p.gameObject().transform())->AddComponent<RemoteRawImage>();
            p.btnChange = engine::GameObject::Create("Change", &p.gameObject().transform())->AddComponent<engine::Button>();
        });
        // The picture is put in the cache under its URL, so the page can show it at once and no
        // test depends on a download.
        RemoteRawImageCache::Inst().PushTexture(kPicture, engine::Texture::Create("edited", 100, 100));
    }
    void TearDown() override {
        // The cache is reached through Inst() and not owned by the fixture, so the picture is
        // removed before the next test.
        RemoteRawImageCache::Inst().ClearAll();
        SettingHubServices::Clear();
        PopupFixture::TearDown();
    }
    // The player back from the editor: the app leaves the background.
    void BackFromTheEditor() {
        engine().application().NotifyPause(true);
        engine().application().NotifyPause(false);
        Frame();
    }
    // The open box closed with `result`.
    void CloseBox(POPUP_RESULT_ID result) { ASSERT_TRUE(boxes.AnswerLast(result)); }
    // Both halves are needed: the remote image has a texture and the placeholder is switched off.
    // A texture under a visible placeholder does not count.
    static bool Shows(PopupSettingChangeAvvo& page) {
        return page.remoteAvvo->texture && !page.imgAvvo->enabled();
    }

    std::string avatar;
    ErrorCode editorCode = proto::NONE;
    RecordingBusyIndicator indicator;
    std::vector<std::string> calls;
    std::function<void(ErrorCode)> signIn;
    std::function<void(ErrorCode)> authorize;
    // The boxes write to the same log as the services, as \"error <code>\" or \"message <text>\",
    // so one comparison checks the order of boxes and calls. The log has to be declared first.
    RecordingBoxes boxes{calls};
};

TEST_F(ChangeAvvoTest, TheEditorsReturnSignsInAgainAndShowsTheNewPicture) {
    auto* page = OpenAndShow<PopupSettingChangeAvvo>(PopupManager::CloseCallback{}, true);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->imgAvvo->enabled());
    EXPECT_FALSE(page->remoteAvvo->texture);
    page->btnChange->Click();
    EXPECT_EQ(calls, std::vector<std::string>{"editor"});
    // The new URL is known before the sign-in is answered, yet the page must not show the picture
    // until the answer comes.
    avatar = kPicture;
    BackFromTheEditor();
    EXPECT_EQ(calls, (std::vector<std::string>{"editor", "sign-in"}));
    EXPECT_TRUE(indicator.shown);
    EXPECT_TRUE(page->HoldsBlocker());
    EXPECT_FALSE(Shows(*page));
    signIn(proto::NONE);
    EXPECT_FALSE(indicator.shown);
    EXPECT_FALSE(page->HoldsBlocker());
    EXPECT_TRUE(Shows(*page));
}

// Each path after a failed sign-in, with the box the player closes with OK:
// a refusal asks for the account's authorization, whose success shows the
// picture and whose failure offers the retry; any other failure offers the
// retry at once, and the retry signs in again.
TEST_F(ChangeAvvoTest, ARefusedOrFailedSignInAsksAndRetriesUntilItHolds) {
    // The expected texts come from Error itself, so the cases check which error is shown and do
    // not depend on its wording.
    const std::string networkText = Error(proto::VRK_NETWORK_ERROR).Message();
    const std::string refusedText = Error(proto::VRK_NOT_AUTHENTICATED).Message();
    struct Case {
        const char* name;
        ErrorCode signInCode;
        std::optional<ErrorCode> authorizeCode;  // none: no authorization
        std::vector<std::string> calls;          // after the sign-in
        bool retried;
    } cases[] = {
        {"refused, authorized", proto::VRK_NOT_AUTHENTICATED, proto::NONE, {"error 9000", "authorize"}, false},
        {"refused, not authorized", proto::VRK_NOT_AUTHENTICATED, proto::USER_CANCELED,
         {"error 9000", "authorize", "message " + refusedText}, true},
        {"network", proto::VRK_NETWORK_ERROR, std::nullopt, {"message " + networkText}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        avatar.clear();
        auto* page = OpenAndShow<PopupSettingChangeAvvo>(PopupManager::CloseCallback{}, true);
        ASSERT_NE(page, nullptr);
        // The editor is never opened here: the return from the background alone starts the
        // sign-in, so the log begins with \"sign-in\".
        BackFromTheEditor();
        ASSERT_TRUE(signIn);
        // The URL is set after the return and before the answer, so the page has to read it when
        // the sign-in holds, not when it starts.
        avatar = kPicture;
        // The member is emptied before the callback runs, because a retry stores a new callback in
        // it. Calling it in place could replace the function while it runs, and an old one left
        // there would pass for a new request.
        std::exchange(signIn, {})(c.signInCode);
        EXPECT_FALSE(indicator.shown);
        if (c.authorizeCode) {
            // CloseBox asserts inside a helper, and a fatal failure leaves only the helper. The
            // wrapper makes it end the test too.
            ASSERT_NO_FATAL_FAILURE(CloseBox(POPUP_RESULT_ID::OK));
            ASSERT_TRUE(authorize);
            std::exchange(authorize, {})(*c.authorizeCode);
        }
        // For the refused and not authorized case this gives sign-in, error 9000, authorize, and
        // then the message with the refusal's text, not with that of USER_CANCELED.
        std::vector<std::string> expected = {"sign-in"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls, expected);
        if (c.retried) {
            EXPECT_FALSE(Shows(*page));
            ASSERT_NO_FATAL_FAILURE(CloseBox(POPUP_RESULT_ID::OK));
            EXPECT_EQ(calls.back(), "sign-in");
            EXPECT_TRUE(indicator.shown);
            // The retry's own answer. Without it the picture would stay hidden and the checks
            // below the branch would fail for the retried cases.
            std::exchange(signIn, {})(proto::NONE);
        }
        EXPECT_TRUE(Shows(*page));
        page->Close(POPUP_RESULT_ID::EXIT);
        Frame();
    }
}

// Closing a box otherwise than with OK ends the tries; the page closed
// watches the background no more and drops its picture.
TEST_F(ChangeAvvoTest, AnotherCloseEndsTheTriesAndAClosedPageStopsWatching) {
    auto* page = OpenAndShow<PopupSettingChangeAvvo>(PopupManager::CloseCallback{}, true);
    ASSERT_NE(page, nullptr);
    BackFromTheEditor();
    std::exchange(signIn, {})(proto::VRK_NETWORK_ERROR);
    ASSERT_NO_FATAL_FAILURE(CloseBox(POPUP_RESULT_ID::EXIT));
    // The box is still the last entry, so closing it with EXIT started no further sign-in.
    EXPECT_EQ(calls.back(), "message " + Error(proto::VRK_NETWORK_ERROR).Message());

    avatar = kPicture;
    // Giving up ends only that round. The page is still active, so the next return from the
    // background signs in again.
    BackFromTheEditor();
    std::exchange(signIn, {})(proto::NONE);
    ASSERT_TRUE(Shows(*page));
    // Inactive (closed, or a screen over it): no picture, no watch.
    page->gameObject().SetActive(false);
    EXPECT_FALSE(page->remoteAvvo->texture);
    // Cleared after the page went inactive, so a single entry from the next return would show that
    // the page still watches.
    calls.clear();
    BackFromTheEditor();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChangeAvvoTest, AnEditorThatDoesNotOpenShowsItsError) {
    editorCode = proto::VRK_NETWORK_ERROR;
    auto* page = OpenAndShow<PopupSettingChangeAvvo>(PopupManager::CloseCallback{}, true);
    ASSERT_NE(page, nullptr);
    page->btnChange->Click();
    // The error box follows the editor's call directly, and no sign-in is logged, since the app
    // never left the background.
    EXPECT_EQ(calls, (std::vector<std::string>{"editor", "error " + std::to_string(proto::VRK_NETWORK_ERROR)}));
}

}  // namespace
}  // namespace tavor::test
