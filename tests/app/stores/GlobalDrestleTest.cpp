#include "app/stores/GlobalDrestle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using DrestleResult = GlobalDrestle::EResultCode;

// 2024-05-01 12:00:00 UTC.
const ServerTime kNoon = ServerTime(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}.time_since_epoch() +
                                    std::chrono::hours(12));

class GlobalDrestleTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLog::ResetForTests();
        CLog::m_optionLogEngine = true;
        engine::Debug::Clear();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
    }
    void TearDown() override {
        platform::SetPreferences(nullptr);
        CLog::ResetForTests();
        engine::Debug::Clear();
    }
    static bool Logged(std::string_view text) {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    GlobalDrestle::Services Services() {
        GlobalDrestle::Services s;
        s.initialize = [this](const std::string& code, const std::string& version, const std::string& key,
                              std::int32_t phase, GlobalDrestle::InitCallback cb) {
            calls.push_back("initialize " + code + " " + version + " " + key + " " + std::to_string(phase));
            init = std::move(cb);
        };
        s.registerConfiguration = [this](const std::string& file, std::function<void(const std::string&)> onError) {
            calls.push_back("register " + file);
            if (configurationFails) onError("no file");
        };
        s.openChannel = [this](const std::string& placement, const std::string& language,
                               std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> cb) {
            calls.push_back("open " + placement + " " + language);
            trigger = std::move(cb);
        };
        s.appVersion = [] { return std::string("1.2.3"); };
        s.gameLanguage = [this] { return language; };
        s.eulaRegion = [this] { return region; };
        s.serverClock = [this] { return clock; };
        return s;
    }
    GlobalDrestle::OnDrestleEventCallback Record() {
        return [this](DrestleResult r) { results.push_back(r); };
    }
    std::string Stored(const char* key) { return AdvancedPlayerPrefs::GetString(key); }

    std::vector<std::string> calls;
    std::vector<DrestleResult> results;
    GlobalDrestle::InitCallback init;
    std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> trigger;
    bool configurationFails = false;
    std::string language = "en";
    int region = 0;
    std::optional<ServerTime> clock = kNoon;
    GlobalDrestle store{Services()};
};

TEST_F(GlobalDrestleTest, InitStartsOnceUntilAnsweredAndAgainAfterAnError) {
    store.Init(4242);
    store.Init(4242);
    EXPECT_THAT(calls, ElementsAre("initialize tvr 1.2.3 4242 4"));
    EXPECT_TRUE(store.PendingInit());
    init.onInitializeError(77, "down");
    EXPECT_FALSE(store.Initilized());
    EXPECT_FALSE(store.PendingInit());
    EXPECT_TRUE(Logged("Failed to initialize DRESTLE. errorCode:77, errorMessage:down"));

    store.Init(4242);
    ASSERT_EQ(calls.size(), 2u);
    configurationFails = true;
    init.onInitializeSuccess();
    EXPECT_TRUE(store.Initilized());
    EXPECT_FALSE(store.PendingInit());
    EXPECT_EQ(calls.back(), "register drestle_ui_configuration.json");
    EXPECT_TRUE(Logged("Failed to load DRESTLE. message:no file"));
    store.Init(4242);
    EXPECT_EQ(calls.size(), 3u) << "initialised for the rest of the process";
}

TEST_F(GlobalDrestleTest, ChannelsOpenInTheSdkLanguageAndTheirAnswersBecomeResults) {
    language = "fr";
    region = GlobalDrestle::EulaRegionEuropean;
    store.ShowBannerList(Record());
    ASSERT_TRUE(trigger);
    trigger->onTriggerMessage(1001, "");
    store.ShowNoticeBanner(Record());
    trigger->onTriggerMessage(1002, "");
    store.ShowImportantNotice(true, Record());
    trigger->onTriggerError(5, "x");
    store.ShowNoticeBanner(nullptr);
    trigger->onTriggerMessage(1001, "");  // no callback: nothing happens
    EXPECT_THAT(calls, ElementsAre("open NEWS fr-FR", "open LOBBY fr-FR", "open IMPORTANT_NOTICE fr-FR",
                                   "open LOBBY fr-FR"));
    EXPECT_THAT(results, ElementsAre(DrestleResult::Shown, DrestleResult::Dismissed, DrestleResult::Failed));
}

