/*
 * Runs download jobs against a local content server that offers a root manifest bundle, bundle
 * files and a ".manifest" text with the CRC of each, then checks error text, error code, cache
 * rows and request counts. A job advances when keepWaiting is polled, at most one step per frame,
 * so the tests pump frames through Run or RunJumpingStalls or step them by hand. The manifest is
 * static and outlives the job that fetched it, so an unforced job can reuse it. Timeouts are
 * reached by jumping game time, not by waiting.
 */
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "assets/bundle/BundleTestSupport.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "engine/Engine.h"
#include "platform/codec/Checksums.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

constexpr int kVersion = 3;
// Serves both as the folder in the URL and as the file name of the root manifest bundle. The job
// is not given this name but arrives at it by itself, so the server's folder has to match.
constexpr const char* kPlatform = "UnhandledPlatform";

class AssetBundleDownloadOperationTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // The returned list holds the bundle files and their ".manifest" texts with the exact
        // bytes served, from which the tests derive expected hashes and CRCs.
        files = content.ServeBundles(
            {
                {"sprite.asset.resource", ContentOf({SpriteAssetOf("heart", 32, 32)}), {}},
                {"popup.sample", ContentOf({TextAssetOf("title", "Hello")}), {"sprite.asset.resource"}},
                {"sound.effect", ContentOf({ClipAssetOf("Click_1", 200)}), {}},
            },
            kPlatform, kVersion);
    }

    // Gives "/cdn/UnhandledPlatform/3/", with the closing slash, so a file name can be appended
    // directly.
    std::string RootPath() const { return "/cdn/" + std::string(kPlatform) + "/" + std::to_string(kVersion) + "/"; }
    std::string RootUrl() const { return content.server.Url(RootPath()); }
    const BundleRootFile& File(const std::string& path) const {
        for (const auto& f : files) {
            if (f.path == path) return f;
        }
        // Throwing makes a mistyped name end the test at once, since there is no entry to return a
        // reference to.
        throw std::logic_error("no such test file: " + path);
    }
    // Builds the index row expected after a download, "name|hash|crc", from the served bytes
    // rather than from the cache's own answers.
    std::string RowOf(const std::string& name) const {
        const std::string& bytes = File(name).bytes;
        return name + "|" + BundleHashText(bytes) + "|" + std::to_string(platform::Crc32(bytes));
    }

    // With `force` false the job may take the manifest an earlier job left behind, and then sends
    // no request for it.
    std::unique_ptr<AssetBundleDownloadOperation> Job(std::vector<std::string> names, bool force = true) {
        return std::make_unique<AssetBundleDownloadOperation>(content.CdnUrl(), std::to_string(kVersion),
                                                              std::move(names), force);
    }
    // Polls the job once per frame until it is done.
    bool Run(AssetBundleDownloadOperation& job) {
        return content.PumpUntil([&] { return !job.keepWaiting(); }, "the download job");
    }
    // The first request for the file stalls; later ones are answered.
    void StallFirstRequest(const std::string& path, std::atomic<int>& calls) {
        // The route keeps a reference to `calls`, so the counter must outlive the requests. It is
        // atomic because the server may answer outside the test's thread. The body is copied since
        // the handler stays in use after this call returns.
        content.server.Route("GET", RootPath() + path, [&calls, bytes = File(path).bytes](const ReceivedRequest&) {
            ScriptedReply reply;
            reply.body = bytes;
            // The counter is read before it grows: the first request sees 0 and stalls, the second
            // sees 1 and gets its answer.
            reply.stall = calls++ == 0;
            return reply;
        });
    }

    // Polls the job in short frames; while the server holds more stalled
    // answers than the job has made restarts (its current request hangs),
    // each frame is first preceded by one of 31 s of game time. A stall is
    // then seen only when a request is known to hang, however long the
    // loopback takes otherwise.
    bool RunJumpingStalls(AssetBundleDownloadOperation& job) {
        // A frame's game time is capped at this maximum, so it has to be above 31 or the jump
        // below would be cut short.
        engine::Engine::Instance().time().SetMaximumDeltaTime(60);
        return content.PumpUntil(
            [&] {
                // The server's count includes stalls of requests already given up. After one
                // restart, one stalled answer is the old one and only a second means that the
                // current request hangs. If the restart is answered, the count stays at 1 and time
                // no longer jumps.
                const auto hanging = static_cast<std::size_t>(job.RetryCount()) + 1;
                // A timeout of zero makes this a look at the current count, so the loop never
                // blocks here.
                if (content.server.WaitForStalled(hanging, std::chrono::milliseconds(0))) {
                    engine::Engine::Instance().Frame(31.0);
                }
                return !job.keepWaiting();
            },
            "the download job");
    }

    ContentServer content;
    std::vector<BundleRootFile> files;
};

