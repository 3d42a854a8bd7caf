/*
 * Checks the time helpers: filling localized span texts, turning protocol milliseconds into server
 * time and back, timing by tag, and real frame time that ignores the time scale. Text lookup and
 * the stopwatch's clock are replaced by test versions through static setters, and the frame time
 * test drives the engine by hand. That state is global, so each test that sets it also puts it
 * back.
 */
#include "app/time/TimeHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Error.h"
#include "app/time/Stopwatch.h"
#include "app/time/UnScaledTime.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;

// Each key is its own text, so a test passes the format as the key; the
// lookups are recorded.
class KeyAsText final : public ITextLookup {
public:
    // Records each lookup as file number, colon and label, so a test can check both which file was
    // asked and that nothing was asked at all.
    std::string GetText(int msFileType, std::string_view label) override {
        asked.push_back(std::to_string(msFileType) + ":" + std::string(label));
        return std::string(label);
    }
    std::vector<std::string> asked;
};

class TimeHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Error::SetTextLookup(&texts); }
    // The lookup is held by a global pointer and texts dies with the fixture, so the pointer must
    // be cleared here.
    void TearDown() override { Error::SetTextLookup(nullptr); }
    KeyAsText texts;
};

TEST_F(TimeHelperTest, SpansFillEachFormsFields) {
    // A form without a day field folds days into hours, 24 + 2 = 26, while mmss drops the whole
    // hours and shows 03:04. The 500 ms are cut off, not rounded up.
    const Ticks span = 24h + 2h + 3min + 4s + 500ms;
    const struct {
        TimeSpanFormat format;
        Ticks span;
        const char* key;
        const char* text;
    } cases[] = {
        {TimeSpanFormat::ddhhmmss, span, "{0}d {1}:{2}:{3}", "1d 02:03:04"},
        {TimeSpanFormat::hhmmss, span, "{0}:{1}:{2}", "26:03:04"},
        {TimeSpanFormat::hhmm, span, "{0}:{1}", "26:03"},
        {TimeSpanFormat::mmss, span, "{0}:{1}", "03:04"},
        {TimeSpanFormat::hhmmss, 5s, "{0}:{1}:{2}", "00:00:05"},          // two digits
        {TimeSpanFormat::ddhhmmss, -90s, "{0}d {1}:{2}:{3}", "0d 00:00:00"},  // negative: zero
        {TimeSpanFormat::hhmm, Ticks(125h), "{0}:{1}", "125:00"},          // not cut at 99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeHelper::ToLocalizedString(c.span, 37, c.key, c.format), c.text);
    }
}

TEST_F(TimeHelperTest, TheFormLooksUpTheKeyInItsMessageFileAndDefaultLooksNothingUp) {
    EXPECT_EQ(TimeHelper::ToLocalizedString(1h, 17, "{0}h{1}", TimeSpanFormat::hhmm), "01h00");
    EXPECT_EQ(texts.asked, std::vector<std::string>{"17:{0}h{1}"});
    const Ticks span = 24h + 2h + 3min + 4s;
    EXPECT_EQ(TimeHelper::ToLocalizedString(span, 37, "Time_Left", TimeSpanFormat::Default), "1.02:03:04");
    // The value 9 is handled like Default: the standard text, with no lookup. The fraction appears
    // only when there is one, and then with seven digits.
    EXPECT_EQ(TimeHelper::ToLocalizedString(span + 250ms, 37, "Time_Left", static_cast<TimeSpanFormat>(9)),
              "1.02:03:04.2500000");
    EXPECT_EQ(texts.asked.size(), 1u);
    // The standard text keeps the sign, unlike the localized form above, which shows a negative
    // span as zero.
    EXPECT_EQ(TimeHelper::StandardText(-(3min + 4s)), "-00:03:04");
}

