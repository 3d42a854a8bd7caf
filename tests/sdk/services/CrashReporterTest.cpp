/*
 * Checks what reaches the crash reporting client, with which details, and when nothing may reach
 * it. CrashReporter is a shared instance that passes handled reports, the user id and the
 * automatic tracking switches to a recording client. Nothing is sent before Init, and afterwards
 * an opt-out or a stored privacy flag can stop it again. Scene and character details come from
 * functions supplied by the test and are asked for when a report is made.
 */
#include "sdk/services/CrashReporter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/prefs/Configuration.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

using platform::CrashReportTab;

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPreferences(prefs);
        Configuration::Reset();
        CrashReporter::ResetForTests();
        CrashReporter::Inst().SetClient(client);
        // Returns the fixture's current scene, so a test can change scene between two reports.
        CrashReporter::Inst().SetSceneName([this] { return scene; });
    }
    void TearDown() override {
        CrashReporter::ResetForTests();
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    // By default the character function is empty, which must work too: those reports simply have
    // no character source.
    void Start(CrashReporter::EquipedCharactersFunc characters = {}) {
        CrashReporter::Inst().Init("0123456789abcdef0123456789abcdef", "2.1.0", "Real", std::move(characters));
    }
    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::shared_ptr<platform::RecordingCrashReporter> client = std::make_shared<platform::RecordingCrashReporter>();
    std::string scene = "WorldMapScene";
};

TEST_F(CrashReporterTest, EncodeUserNoIsTheLowerCaseSha1OfTheDecimalText) {
    // The input is the number written as text, "0" here and "-1" below, with the sign included.
    // SHA-1 gives 20 bytes, hence 40 hex digits whatever the number.
    EXPECT_EQ(CrashReporter::EncodeUserNo(0), "b6589fc6ab0dc82cf12099d1c2d40ab994e8410c");
    EXPECT_EQ(CrashReporter::EncodeUserNo(-1), "7984b0a0e139cabadb5afc7756d473fb34d23819");
    EXPECT_EQ(CrashReporter::EncodeUserNo(100001).size(), 40u);
}

TEST_F(CrashReporterTest, NothingBeforeInitAndTheFirstInitWins) {
    CrashReporter::Inst().Notify("early", "base", 2);
    // An opt-out before Init is not remembered: after Start both automatic switches are on.
    CrashReporter::Inst().SetOptOut(true);
    EXPECT_FALSE(CrashReporter::Inst().IsInitialized());
    Start();
    // Every argument differs from those in Start, so the settings checked below show that this
    // second call changed nothing and did not start the client again.
    CrashReporter::Inst().Init("ffffffffffffffffffffffffffffffff", "9.9", "Dev", {});
    EXPECT_TRUE(CrashReporter::Inst().IsInitialized());
    EXPECT_TRUE(client->Reports().empty());
    EXPECT_EQ(client->StartCount(), 1);
    EXPECT_EQ(client->Settings().appVersion, "2.1.0");
    EXPECT_EQ(client->Settings().releaseStage, "Real");
    EXPECT_TRUE(client->AutoTrackSessions());
    EXPECT_TRUE(client->AutoNotifyUnhandled());
}

