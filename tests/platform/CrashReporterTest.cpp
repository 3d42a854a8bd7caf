/*
 * Exercises the recording crash reporter, which keeps the reports it would send in a list the
 * tests can read. Start has to come first, and the first settings stay in force. Each report then
 * combines those settings with the current user id and metadata before the hooks edit it.
 */
#include "platform/analytics/CrashReporter.h"

#include <gtest/gtest.h>

namespace tavor::platform {
namespace {

CrashReportSettings Settings(const char* key, const char* version) {
    CrashReportSettings s;
    s.apiKey = key;
    s.appVersion = version;
    s.releaseStage = "Real";
    return s;
}

TEST(RecordingCrashReporterTest, NothingIsSentOrQueuedBeforeStart) {
    RecordingCrashReporter client;
    client.Notify("early");
    client.SimulateUnhandled("early crash");
    client.Start(Settings("k1", "1.0"));
    // Reports made before Start are dropped, not held back and delivered by it.
    EXPECT_TRUE(client.Reports().empty());
}

TEST(RecordingCrashReporterTest, FirstStartWinsAndReportsCarryStateAndHookData) {
    RecordingCrashReporter client;
    client.Start(Settings("k1", "1.0"));
    client.Start(Settings("k2", "2.0"));
    EXPECT_EQ(client.StartCount(), 1);
    EXPECT_EQ(client.Settings().apiKey, "k1");

    client.SetUserId("uid");
    client.SetMetadata("character", {{"mainCharacter", "Quillo"}});
    client.SetBeforeReport([](CrashReport& r) {
        r.severity = "error";
        r.metadata["errorCode"]["errorScene"] = "Lobby";
    });
    // The hook given with the call runs after the one installed on the client, so "World" replaces
    // "Lobby", while the severity set by the client's hook stays.
    client.Notify("response:X error:Y", [](CrashReport& r) { r.metadata["errorCode"]["errorScene"] = "World"; });

    ASSERT_EQ(client.Reports().size(), 1u);
    const CrashReport& r = client.Reports()[0];
    EXPECT_EQ(r.message, "response:X error:Y");
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.severity, "error");
    EXPECT_EQ(r.userId, "uid");
    EXPECT_EQ(r.appVersion, "1.0");
    EXPECT_EQ(r.releaseStage, "Real");
    EXPECT_EQ(r.metadata.at("character").at("mainCharacter"), "Quillo");
    EXPECT_EQ(r.metadata.at("errorCode").at("errorScene"), "World");

    // An empty map removes the section, so later reports lack the key altogether.
    client.SetMetadata("character", {});
    client.Notify("m");
    EXPECT_EQ(client.Reports().back().metadata.count("character"), 0u);
}

TEST(RecordingCrashReporterTest, AutomaticReportingOffStillSendsHandledReports) {
    RecordingCrashReporter client;
    client.Start(Settings("k", "1.0"));
    client.SetAutoReporting(false, false);
    EXPECT_FALSE(client.AutoTrackSessions());
    // With automatic reporting off the simulated crash leaves no report, and the explicit Notify
    // is the only one recorded.
    client.SimulateUnhandled("crash");
    client.Notify("handled");
    ASSERT_EQ(client.Reports().size(), 1u);
    EXPECT_EQ(client.Reports()[0].message, "handled");
}

}  // namespace
}  // namespace tavor::platform
