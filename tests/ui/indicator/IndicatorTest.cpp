/*
 * Drives an Indicator through its view types and checks which view object is active, whether the
 * background music is muted and what the progress label reads. The fixture wires the views by hand
 * and reads the mute flag back through SoundManager. Show selects one view and mutes for FULL,
 * Hide removes the mute, and SetValue has an effect just while a FULL indicator with progress is
 * shown.
 */
#include "ui/indicator/Indicator.h"

#include <gtest/gtest.h>

#include "assets/sound/SoundFixture.h"
#include "assets/sound/SoundManager.h"
#include "engine/audio/AudioSource.h"

namespace tavor::test {
namespace {

class IndicatorTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundPanel::RegisterTemplate(engine().resources(), 1);
        auto* root = engine::GameObject::Create("Indicator");
        // The root starts inactive and the tests do not activate it themselves. Views() reads
        // activeSelf, each object's own flag, which does not depend on the parent.
        root->SetActive(false);
        indicator = root->AddComponent<Indicator>();
        indicator->blocker = engine::GameObject::Create("Blocker", &root->transform());
        indicator->miniLoading = engine::GameObject::Create("Mini", &root->transform());
        indicator->fullLoading = engine::GameObject::Create("Full", &root->transform());
        indicator->fullLoadingSlider =
            engine::GameObject::Create("Slider", &indicator->fullLoading->transform())->AddComponent<engine::Slider>();
        indicator->fullLoadingValue =
            engine::GameObject::Create("Value", &indicator->fullLoading->transform())->AddComponent<engine::Text>();
    }
    bool Muted() { return SoundManager::Inst()->soundPanel()->_bgmControl->audioSource()->mute; }
    std::vector<bool> Views() const {
        return {indicator->blocker->activeSelf(), indicator->miniLoading->activeSelf(),
                indicator->fullLoading->activeSelf()};
    }

    Indicator* indicator = nullptr;
};

TEST_F(IndicatorTest, FullMutesMiniDoesNotAndHideAlwaysUnmutes) {
    indicator->Show(INDICATOR_TYPE::MINI, false);
    EXPECT_TRUE(indicator->IsShow());
    EXPECT_EQ(Views(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Muted());
    indicator->Show(INDICATOR_TYPE::FULL, false);
    EXPECT_EQ(Views(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(indicator->fullLoadingSlider->gameObject().activeSelf());
    EXPECT_TRUE(Muted());
    // MINI after FULL: the small view, but sound stays muted until Hide.
    indicator->Show(INDICATOR_TYPE::MINI, false);
    EXPECT_TRUE(Muted());
    indicator->Hide();
    EXPECT_FALSE(indicator->IsShow());
    EXPECT_FALSE(Muted());

    // This mute comes from outside the indicator, and Blocker does not need one, yet Hide still
    // clears it.
    SoundManager::Inst()->Mute(true);
    indicator->Show(INDICATOR_TYPE::Blocker, false);
    EXPECT_EQ(Views(), (std::vector<bool>{true, false, false}));
    indicator->Hide();
    EXPECT_FALSE(Muted());
}

TEST_F(IndicatorTest, ProgressOnlyOnAFullIndicatorShownWithItsValue) {
    indicator->Show(INDICATOR_TYPE::FULL, true);
    EXPECT_TRUE(indicator->fullLoadingSlider->gameObject().activeSelf());
    EXPECT_EQ(indicator->fullLoadingValue->text, "0%");
    struct Case {
        float value;
        const char* text;
    };
    // 0.999 reads 99%, so the percentage is cut down, not rounded, and 100% does not appear early.
    // The slider keeps the exact value.
    for (const Case& c : {Case{0.5f, "50%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}, Case{0.07f, "7%"}}) {
        indicator->SetValue(c.value);
        EXPECT_EQ(indicator->fullLoadingValue->text, c.text) << c.value;
        EXPECT_FLOAT_EQ(indicator->fullLoadingSlider->value(), c.value);
    }
    // Asking for progress on MINI has no effect: SetValue is ignored and the label keeps the 7%
    // left by the last case above.
    indicator->Show(INDICATOR_TYPE::MINI, true);
    indicator->SetValue(0.25f);
    EXPECT_EQ(indicator->fullLoadingValue->text, "7%");
    indicator->Show(INDICATOR_TYPE::FULL, false);
    indicator->SetValue(0.25f);
    EXPECT_EQ(indicator->fullLoadingValue->text, "7%");
}

}  // namespace
}  // namespace tavor::test