TEST_F(AssetBundleDownloadOperationTest, BundlesArriveVerifiedAndRecordedInTheCache) {
    auto job = Job({"popup.sample", "sprite.asset.resource", "sound.effect"});
    // Creating the job does not complete it; valid names still need polling.
    EXPECT_FALSE(job->IsDone());
    ASSERT_TRUE(Run(*job));
    EXPECT_EQ(job->Error(), "");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::NONE);
    EXPECT_FLOAT_EQ(job->Progress(), 1.0f);
    ASSERT_NE(AssetBundleDownloadOperation::Manifest(), nullptr);
    EXPECT_EQ(AssetBundleDownloadOperation::Manifest()->GetDirectDependencies("popup.sample"),
              std::vector<std::string>{"sprite.asset.resource"});
    EXPECT_EQ(AssetBundleDownloadOperation::BundleRootPath(), content.CdnUrl() + "/UnhandledPlatform/3");

    for (const char* name : {"popup.sample", "sprite.asset.resource", "sound.effect"}) {
        EXPECT_EQ(ReadFile(CacheFolder() / name), File(name).bytes) << name;
        // Asking with the hash shows that the row carries the hash of the served bytes, not just
        // the bundle's name.
        EXPECT_TRUE(AssetBundleCache::HasCache(name, BundleHashText(File(name).bytes))) << name;
        EXPECT_EQ(content.RequestsFor(RootPath() + name), 1u) << name;
        EXPECT_EQ(content.RequestsFor(RootPath() + name + ".manifest"), 1u) << name;
    }
    const auto& rows = AssetBundleCache::CacheList();
    EXPECT_EQ(rows.size(), 3u);
    // The row is searched for, not expected at an index, since the order of rows depends on which
    // download finishes first.
    EXPECT_NE(std::find(rows.begin(), rows.end(), RowOf("sound.effect")), rows.end());
    EXPECT_EQ(content.RequestsFor(RootPath() + "UnhandledPlatform"), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AssetBundleDownloadOperationTest, ABundleThatIsNotThereFailsWithItsUrlAndTheAssetError) {
    // One valid name beside the missing one: a single bundle that cannot be fetched fails the
    // whole job.
    auto job = Job({"sound.effect", "missing.bundle"});
    ASSERT_TRUE(Run(*job));
    EXPECT_EQ(job->Error(), "Downloading AssetBundle failed.(URL: " + RootUrl() +
                                "missing.bundle, Error: HTTP 404 Not Found)");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_FALSE(fs::exists(CacheFolder() / "missing.bundle"));
    EXPECT_FALSE(AssetBundleCache::HasCache("missing.bundle"));
    // The failure is reported once, with a prefix that the job's own Error does not carry.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 10);
    EXPECT_EQ(reports[0].message, "[AssetBundle Error] " + job->Error());
    EXPECT_EQ(LoggedErrors("[AssetBundle Error] Downloading AssetBundle failed."), 1);
    EXPECT_TRUE(ui->boxes.empty());  // the owner of the job opens the box
}

