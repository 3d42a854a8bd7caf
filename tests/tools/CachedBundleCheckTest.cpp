// The client host against the development server's content tree, three
// times over the same data folder: the first run downloads the bundles into
// the cache, something happens to one of them on disk, the second run finds
// it and fetches it again instead of trusting the cache index, and the third
// finds every bundle cached.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "platform/http/CurlHttpClient.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDamaged = "sprite.asset.resource";

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void FlipByte(const fs::path& file) {
    std::string bytes = ReadFile(file);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    WriteFile(file, bytes);
}

// The index row of `name` with its CRC field replaced by `crc`.
void ReplaceCrc(const fs::path& index, const std::string& name, const std::string& crc) {
    std::istringstream rows(ReadFile(index));
    std::string out;
    for (std::string row; std::getline(rows, row);) {
        if (row.starts_with(name + "|")) row = row.substr(0, row.rfind('|') + 1) + crc;
        out += row + "\n";
    }
    WriteFile(index, out);
}

struct Damage {
    const char* name;
    // Applied to the cache folder between the runs.
    std::function<void(const fs::path& cache)> apply;
    friend void PrintTo(const Damage& row, std::ostream* os) { *os << row.name; }
};

class CachedBundleCheckTest : public LoginRoadFixture, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        frameLength = 1.0 / 60;
        frameBound = 6000;
    }
    void TearDown() override {
        if (host) host->Shutdown();
        LoginRoadFixture::TearDown();
    }

    // One client process over the test's data folder, without the login,
    // until its content step has ended; that run's lines.
    std::string Run(DevServer& server) {
        if (host) {
            EXPECT_TRUE(host->Shutdown());
            host.reset();
        }
        ResetHostProcess();
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        platform::HttpClientSettings http;
        http.extraCaFile = server.CaFile();
        http.useEnvironmentProxy = false;
        platform::SetHttpClient(std::make_shared<platform::CurlHttpClient>(http));
        lines.clear();
        StartHost([&](ClientHostOptions& o) {
            o.settingsFile.clear();
            o.login = false;
            o.contentUrl = server.ContentUrl();
            o.bundles = server.Bundles();
        });
        EXPECT_TRUE(RunUntil([&] {
            return Logged("bundles downloaded and verified") || Logged("bundles are cached") ||
                   Logged("[AssetBundle Error]");
        })) << All();
        return All();
    }
    fs::path Cache() const { return folder / "data" / "AssetBundleCaches"; }
    static fs::path Served(const std::string& name) {
        return fs::path(TAVOR_SAMPLE_CONTENT_DIR) / "Android" / "1" / name;
    }
};

TEST_P(CachedBundleCheckTest, TheDamagedBundleIsFetchedAgainAndTheOthersAreKept) {
    DevServer server(serverOptions);
    const auto started = server.Start();
    ASSERT_TRUE(started) << started.Error().Describe();
    const std::string all = std::to_string(server.Bundles().size());
    ASSERT_GT(server.Bundles().size(), 1u);
    ASSERT_NE(std::find(server.Bundles().begin(), server.Bundles().end(), kDamaged), server.Bundles().end());

    const std::string first = Run(server);
    ASSERT_EQ(Count("content: " + all + " bundles downloaded and verified"), 1) << first;
    ASSERT_TRUE(host->Shutdown());
    GetParam().apply(Cache());

    const std::string second = Run(server);
    EXPECT_EQ(Count("bundles are cached"), 0) << second;
    EXPECT_EQ(Count("AssetBundleCache: " + std::string(kDamaged) + ": not used and removed: "), 1) << second;
    EXPECT_EQ(Count("content: downloading 1 bundles, " + std::to_string(fs::file_size(Served(kDamaged))) + " bytes"),
              1)
        << second;
    EXPECT_EQ(Count("content: 1 bundles downloaded and verified"), 1) << second;
    EXPECT_EQ(Count("[AssetBundle Error]"), 0) << second;
    for (const std::string& name : server.Bundles()) {
        EXPECT_EQ(ReadFile(Cache() / name), ReadFile(Served(name))) << name;
    }

    // The line now tells the truth.
    const std::string third = Run(server);
    EXPECT_EQ(Count("content: all " + all + " bundles are cached"), 1) << third;
    EXPECT_EQ(Count("not used and removed"), 0) << third;
    EXPECT_EQ(Count("content: downloading"), 0) << third;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CachedBundleCheckTest,
    ::testing::Values(
        Damage{"FlippedByte", [](const fs::path& cache) { FlipByte(cache / kDamaged); }},
        Damage{"Emptied", [](const fs::path& cache) { WriteFile(cache / kDamaged, ""); }},
        Damage{"Deleted", [](const fs::path& cache) { fs::remove(cache / kDamaged); }},
        Damage{"ReplacedByAFolder",
               [](const fs::path& cache) {
                   fs::remove(cache / kDamaged);
                   fs::create_directories(cache / kDamaged / "inside");
               }},
        // A CRC above 32 bits must not read as 0, which would skip the check.
        Damage{"IndexCrcOverflows",
               [](const fs::path& cache) {
                   FlipByte(cache / kDamaged);
                   ReplaceCrc(cache / "CachedAssetBundleList.txt", kDamaged, "4294967296");
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
