// A settings file named on the command line (--settings) must serve: one
// that is missing or cannot be read stops the start, naming the file, where
// the resource folder's own settings file only warns (ClientHostTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClientHost.h"
#include "HostTestSupport.h"
#include "ToolTestFiles.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

TEST(HostSettingsTest, AGivenSettingsFileThatCannotServeStopsTheStartNamingIt) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* says;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, " is missing"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, " is not a file"},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, " is empty"},
        {"blank", [](const fs::path& f) { std::ofstream(f) << "\n \t"; }, " is empty"},
        {"damaged", [](const fs::path& f) { std::ofstream(f) << R"({"managementServer": )"; },
         " is damaged: it does not hold a JSON object"},
        {"not an object", [](const fs::path& f) { std::ofstream(f) << R"(["https://mgmt.test"])"; },
         " is damaged: it does not hold a JSON object"},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHostProcess();
        const fs::path file = fs::path(dir.Root()) / (std::string("settings-") + c.name + ".json");
        c.make(file);
        ClientHostOptions o;
        o.dataFolder = fs::path(dir.Root()) / "data";
        o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
        o.settingsFile = file;
        o.login = false;
        o.errorOutput = [](const std::string&) {};
        ClientHost host(o);
        EXPECT_FALSE(host.Start());
        EXPECT_EQ(host.error(), "the settings file " + file.string() + c.says);
        EXPECT_EQ(host.client(), nullptr);
    }
    ResetHostProcess();
}

}  // namespace
}  // namespace tavor