TEST_F(AssetBundleDownloadOperationTest, ManifestAndCrcTextFailuresNameTheirUrl) {
    content.Route(RootPath() + "UnhandledPlatform", ScriptedReply::Text("gone", 500));
    // A job over no bundles still fetches the manifest, so it fails on that request alone.
    auto job = Job({});
    ASSERT_TRUE(Run(*job));
    EXPECT_EQ(job->Error(), "Downloading manifest failed.(URL: " + RootUrl() +
                                "UnhandledPlatform, Error: HTTP 500 Internal Server Error)");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);

    content.ServeBundles({{"sound.effect", ContentOf({ClipAssetOf("Click_1", 200)}), {}}}, kPlatform, kVersion);
    // This must follow ServeBundles, which brings back a working manifest but also sets a good
    // answer for this path.
    content.Route(RootPath() + "sound.effect.manifest", ScriptedReply::Text("no", 404));
    auto second = Job({"sound.effect"});
    ASSERT_TRUE(Run(*second));
    // The text is compared exactly: this message has a space before "(URL", while the ones for the
    // manifest and the bundle have none.
    EXPECT_EQ(second->Error(), "Downloading CRC failed. (URL: " + RootUrl() +
                                   "sound.effect.manifest, Error: HTTP 404 Not Found)");
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
}

TEST_F(AssetBundleDownloadOperationTest, AWrongCrcLeavesNeitherRowNorFile) {
    const std::uint32_t crc = platform::Crc32(File("sound.effect").bytes);
    // The text is well formed and only its number is off by one, so the download succeeds and the
    // failure comes when the file is added to the cache.
    content.Route(RootPath() + "sound.effect.manifest", ScriptedReply::Text("CRC: " + std::to_string(crc + 1) + "\n"));
    auto before = Job({"sprite.asset.resource"});
    ASSERT_TRUE(Run(*before));
    auto job = Job({"sound.effect"});
    ASSERT_TRUE(Run(*job));
    // The URL named is that of the CRC text, not that of the bundle file.
    EXPECT_EQ(job->Error(), "Caching AssetBundle failed.(URL: " + RootUrl() + "sound.effect.manifest)");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "sound.effect"));
    // What was verified before stays.
    EXPECT_TRUE(AssetBundleCache::HasCache("sprite.asset.resource"));
}

TEST_F(AssetBundleDownloadOperationTest, ACrcTextWithoutACrcFailsTheStepWithTheUnknownCode) {
    content.Route(RootPath() + "sound.effect.manifest", ScriptedReply::Text("Hash: abc\n"));
    auto job = Job({"sound.effect"});
    ASSERT_TRUE(Run(*job));
    // A text that arrives but cannot be understood ends as an exception in the step, hence
    // UNKNOWN, while failed requests give ASSET_BUNDLE_ERROR.
    EXPECT_EQ(job->ErrorCode(), ErrorCode::UNKNOWN);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(job->Error().rfind("AssetBundleDownloadOperation failed.(Exception: ", 0), 0u) << job->Error();
    EXPECT_NE(job->Error().find("sound.effect.manifest"), std::string::npos) << job->Error();
}

TEST_F(AssetBundleDownloadOperationTest, AManifestBundleThatDoesNotReadFailsTheStep) {
    content.Route(RootPath() + "UnhandledPlatform", ScriptedReply::Text("not a bundle"));
    auto job = Job({"sound.effect"});
    ASSERT_TRUE(Run(*job));
    EXPECT_EQ(job->ErrorCode(), ErrorCode::UNKNOWN);
    EXPECT_NE(job->Error().find("magic"), std::string::npos) << job->Error();
    // A manifest that cannot be read is not published, so no later job can pick it up.
    EXPECT_EQ(AssetBundleDownloadOperation::Manifest(), nullptr);
}

TEST_F(AssetBundleDownloadOperationTest, EverySixthStallWithoutProgressFailsAfterFiveRestarts) {
    ScriptedReply stall;
    stall.stall = true;
    content.Route(RootPath() + "sound.effect", stall);
    auto job = Job({"sound.effect"});
    ASSERT_TRUE(RunJumpingStalls(*job));
    EXPECT_EQ(job->Error(), "Downloading failed due to timeout");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_EQ(job->RetryCount(), 5);
    // Twelve is six manifest requests and six for the bundle, one pair for the first try and one
    // for each of five restarts. Waiting for the total lets the server's record catch up before
    // the counts are compared.
    EXPECT_TRUE(content.server.WaitForRequests(12));
    EXPECT_EQ(content.RequestsFor(RootPath() + "sound.effect"), 6u);
    // Each restart fetches the manifest anew.
    EXPECT_EQ(content.RequestsFor(RootPath() + "UnhandledPlatform"), 6u);
    EXPECT_FALSE(fs::exists(CacheFolder() / "sound.effect"));
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
}

