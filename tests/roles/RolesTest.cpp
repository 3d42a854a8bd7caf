#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

TEST(SoundsRoleTest, EveryFormOfAKeyPlaysItsKeyText) {
    RecordingSounds sounds;
    sounds.Effect("SOUND_COMMON.Click_1");
    sounds.Effect("SOUND_COMMON", "PopupAppear");
    sounds.Effect(SOUND_COMMON::USE_HEART);
    sounds.Play(SOUND_COMMON::Tutorial_AutoPlay_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    sounds.StopBgm();

    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_COMMON.Click_1", "SOUND_COMMON.PopupAppear",
                                           "SOUND_COMMON.USE_HEART", "SOUND_COMMON.Tutorial_AutoPlay_BGM"));
    EXPECT_EQ(sounds.played[0].type, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(sounds.played[0].play, SOUND_PLAY_TYPE::Once);
    EXPECT_EQ(sounds.played[3].type, SOUND_DATA_TYPE::BGM);
    EXPECT_EQ(sounds.played[3].play, SOUND_PLAY_TYPE::Loop);
    EXPECT_THAT(sounds.stops, ElementsAre(SOUND_DATA_TYPE::BGM));
    EXPECT_TRUE(sounds.IsPlaying("SOUND_COMMON.USE_HEART"));
    EXPECT_FALSE(sounds.IsPlaying("SOUND_COMMON.Click_2"));
}

TEST(SoundsRoleTest, TheSilentChoicePlaysNothing) {
    NoSounds().Effect(SOUND_COMMON::Click_1);
    EXPECT_FALSE(NoSounds().IsPlaying("SOUND_COMMON.Click_1"));
}

TEST(BusyIndicatorRoleTest, MiniShowsTheSmallSpinnerAndOffHides) {
    RecordingBusyIndicator indicator;
    indicator.Mini(true);
    EXPECT_TRUE(indicator.IsShown());
    indicator.Mini(false);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    EXPECT_EQ(indicator.hides, 1);

    NoBusyIndicator().Show(INDICATOR_TYPE::FULL);
    EXPECT_FALSE(NoBusyIndicator().IsShown());
}

TEST(TextsRoleTest, AFileByTypeOrByNameIsOneLookup) {
    RecordingTexts texts;
    texts.table["Popup_Shop.Title"] = "Shop";
    EXPECT_EQ(texts.Text(MS_FILE_TYPE::Popup_Shop, "Title"), "Shop");
    EXPECT_EQ(texts.RichText(MS_FILE_TYPE::Popup_Shop, "Title", 30), "Shop");
    EXPECT_EQ(texts.RichText("Popup_Shop", "Missing", 30), "Popup_Shop.Missing");
    EXPECT_THAT(texts.asked, ElementsAre("Popup_Shop.Title", "Popup_Shop.Title", "Popup_Shop.Missing"));
}

}  // namespace
}  // namespace tavor
