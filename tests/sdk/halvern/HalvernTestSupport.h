#pragma once
// The account facade over the real bridge and the native stand-in, which
// answers every command from its scripted account and store. The wall clock
// is a manual one at local noon of a chosen date (UTC+9).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/WallClock.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "sdk/halvern/PushMessaging.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/kestra/KestraTestSupport.h"

namespace tavor {

// One row of an error table: an SDK error (none: success) and its game code.
struct ErrorRow {
    std::optional<kestra::KestraError> error;
    ErrorCode expected;
};

inline kestra::KestraError SdkError(kestra::KestraError::KestraErrorType type, int code) {
    return kestra::KestraError{type, code, std::nullopt};
}

// Checks a conversion row by row; a failure names the row's type and code.
inline void ExpectConversions(ErrorCode (*convert)(const kestra::KestraErrorResult&), const std::vector<ErrorRow>& rows) {
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.error ? std::to_string(static_cast<int>(row.error->ErrorType)) + "/" +
                                     std::to_string(row.error->ErrorCode)
                               : "none");
        EXPECT_EQ(convert(row.error), row.expected);
    }
}

class HalvernFixture : public kestra::KestraFixture {
protected:
    static constexpr int kOffsetSeconds = 9 * 3600;

    void SetUp() override {
        kestra::KestraFixture::SetUp();
        SocialHalvern::ResetForTests();
        PushMessaging::ResetForTests();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        clock = std::make_shared<platform::ManualWallClock>(std::chrono::system_clock::time_point{}, kOffsetSeconds);
        platform::SetWallClock(clock);
        SetToday(2024, 5, 10);
        native->SetAnswering(true);
    }
    void TearDown() override {
        SocialHalvern::ResetForTests();
        PushMessaging::ResetForTests();
        platform::SetWallClock(nullptr);
        platform::SetPreferences(nullptr);
        kestra::KestraFixture::TearDown();
    }

    // Local noon of that date.
    void SetToday(int y, unsigned m, unsigned d) {
        using namespace std::chrono;
        clock->Set(sys_days(year(y) / month(m) / day(d)) + hours(12) - seconds(kOffsetSeconds));
    }
    SocialHalvern& facade() { return SocialHalvern::Inst(); }

    // Runs frames until `done`; fails loudly after a bound.
    template <class Pred>
    void PumpUntil(Pred done) {
        ASSERT_TRUE(engine::Engine::Instance().RunUntil([&] { return done(); }, 20)) << "no answer";
    }
    // Drains what the stand-in posted.
    void Settle() { engine::Engine::Instance().RunFrames(3); }

    void SignIn() {
        facade().InitLogin({});
        PumpUntil([&] { return facade().Initialized(); });
    }
    // Signs in and links the stand-in's platform account; returns the code.
    ErrorCode SignInAndLink() {
        SignIn();
        std::optional<ErrorCode> result;
        facade().LinkHalvernAccount([&](ErrorCode e) { result = e; });
        PumpUntil([&] { return result.has_value(); });
        return result.value_or(ErrorCode::UNKNOWN);
    }

    std::shared_ptr<platform::ManualWallClock> clock;
};

}  // namespace tavor