TEST_F(AssetBundleDownloadOperationTest, AStalledDownloadIsQueuedAgainAndTheJobStillCompletes) {
    std::atomic<int> calls{0};
    StallFirstRequest("sound.effect", calls);
    auto job = Job({"sprite.asset.resource", "sound.effect"});
    ASSERT_TRUE(RunJumpingStalls(*job));
    EXPECT_EQ(job->Error(), "");
    EXPECT_EQ(job->RetryCount(), 1);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_TRUE(AssetBundleCache::HasCache("sound.effect"));
    EXPECT_TRUE(AssetBundleCache::HasCache("sprite.asset.resource"));
    // Two rows for two bundles: the restart leaves no duplicate behind.
    EXPECT_EQ(AssetBundleCache::CacheList().size(), 2u);
}

TEST_F(AssetBundleDownloadOperationTest, AManifestSlowerThanThirtySecondsIsRequestedAgain) {
    std::atomic<int> calls{0};
    // Here the manifest request itself hangs, which shows that the timeout and restart also cover
    // the phase before any bundle is asked for.
    StallFirstRequest("UnhandledPlatform", calls);
    auto job = Job({});
    ASSERT_TRUE(RunJumpingStalls(*job));
    EXPECT_EQ(job->Error(), "");
    EXPECT_EQ(job->RetryCount(), 1);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_FLOAT_EQ(job->Progress(), 1.0f);
}

TEST_F(AssetBundleDownloadOperationTest, AtMostThreeRequestsAtOnceAndOneNewRequestPerFrame) {
    std::vector<BundleSource> many;
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back("pack." + std::to_string(i));
        many.push_back({names.back(), ContentOf({TextAssetOf("n", std::to_string(i))}), {}});
    }
    for (const auto& f : content.ServeBundles(many, kPlatform, kVersion)) {
        // The served list also holds the ".manifest" texts. Only the bundle files themselves may
        // stall, so that exactly these fill the request slots.
        const bool bundleFile = f.path.rfind("pack.", 0) == 0 && f.path.find(".manifest") == std::string::npos;
        if (!bundleFile) continue;
        ScriptedReply stalled;
        stalled.body = f.bytes;
        stalled.stall = true;
        content.Route(RootPath() + f.path, stalled);
    }
    // The manifest first, by a job over no bundles: done once it is there.
    auto first = Job({});
    ASSERT_TRUE(Run(*first));
    EXPECT_FLOAT_EQ(first->Progress(), 1.0f);

    // The manifest is shared: this job asks for none.
    auto job = Job(names, false);
    // Each frame starts one request, so the count reads 1, 2, 3 after frames 0, 1 and 2.
    for (int frame = 0; frame < 3; ++frame) {
        engine::Engine::Instance().Frame(1.0 / 60.0);
        EXPECT_TRUE(job->keepWaiting());
        EXPECT_TRUE(job->keepWaiting());  // a second poll in the frame steps nothing
        EXPECT_EQ(job->PendingRequestCount(), frame + 1);
    }
    // Two of the five bundles are still queued, yet the count stays at 3 while nothing finishes.
    // Thirty frames are only half a second of game time, far too little for the stall timeout.
    for (int frame = 0; frame < 30; ++frame) {
        engine::Engine::Instance().Frame(1.0 / 60.0);
        content.http->Poll();
        EXPECT_TRUE(job->keepWaiting());
        EXPECT_EQ(job->PendingRequestCount(), 3);
    }
    ASSERT_TRUE(content.server.WaitForStalled(3));
    int most = 0;
    ASSERT_TRUE(content.PumpUntil(
        [&] {
            // Releasing once would not do: the fourth and fifth bundles are requested only when a
            // slot frees up, and then stall in their turn.
            content.server.ReleaseStalls();
            most = std::max(most, job->PendingRequestCount());
            return !job->keepWaiting();
        },
        "the five stalled bundles"));
    EXPECT_EQ(job->Error(), "");
    EXPECT_LE(most, 3);
    EXPECT_EQ(AssetBundleCache::CacheList().size(), 5u);
    // Still one manifest request after both jobs, so the second did reuse the shared one.
    EXPECT_EQ(content.RequestsFor(RootPath() + "UnhandledPlatform"), 1u);
}