TEST(GlobalDrestleLanguageTest, TheSdkLanguageOfEachGameLanguageInAndOutsideEurope) {
    struct Case {
        const char* game;
        const char* outside;
        const char* inEurope;
    } cases[] = {
        {"en", "en-US", "en-GB"}, {"fr", "fr-CA", "fr-FR"}, {"pt", "pt-BR", "pt-PT"}, {"de", "de", "de"},
        {"it", "it", "it"},       {"ja", "ja", "ja"},       {"ko", "ko", "ko"},       {"zh", "zh", "zh"},
        {"es", "es", "es"},       {"", "", ""},             {"en-US", "en-US", "en-GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalDrestle::SdkLanguage(c.game, false), c.outside) << c.game;
        EXPECT_EQ(GlobalDrestle::SdkLanguage(c.game, true), c.inEurope) << c.game;
    }
}

TEST_F(GlobalDrestleTest, TheImportantNoticeWaitsThirtyMinutesUnlessForced) {
    EXPECT_TRUE(store.IsShowableImportantNotice()) << "never shown";
    store.SaveImportantNoticeClock();
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE), "2024-05-01T12:00:00Z");

    clock = kNoon + std::chrono::minutes(29);
    store.ShowImportantNotice(false, Record());
    EXPECT_THAT(calls, IsEmpty()) << "the SDK is not asked";
    EXPECT_THAT(results, ElementsAre(DrestleResult::Failed));
    store.ShowImportantNotice(true, Record());
    EXPECT_THAT(calls, ElementsAre("open IMPORTANT_NOTICE en-US"));

    clock = kNoon + std::chrono::minutes(30);
    EXPECT_TRUE(store.IsShowableImportantNotice()) << "at least 30 minutes";
}

TEST_F(GlobalDrestleTest, TheBannerListOpensOnceADayAndStoresTheTimeOnlyWhenAllowed) {
    EXPECT_TRUE(store.IsShowableNextBannerList());
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE), "2024-05-01T12:00:00Z");
    clock = kNoon + std::chrono::hours(23);
    EXPECT_FALSE(store.IsShowableNextBannerList());
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE), "2024-05-01T12:00:00Z");
    clock = kNoon + std::chrono::hours(25);
    EXPECT_TRUE(store.IsShowableNextBannerList());
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE), "2024-05-02T13:00:00Z");
}

TEST_F(GlobalDrestleTest, AnUnknownClockAllowsNothingAndADamagedStoredTimeDoesNotBlockForGood) {
    clock.reset();
    EXPECT_FALSE(store.IsShowableNextBannerList());
    EXPECT_FALSE(store.IsShowableImportantNotice());
    store.SaveImportantNoticeClock();
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE), "");
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE), "");

    clock = kNoon;
    AdvancedPlayerPrefs::SetString(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE, "garbage");
    EXPECT_TRUE(store.IsShowableNextBannerList());
    EXPECT_EQ(Stored(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE), "2024-05-01T12:00:00Z");
}

TEST_F(GlobalDrestleTest, AnswersAfterTheStoreIsGoneAreDropped) {
    auto gone = std::make_unique<GlobalDrestle>(Services());
    gone->Init(1);
    gone->ShowBannerList(Record());
    gone.reset();
    init.onInitializeSuccess();
    trigger->onTriggerMessage(1001, "");
    EXPECT_THAT(results, IsEmpty());
    EXPECT_EQ(calls.size(), 2u) << "no configuration registered for a gone store";
}

}  // namespace
}  // namespace tavor