// The character tab goes with every report, automatic ones too, but only
// when the character manager has something to tell; the scene is read when
// the report is built.
TEST_F(CrashReporterTest, CharacterTabOnlyWithEntriesAndTheSceneOfTheMoment) {
    CrashReportTab characters;
    // Captures the tab by reference. It is empty for the first report, and filling it later
    // changes the next ones without another Init.
    Start([&] { return characters; });
    CrashReporter::Inst().Notify("on the map", "social", 6003);
    characters = {{"mainCharacter", "Dr01"}, {"mainSub1", "Sub01"}, {"mainSub2", "Sub02"},
                  {"peerCharacter", "Dr02"}, {"peerSub1", "Sub03"}, {"peerSub2", "Sub04"}};
    scene = "PuxmGameScene";
    CrashReporter::Inst().Notify("in a versus game", "ingame", 5000);
    // An unhandled crash does not pass through Notify, so it has no error category or code, but it
    // must still carry the character tab.
    client->SimulateUnhandled("crash");

    ASSERT_EQ(client->Reports().size(), 3u);
    const auto& map = client->Reports()[0];
    EXPECT_EQ(map.severity, "error");
    // An empty tab is left out altogether, not sent without entries.
    EXPECT_EQ(map.metadata.count(CrashReporter::KEY_CATEGORY_CHARACTER), 0u);
    // The numeric code travels as text, and the scene is the one set before the change.
    EXPECT_EQ(map.metadata.at("errorCode"),
              (CrashReportTab{{"errorCategory", "social"}, {"errorCode", "6003"}, {"errorScene", "WorldMapScene"}}));
    const auto& versus = client->Reports()[1];
    EXPECT_EQ(versus.metadata.at(CrashReporter::KEY_CATEGORY_CHARACTER), characters);
    EXPECT_EQ(versus.metadata.at("errorCode").at("errorScene"), "PuxmGameScene");
    const auto& automatic = client->Reports()[2];
    EXPECT_EQ(automatic.severity, "error");
    EXPECT_EQ(automatic.metadata.at(CrashReporter::KEY_CATEGORY_CHARACTER).size(), 6u);
    EXPECT_EQ(automatic.metadata.count("errorCode"), 0u);
}

TEST_F(CrashReporterTest, UserIdIsTheEncodedUserNumber) {
    Start();
    CrashReporter::Inst().SetUserNo(100001);
    EXPECT_EQ(client->UserId(), CrashReporter::EncodeUserNo(100001));
    // The user id set earlier is attached to later reports without being passed again.
    CrashReporter::Inst().Notify("m", "base", 2);
    EXPECT_EQ(client->Reports().back().userId, CrashReporter::EncodeUserNo(100001));
}

// Opting out stops the automatic reports and, beyond them, the handled
// reports and the user id: an opted-out player is not reported at all.
TEST_F(CrashReporterTest, OptOutStopsHandledReportsAndTheUserId) {
    Start();
    CrashReporter::Inst().SetOptOut(true);
    EXPECT_FALSE(client->AutoTrackSessions());
    EXPECT_FALSE(client->AutoNotifyUnhandled());
    CrashReporter::Inst().Notify("after opt-out", "base", 2);
    // The client's user id must stay empty, so even the hashed number is withheld while opted out.
    CrashReporter::Inst().SetUserNo(7);
    EXPECT_TRUE(client->Reports().empty());
    EXPECT_TRUE(client->UserId().empty());

    // Opting out is reversible in the same run: tracking comes back on and a handled report goes
    // through. The earlier one was dropped, not queued, so the count is 1.
    CrashReporter::Inst().SetOptOut(false);
    EXPECT_TRUE(client->AutoTrackSessions());
    CrashReporter::Inst().Notify("opted in again", "base", 2);
    EXPECT_EQ(client->Reports().size(), 1u);
}

TEST_F(CrashReporterTest, StoredFlagsStopHandledReports) {
    Start();
    // The first pass sets only the opt-out flag, the second only the data protection flag, so each
    // must be enough alone. They are changed after Start without calling SetOptOut, which shows
    // that they are consulted on use.
    for (int flag = 0; flag < 2; ++flag) {
        SCOPED_TRACE(flag);
        Configuration::SetOptOut(flag == 0);
        Configuration::SetGDPR(flag == 1);
        CrashReporter::Inst().Notify("flagged", "base", 2);
        CrashReporter::Inst().SetUserNo(7);
    }
    EXPECT_TRUE(client->Reports().empty());
    EXPECT_TRUE(client->UserId().empty());
}

}  // namespace
}  // namespace tavor