TEST(TimeHelperStampTest, ProtocolMillisecondsRoundTrip) {
    const ServerTime noon = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 12h;
    const std::int64_t ms = 1'714'564'800'000;
    EXPECT_EQ(TimeHelper::ConverToDateTime(ms), noon);
    EXPECT_EQ(TimeHelper::ConvertToTimeStamp(noon), ms);
    EXPECT_EQ(TimeHelper::ConverToDateTime(0), TimeHelper::EpochTime);
    // Negative values are accepted and give a moment before the epoch.
    EXPECT_EQ(TimeHelper::ConverToDateTime(-1), TimeHelper::EpochTime - 1ms);
    // Truncated toward zero, on both sides of the epoch.
    EXPECT_EQ(TimeHelper::ConvertToTimeStamp(noon + Ticks(9'999)), ms);
    // 9'999 ticks are less than a millisecond, so the result is 0; rounding down would give -1.
    EXPECT_EQ(TimeHelper::ConvertToTimeStamp(TimeHelper::EpochTime - Ticks(9'999)), 0);
}

TEST(StopwatchTest, TimesTagsOnItsClockAndAnswersMinusOneForATagNeverStarted) {
    auto now = std::chrono::steady_clock::time_point{} + 10s;
    // The stopwatch reads the local variable through this clock, so time passes only where the
    // test adds to it.
    Stopwatch::SetClock([&] { return now; });
    EXPECT_EQ(Stopwatch::Stop("never"), -1);
    Stopwatch::Start("load");
    now += 1234ms + std::chrono::microseconds(900);
    // 1234.9 ms have passed; the part below a millisecond is cut off.
    EXPECT_EQ(Stopwatch::Stop("load"), 1234);
    now += 5s;
    // Stopping again returns the first measurement, and the 5 s since then are not counted.
    EXPECT_EQ(Stopwatch::Stop("load"), 1234) << "stopped";
    Stopwatch::Start("load");
    now += 2ms;
    EXPECT_EQ(Stopwatch::Stop("load"), 2) << "restarted from zero";
    // The stopwatch keeps its clock statically, so the function that refers to the local now has
    // to be removed before this test ends.
    Stopwatch::SetClock({});
}

TEST(UnScaledTimeTest, RealFrameTimeIgnoresTimeScaleAndHoldsTheStepToOneSecond) {
    engine::Engine::ResetForTests();
    auto& engine = engine::Engine::Instance();
    engine.Frame(0.5);
    EXPECT_FLOAT_EQ(UnScaledTime::time(), 0.5f) << "made on first use at the real time";
    EXPECT_FLOAT_EQ(UnScaledTime::deltaTime(), 0);
    ASSERT_NE(engine.FindObjectOfType<UnScaledTime>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<UnScaledTime>()->gameObject().name(), UnScaledTime::ObjectName);
    // At a scale of 0.25 the next frame of 0.1 s would count as 0.025 s of scaled time; the
    // expected step is the full 0.1.
    engine.time().SetTimeScale(0.25);
    engine.Frame(0.1);
    EXPECT_FLOAT_EQ(UnScaledTime::time(), 0.6f);
    EXPECT_FLOAT_EQ(UnScaledTime::deltaTime(), 0.1f);
    engine.Frame(3);
    // The limit applies to the step only. The total still takes in the whole 3 s frame, 0.6 + 3 =
    // 3.6, so summing up deltaTime would fall behind time().
    EXPECT_FLOAT_EQ(UnScaledTime::time(), 3.6f);
    EXPECT_FLOAT_EQ(UnScaledTime::deltaTime(), 1) << "held to one second";
    // It survives scene changes.
    engine.scenes().RegisterScene("Next", [](engine::Scene&) {});
    engine.scenes().LoadScene("Next");
    engine.RunFrames(3, 0.1);
    EXPECT_NE(engine.FindObjectOfType<UnScaledTime>(), nullptr);
    // Three more frames of 0.1 s lead from 3.6 to 3.9, so the count went on across the scene
    // change and did not start again.
    EXPECT_NEAR(UnScaledTime::time(), 3.9f, 1e-5);
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor
