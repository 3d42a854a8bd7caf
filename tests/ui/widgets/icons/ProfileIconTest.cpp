/*
 * Checks how the profile icon chooses between pictures, colours and badges when its resources are
 * null. The fixture wires a hand-built object tree into the widget, and the tests call its setters
 * and read the images back. The badge setter and the click sound are static hooks shared by all
 * icons, so tests install them and the teardown removes them.
 */
#include "ui/widgets/icons/ProfileIcon.h"

#include <gtest/gtest.h>

#include "ui/UiFixture.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {
namespace {

class ProfileIconTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiResources::SetSources([] { return static_cast<SpriteResource*>(nullptr); },
                                [] { return static_cast<ColorResource*>(nullptr); });
        auto* go = engine().CreateObject("Profile");
        icon = go->AddComponent<ProfileIcon>();
        icon->defaultColor = engine::Color(0.5f, 0.5f, 0.5f);
        icon->imgProfileBack = engine().CreateObject("Back", &go->transform())->AddComponent<engine::Image>();
        icon->imgProfile = engine().CreateObject("Pic", &go->transform())->AddComponent<engine::Image>();
        icon->imgRemoteProfile = engine().CreateObject("Remote", &go->transform())->AddComponent<RemoteRawImage>();
        icon->imgBadge = engine().CreateObject("Badge", &go->transform());
        icon->btnIcon = engine().CreateObject("Btn", &go->transform())->AddComponent<engine::Button>();
    }
    void TearDown() override {
        UiResources::SetSources(nullptr, nullptr);
        // The hooks installed by a test capture its local counters by reference, so they must not
        // stay set after the test has returned.
        ProfileIcon::SetBadgeSetter(nullptr);
        ProfileIcon::SetClickSound(nullptr);
        UiFixture::TearDown();
    }
    ProfileIcon* icon = nullptr;
};

TEST_F(ProfileIconTest, AFailedRemotePictureGivesWayToTheCharacterPicture) {
    icon->SetSnsProfileThumbnail("http://insecure.example/avatar.png");
    // No frame runs after the call, so the fallback to the character picture has to happen inside
    // it.
    EXPECT_TRUE(icon->imgProfile->enabled());
    EXPECT_EQ(icon->imgProfileBack->color, icon->defaultColor);
}

TEST_F(ProfileIconTest, ThumbnailTexts) {
    // Disabling the picture and painting the back red first makes each effect visible. Text that
    // is no number enables the picture but leaves the red; "1005" also sets the default colour.
    icon->imgProfile->SetEnabled(false);
    icon->imgProfileBack->color = engine::Color(1, 0, 0);
    icon->SetGameCharacterThumbnail("not-a-number");
    EXPECT_TRUE(icon->imgProfile->enabled());
    EXPECT_EQ(icon->imgProfileBack->color, engine::Color(1, 0, 0));
    icon->SetGameCharacterThumbnail("1005");
    EXPECT_EQ(icon->imgProfileBack->color, icon->defaultColor);
    // Disabled again, because an empty text must leave the picture as it is.
    icon->imgProfile->SetEnabled(false);
    icon->SetGameCharacterThumbnail("");
    EXPECT_FALSE(icon->imgProfile->enabled());
}

TEST_F(ProfileIconTest, BadgesAndClicks) {
    int filled = 0;
    ProfileIcon::SetBadgeSetter([&](engine::GameObject&, const proto::UserBadgeData& b) { filled = b.badgetype(); });
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(100001));
    icon->SetBadge(&badge);
    EXPECT_TRUE(icon->imgBadge->activeSelf());
    EXPECT_EQ(filled, 100001);
    // The second badge arrives while the badge object is already active, so this shows that the
    // setter runs again and not just on first display.
    badge.set_badgetype(static_cast<proto::BadgeType>(100002));
    icon->SetBadge(&badge);
    EXPECT_EQ(filled, 100002);
    icon->SetBadge(nullptr);
    EXPECT_FALSE(icon->imgBadge->activeSelf());

    int sounds = 0, clicks = 0;
    ProfileIcon::SetClickSound([&] { ++sounds; });
    Frame();
    icon->btnIcon->Click();
    // A click without a handler stays silent; the sound goes with the handler set below.
    EXPECT_EQ(sounds, 0);
    icon->SetClickHandler([&] { ++clicks; });
    icon->btnIcon->Click();
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tavor