TEST_F(AssetBundleDownloadOperationTest, ARedownloadDropsTheOldRowAndFileFirst) {
    auto job = Job({"sound.effect"});
    ASSERT_TRUE(Run(*job));
    ASSERT_TRUE(AssetBundleCache::HasCache("sound.effect"));

    // The bundle is now cached and verified, and the server stops delivering it. Since the old row
    // and file are dropped before the new download, a failure leaves the bundle uncached instead
    // of falling back to the old copy.
    content.Route(RootPath() + "sound.effect", ScriptedReply::Text("down", 503));
    auto again = Job({"sound.effect"});
    ASSERT_TRUE(Run(*again));
    EXPECT_EQ(again->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "sound.effect"));
}

TEST_F(AssetBundleDownloadOperationTest, NamesFromOutsideAreCheckedBeforeAnyRequest) {
    auto job = Job({"sound.effect", "../escape"});
    // The names are checked on construction: the job is done before its first poll, and one bad
    // name refuses the whole list, valid names included.
    EXPECT_TRUE(job->IsDone());
    EXPECT_FALSE(job->keepWaiting());
    EXPECT_EQ(job->Error(), "Invalid AssetBundle name.(BundleName: ../escape)");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    ASSERT_EQ(reports.size(), 1u);
    for (const auto& r : content.server.Requests()) EXPECT_EQ(r.path.find("escape"), std::string::npos) << r.path;
}

TEST_F(AssetBundleDownloadOperationTest, ABundleTheManifestLacksIsNotRecorded) {
    const std::string stray = WriteAssetBundle(ContentOf({TextAssetOf("x", "y")})).Value();
    content.Route(RootPath() + "stray", ScriptedReply::Text(stray));
    // File and CRC text agree, so the manifest's lack of an entry for the bundle is the only thing
    // left that can fail the job.
    content.Route(RootPath() + "stray.manifest",
                  ScriptedReply::Text("CRC: " + std::to_string(platform::Crc32(stray)) + "\n"));
    auto job = Job({"stray"});
    ASSERT_TRUE(Run(*job));
    EXPECT_EQ(job->Error(), "stray is not in the manifest");
    EXPECT_EQ(job->ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_FALSE(AssetBundleCache::HasCache("stray"));
}

TEST_F(AssetBundleDownloadOperationTest, DisposeAbandonsTheRequestsWithoutPartialFiles) {
    ScriptedReply paused;
    paused.body = File("sound.effect").bytes;
    paused.pauseAfter = 4;
    content.Route(RootPath() + "sound.effect", paused);
    auto job = Job({"sound.effect"});
    // Waits until the request is open and the server holds its half-sent answer, so that Dispose
    // strikes in the middle of a transfer. keepWaiting stands first because polling it is what
    // moves the job on.
    ASSERT_TRUE(content.PumpUntil([&] { return job->keepWaiting() && job->PendingRequestCount() == 1 &&
                                               content.server.WaitForStalled(1, std::chrono::milliseconds(0)); },
                                  "the paused download"));
    job->Dispose();
    EXPECT_EQ(job->PendingRequestCount(), 0);
    // The index is the only file allowed to remain. The iterator throws if the folder does not
    // exist, so the job must have created it by now.
    for (const auto& entry : fs::directory_iterator(CacheFolder())) {
        EXPECT_EQ(entry.path().filename(), "CachedAssetBundleList.txt") << "a partial file was left";
    }
}

}  // namespace
}  // namespace tavor::test
