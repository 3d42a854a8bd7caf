// The profile-icon page over recorded services: the icon list and its rows,
// which taps send a change, one change at a time, the toast, and the
// avatar's return from the editor (the icon changes only on success).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "settings/hub/PopupSettingProfileThumbnail.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class ProfileThumbnailTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        SettingHubServices s;
        s.avatarUrl = [this] { return avatar; };
        s.hasCharacter = [this](std::int32_t code) { return owned.contains(code); };
        s.isClearTutorial = [this](std::int32_t id) { return id == 10071 && assistantsOpen; };
        s.thumbnail = [this] { return current; };
        s.setThumbnail = [this](const std::string& t) { current = t; };
        s.isHalvernLinked = [this] { return linked; };
        s.changeThumbnail = [this](const std::string& t, std::function<void(const Error&)> done) {
            sent.push_back(t);
            pending.push_back(std::move(done));
        };
        s.showErrorBox = [this](const Error& e, SettingHubServices::Closed) { errors.push_back(e.Code()); };
        s.text = [](MS_FILE_TYPE, std::string_view label) { return std::string(label); };
        SettingHubServices::Set(std::move(s));
        RegisterPopup<PopupSettingProfileThumbnail>({"exit"}, [](PopupSettingProfileThumbnail& p) {
            engine::GameObject& root = p.gameObject();
            auto* list = engine::GameObject::Create("Scroller", &root.transform())->AddComponent<RecyclingList>();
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
        SettingHubServices::Set({});
        PopupFixture::TearDown();
    }
    PopupSettingProfileThumbnail* Open() { return OpenAndShow<PopupSettingProfileThumbnail>(); }
    // How many cells each shown row shows.
    static std::vector<int> ShownCells(PopupSettingProfileThumbnail& page) {
        std::vector<int> rows;
        for (int r = 0; r < page.scroller->NumberOfCells(); ++r) {
            engine::GameObject* view = page.scroller->ViewOf(r);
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
    std::string current = "1";
    std::set<std::int32_t> owned = {1, 5, 12, 1000};
    bool assistantsOpen = false;
    bool linked = true;
    std::vector<std::string> sent;
    std::vector<std::function<void(const Error&)>> pending;
    std::vector<int> errors;
};

TEST_F(ProfileThumbnailTest, TheAvatarComesFirstThenDoctorsThenAssistantsOnceOpenInRowsOfThree) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ThumbnailList(), (std::vector<std::string>{"", "1", "5", "12"}));
    EXPECT_EQ(page->LastSelectedIndex(), 1);
    EXPECT_EQ(page->scroller->NumberOfCells(), 2);
    EXPECT_EQ(page->GetCellViewSize(*page->scroller, 0), 180.0f);
    EXPECT_EQ(ShownCells(*page), (std::vector<int>{3, 1}));
    page->Close(POPUP_RESULT_ID::EXIT);
    Frame();

    assistantsOpen = true;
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
    page->OnSelectedProfileIcon(3);  // while the first is pending
    ASSERT_EQ(sent, std::vector<std::string>{"5"});
    pending[0](Error(proto::NONE));
    EXPECT_EQ(current, "5");
    EXPECT_EQ(page->LastSelectedIndex(), 2);
    EXPECT_FALSE(page->IsPendingChange());
    EXPECT_TRUE(page->objPopupToast->activeSelf());
    EXPECT_EQ(page->txtToastMessage->text, "ChangeThumbnailToast");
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
    EXPECT_EQ(errors, std::vector<int>{3});
    EXPECT_FALSE(page->objPopupToast->activeSelf());
    // The page may be tapped again.
    page->OnSelectedProfileIcon(3);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ProfileThumbnailTest, AnEmptyAvatarWhileNotLinkedSendsNothing) {
    linked = false;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnSelectedProfileIcon(0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ProfileThumbnailTest, AnEditedAvatarThatIsTheIconChangesItOnlyOnSuccess) {
    avatar = "https://avatar.example/old.png";
    current = avatar;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->LastSelectedIndex(), 0);

    avatar = "https://avatar.example/new.png";
    page->RequstUpdateThumbnailAvvo();
    ASSERT_EQ(sent, std::vector<std::string>{"https://avatar.example/new.png"});
    pending[0](Error(proto::INVALID_RESPONSE));
    EXPECT_EQ(current, "https://avatar.example/old.png");
    EXPECT_EQ(errors, std::vector<int>{3});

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
    avatar.clear();
    page->RequstUpdateThumbnailAvvo();
    ASSERT_EQ(sent, std::vector<std::string>{"1"});
    EXPECT_EQ(page->ThumbnailList()[0], "");
}

}  // namespace
}  // namespace tavor::test
