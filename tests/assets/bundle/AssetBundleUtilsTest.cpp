/*
 * Checks the bundle helpers that build paths, name the platform, report failures and open the
 * restart box. The fixture supplies a recording interface and a list of crash reports, and the
 * tests read their effects from these and from the engine log. Reported texts and the open box are
 * remembered between calls, so the order of calls within a test matters.
 */
#include "assets/bundle/AssetBundleUtils.h"

#include <gtest/gtest.h>

#include "assets/bundle/BundleTestSupport.h"
#include "engine/Engine.h"

namespace tavor::test {
namespace {

using AssetBundleUtilsTest = BundleTest;

TEST_F(AssetBundleUtilsTest, CombinePathPutsOneSlashBetweenParts) {
    // A slash is added only after a part that does not end in one, so both spellings give the same
    // address.
    EXPECT_EQ(AssetBundleUtils::CombinePath({"http://cdn/", "Android", "12"}), "http://cdn/Android/12");
    EXPECT_EQ(AssetBundleUtils::CombinePath({"http://cdn", "Android/", "12"}), "http://cdn/Android/12");
    // An empty part still gets its slash, which is why an empty first part gives a leading slash
    // and an empty last part a trailing one.
    EXPECT_EQ(AssetBundleUtils::CombinePath({"", "a"}), "/a");
    EXPECT_EQ(AssetBundleUtils::CombinePath({"a", ""}), "a/");
    // Fewer than two parts leave nothing to combine and give no value, not the part itself.
    EXPECT_EQ(AssetBundleUtils::CombinePath({"only"}), std::nullopt);
    EXPECT_EQ(AssetBundleUtils::CombinePath({}), std::nullopt);
}

TEST_F(AssetBundleUtilsTest, PlatformNamesFollowTheApplication) {
    auto& app = engine::Engine::Instance().application();
    // Windows answers "Editor", while Linux and MacOS get the fallback name.
    const std::pair<engine::RuntimePlatform, const char*> cases[] = {
        {engine::RuntimePlatform::Android, "Android"},
        {engine::RuntimePlatform::IOS, "iOS"},
        {engine::RuntimePlatform::Windows, "Editor"},
        {engine::RuntimePlatform::Linux, "UnhandledPlatform"},
        {engine::RuntimePlatform::MacOS, "UnhandledPlatform"},
    };
    for (const auto& [platform, name] : cases) {
        app.SetPlatform(platform);
        EXPECT_EQ(AssetBundleUtils::GetPlatformName(), name);
    }
}

TEST_F(AssetBundleUtilsTest, EveryFailureIsLoggedButEachTextReportedOnce) {
    AssetBundleUtils::SendLogToCrashReporter("Downloading failed due to timeout", ErrorCode::ASSET_BUNDLE_ERROR);
    AssetBundleUtils::SendLogToCrashReporter("Downloading failed due to timeout", ErrorCode::ASSET_BUNDLE_ERROR);
    AssetBundleUtils::SendLogToCrashReporter("other", ErrorCode::UNKNOWN);
    AssetBundleUtils::SendLogToCrashReporter("", ErrorCode::ASSET_BUNDLE_ERROR);

    EXPECT_EQ(LoggedErrors("[AssetBundle Error] Downloading failed due to timeout"), 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, 10);
    EXPECT_EQ(reports[0].message, "[AssetBundle Error] Downloading failed due to timeout");
    EXPECT_EQ(reports[1].code, 9999);
    // Two equal texts and "other" make three log lines. The empty text adds neither a line nor a
    // report, as reports also stays at two.
    EXPECT_EQ(LoggedErrors("[AssetBundle Error]"), 3);
    EXPECT_TRUE(ui->boxes.empty());  // reports open no box
}

TEST_F(AssetBundleUtilsTest, OneRestartBoxAtATimeAndTheGameRestartsWhenItCloses) {
    ui->indicatorShown = true;
    AssetBundleUtils::HandleAssetBundleError("first", ErrorCode::ASSET_BUNDLE_ERROR);
    AssetBundleUtils::HandleAssetBundleError("second", ErrorCode::UNKNOWN);

    // The second error finds a box open and adds none, so the first error's code stays on show.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].error.Type(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_EQ(ui->boxes[0].error.DisplayCode(), "0010");
    EXPECT_EQ(ui->boxes[0].depth, 55);
    EXPECT_TRUE(ui->boxes[0].dimmed);
    EXPECT_EQ(ui->indicatorHides, 1);
    EXPECT_TRUE(AssetBundleUtils::IsErrorPopoupOpened());
    EXPECT_EQ(reports.size(), 2u);  // both still reported
    EXPECT_EQ(ui->restarts, 0);

    // Closing the box is what starts the restart, and it also clears the open flag; without that,
    // the next OpenRestartPopup would show nothing.
    ASSERT_TRUE(ui->CloseBox());
    EXPECT_EQ(ui->restarts, 1);
    EXPECT_FALSE(AssetBundleUtils::IsErrorPopoupOpened());

    AssetBundleUtils::OpenRestartPopup(ErrorCode::UNKNOWN);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].error.DisplayCode(), "9999");
    EXPECT_EQ(ui->indicatorHides, 1);  // hidden only while it shows
}

TEST_F(AssetBundleUtilsTest, WithoutAnInterfaceTheBoxIsLoggedAndLaterOnesStillOpen) {
    // With no interface the box cannot open, so no close would ever clear the flag. It must stay
    // unset, or the call after SetErrorUi(ui) would be blocked.
    AssetBundleUtils::SetErrorUi(nullptr);
    AssetBundleUtils::OpenRestartPopup(ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_EQ(LoggedErrors("no interface to open the restart box for code 10"), 1);
    EXPECT_FALSE(AssetBundleUtils::IsErrorPopoupOpened());

    AssetBundleUtils::SetErrorUi(ui);
    AssetBundleUtils::OpenRestartPopup(ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_EQ(ui->boxes.size(), 1u);
}

}  // namespace
}  // namespace tavor::test
