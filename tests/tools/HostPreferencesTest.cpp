// The client host keeps the preference file current while it runs: a host
// that is killed, never shut down, leaves the preferences of its last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "foundation/prefs/PrefKeys.h"
#include "sdk/halvern/SocialHalvern.h"
#include "platform/preferences/FilePreferenceStore.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/DevGameServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kestraLanguageKey = platform::KestraNativeStandIn::kLanguageKey;

platform::FilePreferenceStore& HostStore() {
    auto* store = dynamic_cast<platform::FilePreferenceStore*>(&platform::Preferences());
    if (!store) throw std::logic_error("the host's preference store is not installed");
    return *store;
}

// The store's values as the file would hold them.
nlohmann::json StoreJson(const platform::FilePreferenceStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : store.Values()) {
        if (const int* n = std::get_if<int>(&value)) {
            out[key] = *n;
        } else {
            out[key] = std::get<std::string>(value);
        }
    }
    return out;
}

class HostPreferencesTest : public LoginRoadFixture {};

TEST_F(HostPreferencesTest, AHostThatIsNeverShutDownLeavesThePreferencesOfTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // One more frame: the lobby's own writes are in its frame's save.
    host->RunFrame(0.05);

    // What a kill now would leave on disk.
    const fs::path file = folder / "data" / platform::FilePreferenceStore::DefaultFileName;
    ASSERT_TRUE(fs::is_regular_file(file)) << "no preference file while the host runs";
    const nlohmann::json onDisk = nlohmann::json::parse(ReadFile(file), nullptr, false);
    ASSERT_TRUE(onDisk.is_object()) << ReadFile(file);
    EXPECT_EQ(onDisk, StoreJson(HostStore()));
    for (const char* key : {PrefKeys::UserNo, PrefKeys::UserAgreement, PrefKeys::SAVED_LOCAL_GAME_LANGUAGE}) {
        EXPECT_TRUE(onDisk.contains(key)) << key << " is not on disk: " << onDisk.dump();
    }
    // The platform SDK keeps its language on the device as the game set it.
    const std::string language = SocialHalvern::Inst().GetLanguage();
    EXPECT_EQ(onDisk.value(kestraLanguageKey, ""), language) << onDisk.dump();
    const fs::path kept = folder / "kept";
    fs::create_directories(kept);
    fs::copy_file(file, kept / file.filename());

    // The next start, from what the kill left, is a returning player's:
    // none of a first start's screens shows.
    host.reset();
    ResetHostProcess();
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
    fs::remove_all(folder / "data");
    fs::create_directories(folder / "data");
    fs::copy_file(kept / file.filename(), file);
    lines.clear();
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(Logged("screen PopupUserAgreement:")) << All();
    EXPECT_FALSE(Logged("screen PopupRestoreUserData:")) << All();
    EXPECT_FALSE(Logged("screen PopupSelectCountry:")) << All();
    EXPECT_EQ(server.Game()->Stats().players, 1);
    // Numbers are formatted in the kept language, not the SDK's default.
    EXPECT_EQ(SocialHalvern::Inst().GetLanguage(), language);
    EXPECT_FALSE(Logged("Not supported language code")) << All();
}

// The frame's save: one write for all of a frame's changes, none for a frame
// without one, and a failed save reported once and tried again on a pause.
TEST_F(HostPreferencesTest, EachFrameSavesItsChangesOnceAndAPauseRetriesAFailedSave) {
    ClientHostOptions o;
    o.dataFolder = folder / "data";
    o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
    o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
    o.login = false;
    o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
    host = std::make_unique<ClientHost>(o);
    ASSERT_TRUE(host->Start()) << host->error();
    platform::FilePreferenceStore& store = HostStore();
    const fs::path file = store.FilePath();
    host->RunFrame(0.05);
    const int base = store.SaveCount();
    const auto onDisk = [&] { return nlohmann::json::parse(ReadFile(file), nullptr, false); };

    store.SetInt("test.a", 1);
    store.SetInt("test.a", 2);
    store.SetString("test.b", "x");
    host->RunFrame(0.05);
    EXPECT_EQ(store.SaveCount(), base + 1);
    EXPECT_EQ(onDisk().value("test.a", 0), 2);
    EXPECT_EQ(onDisk().value("test.b", ""), "x");

    // No change, and a set to the value held, write nothing.
    host->RunFrame(0.05);
    store.SetInt("test.a", 2);
    host->RunFrame(0.05);
    EXPECT_EQ(store.SaveCount(), base + 1);

    // A folder in the way: one failed save and one error for the change,
    // however many frames follow.
    fs::remove(file);
    fs::create_directories(file / "inside");
    store.DeleteKey("test.b");
    for (int i = 0; i < 5; ++i) host->RunFrame(0.05);
    EXPECT_EQ(store.SaveCount(), base + 2);
    int errors = 0;
    for (const std::string& line : lines) errors += line.find("[ERR]") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1) << All();

    // Once the way is clear, the next pause saves what is still unsaved.
    fs::remove_all(file);
    host->RunFrame(0.05);
    EXPECT_FALSE(fs::exists(file));
    engine::Engine::Instance().application().NotifyPause(true);
    host->RunFrame(0.05);
    EXPECT_EQ(store.SaveCount(), base + 3);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(onDisk().contains("test.b")) << onDisk().dump();
    EXPECT_EQ(onDisk().value("test.a", 0), 2);
    engine::Engine::Instance().application().NotifyPause(false);
    host->RunFrame(0.05);
    EXPECT_EQ(store.SaveCount(), base + 3);
}

}  // namespace
}  // namespace tavor
