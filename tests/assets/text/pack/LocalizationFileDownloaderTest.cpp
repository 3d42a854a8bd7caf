/*
 * Takes a text pack through its whole course: a JSON description decides whether a pack is
 * offered, then the pack is fetched, unpacked in place of the installed set, and the texts are
 * reloaded. The tests run a curl client against a loopback server, except one that hands out the
 * bytes itself. Engine frames advance the downloader and its clock, while Poll advances the HTTP
 * client, so the helpers do both until a condition holds. A test has to prepare before it starts a
 * download, since a start without an offer does nothing. Results are read from the files on disk,
 * the fake text service, the server's requests and the log.
 */
#include "assets/text/pack/LocalizationFileDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/text/FakeTextService.h"
#include "assets/text/pack/TextPackBytes.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "platform/codec/Gzip.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/RecordingHttpClient.h"
#include "support/HttpTestPump.h"
#include "support/LoopbackHttpServer.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using test::ScriptedReply;

constexpr const char* kDescriptionPath = "/cdn/Quirewright/downloadfileInfo.json";
constexpr const char* kPackPath = "/cdn/Quirewright/quirewright.pack";

// Revision 7 is the one the fixture reports as in use, so version 8 of the new set counts as
// newer.
const std::map<std::string, std::string> kOldSet = {{"msRevisionNumber.txt", "7"},
                                                    {"US/USen/Base_Common.bytes", "old english"}};
const std::map<std::string, std::string> kNewSet = {{"msRevisionNumber.txt", "8"},
                                                    {"tavor.bytes", "project"},
                                                    {"US/USen/Base_Common.bytes", "new english"},
                                                    {"KR/KRko/Base_Common.bytes", "new korean"}};

// Holds the same files as kNewSet, but one name is written with backslashes. An unpacked set equal
// to kNewSet thus also shows that backslashes become folder separators.
std::string NewPack() {
    return platform::GzipCompress(test::PackRecords({{"msRevisionNumber.txt", "8"},
                                                     {"tavor.bytes", "project"},
                                                     {"US\\USen\\Base_Common.bytes", "new english"},
                                                     {"KR/KRko/Base_Common.bytes", "new korean"}}));
}

class TextPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // Points the downloader's files at a temporary folder, where a test can list everything
        // that was written.
        engine::Engine::Instance().application().SetPersistentDataPath(_root.PersistentDataPath());
        _texts->revision = 7;
        SetTextService(_texts);
        Configuration::SetQuirewrightCdnUrl(_server.Url("/cdn"));
    }
    void TearDown() override {
        // The engine goes first, while the HTTP client and the text service that its routines use
        // are still installed.
        engine::Engine::ResetForTests();
        platform::SetHttpClient(nullptr);
        SetTextService(nullptr);
        Configuration::SetQuirewrightCdnUrl("");
    }

    void UseLoopbackClient() {
        platform::HttpClientSettings settings;
        // A proxy named in the environment could otherwise receive the requests meant for the
        // loopback server.
        settings.useEnvironmentProxy = false;
        _client = std::make_shared<platform::CurlHttpClient>(settings);
        platform::SetHttpClient(_client);
    }
    LocalizationFileDownloader& Downloader() { return *LocalizationFileDownloader::Inst(); }
    // This clock moves by the frame lengths the tests pass, not by real time: 30 frames of 0.5
    // make 15 seconds, however fast they run.
    double Now() { return engine::Engine::Instance().time().unscaledTime(); }

    // The result tells whether the condition was met. A larger frameSeconds adds more engine time
    // per round, so a long limit is reached in few rounds.
    bool Pump(const std::function<bool()>& done, std::string_view what, double frameSeconds = 1.0 / 60) {
        test::HttpPumpOptions options;
        options.frameSeconds = frameSeconds;
        return test::PumpHttpUntil(*_client, done, what, options);
    }
    // Exactly `count` frames, each after a bounded wait for socket news.
    void PumpFrames(int count, double frameSeconds) {
        for (int i = 0; i < count; ++i) {
            _client->WaitForActivity(std::chrono::milliseconds(20));
            engine::Engine::Instance().Frame(frameSeconds);
            _client->Poll();
        }
    }
    // The client connects only when polled: pump until the answer waits.
    bool WaitForServerStall() {
        // The wait is zero because the condition must return at once: blocking here would hold up
        // the polling on which the connection depends.
        return Pump([&] { return _server.WaitForStalled(1, std::chrono::milliseconds(0)); }, "the server's stall");
    }
    // True means that the description was dealt with, not that a pack is offered; a failed or
    // useless description completes too. Ask ApproveDownloading for the offer.
    bool Prepare() {
        Downloader().PrepareDownloadFileInfo();
        return Pump([&] { return Downloader().IsPrepareComplete(); }, "the text-pack description");
    }
    // True means that the routine has ended, whether or not the pack was installed, so callers
    // must check the files or the offer themselves.
    bool Download(double frameSeconds = 1.0 / 60) {
        Downloader().StartDownloadFilePack();
        return Pump([&] { return !Downloader().IsDownloading(); }, "the text pack", frameSeconds);
    }

    fs::path TextFolder() const { return _root.PersistentDataPath() / "Quirewright"; }
    void InstallOldSet() const {
        for (const auto& [name, data] : kOldSet) {
            // Names such as US/USen/Base_Common.bytes lie in subfolders, which have to exist
            // before the file is written.
            fs::create_directories((TextFolder() / name).parent_path());
            ASSERT_TRUE(platform::ReplaceFileAtomically(TextFolder() / name, data));
        }
    }
    // Maps each file's path below the text folder to its contents. Comparing the whole map with a
    // set finds leftover files as well as missing or changed ones.
    std::map<std::string, std::string> TextFiles() const {
        std::map<std::string, std::string> out;
        // Iterating over a folder that does not exist would throw; no folder counts as no files.
        if (!fs::exists(TextFolder())) return out;
        for (const auto& e : fs::recursive_directory_iterator(TextFolder())) {
            if (e.is_regular_file()) out[fs::relative(e.path(), TextFolder()).string()] = *platform::ReadWholeFile(e.path());
        }
        return out;
    }
    std::vector<std::string> PersistentNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_root.PersistentDataPath())) names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before a test compares them. A
        // pack file or a work folder left beside the text folder would show up here.
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Logged(std::string_view part) {
        for (const auto& e : engine::Debug::Entries()) {
            if (e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void ServeOffer(const std::string& pack) {
        // Version 8 lies above the fixture's revision 7, and the length is that of the compressed
        // pack.
        _server.Route("GET", kDescriptionPath,
                      ScriptedReply::Text("{\"version\": 8, \"length\": " + std::to_string(pack.size()) + "}"));
    }

    // The new pack, offered; its body stops halfway until ReleaseStalls.
    void OfferPackThatPausesHalfway() {
        const std::string pack = NewPack();
        ServeOffer(pack);
        ScriptedReply reply = ScriptedReply::Text(pack);
        reply.pauseAfter = pack.size() / 2;
        _server.Route("GET", kPackPath, reply);
    }

    // Members are destroyed in reverse order, so this folder, declared first, outlives the server
    // and the client.
    platform::TemporaryDataRoot _root{"tavor-textpack"};
    LoopbackHttpServer _server;
    std::shared_ptr<platform::HttpClient> _client;
    std::shared_ptr<test::FakeTextService> _texts = std::make_shared<test::FakeTextService>();
};

struct DescriptionCase {
    const char* name;
    int status;
    const char* body;
    std::int64_t offered;  // 0: no pack offered
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }
};

class TextPackDescription : public TextPackTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(TextPackDescription, OffersOnlyAPackAboveTheRevisionInUse) {
    UseLoopbackClient();
    _server.Route("GET", kDescriptionPath, ScriptedReply::Text(GetParam().body, GetParam().status));
    // Prepare has to succeed for the broken descriptions too, otherwise a caller waiting for
    // completion would never go on.
    ASSERT_TRUE(Prepare());
    EXPECT_FALSE(Downloader().IsPreparing());
    EXPECT_EQ(Downloader().ApproveDownloading(), GetParam().offered != 0);
    EXPECT_EQ(Downloader().DownloadFileMaxSize(), GetParam().offered);
    EXPECT_EQ(Downloader().DownloadFileCurSize(), 0);
    // Without an offer the maximum is 0 and the progress reads 1, as for finished work; with an
    // offer it starts at 0.
    EXPECT_EQ(Downloader().DownloadProgress(), GetParam().offered != 0 ? 0.0f : 1.0f);
    // One request in every case: a bad answer is not asked for again, and an offer alone does not
    // fetch the pack.
    EXPECT_EQ(_server.Requests().size(), 1u);
}

// The version may be a whole number or a string of digits; "8a", "+9", 8.5 and true are refused.
// The length must be a number that is not negative, and 6000000000 does not fit 32 bits. NotFound
// has a good body, so the status alone rules it out, and EqualVersion shows that 7 is not above 7.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TextPackDescription,
    ::testing::Values(DescriptionCase{"Newer", 200, R"({"version": 8, "length": 1234})", 1234},
                      DescriptionCase{"VersionAsDigits", 200, R"({"version": "12", "length": 99})", 99},
                      DescriptionCase{"LargeLength", 200, R"({"version": 9, "length": 6000000000})", 6000000000},
                      DescriptionCase{"EqualVersion", 200, R"({"version": 7, "length": 1234})", 0},
                      DescriptionCase{"OlderVersion", 200, R"({"version": "6", "length": 1234})", 0},
                      DescriptionCase{"FractionVersion", 200, R"({"version": 8.5, "length": 1})", 0},
                      DescriptionCase{"VersionNotDigits", 200, R"({"version": "8a", "length": 1})", 0},
                      DescriptionCase{"VersionSigned", 200, R"({"version": "+9", "length": 1})", 0},
                      DescriptionCase{"VersionBool", 200, R"({"version": true, "length": 1})", 0},
                      DescriptionCase{"NoVersion", 200, R"({"length": 1})", 0},
                      DescriptionCase{"LengthAsText", 200, R"({"version": 8, "length": "5"})", 0},
                      DescriptionCase{"NegativeLength", 200, R"({"version": 8, "length": -5})", 0},
                      DescriptionCase{"NotJson", 200, "version=8", 0},
                      DescriptionCase{"JsonArray", 200, "[8, 1234]", 0},
                      DescriptionCase{"NotFound", 404, R"({"version": 8, "length": 1234})", 0}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST_F(TextPackTest, NoAddressOffersNothingAndCountsAsHandled) {
    UseLoopbackClient();
    Configuration::SetQuirewrightCdnUrl("");
    Downloader().PrepareDownloadFileInfo();
    // Complete right after the call, before any frame has run, so a caller that waits for the
    // description is not held up when no address is set.
    EXPECT_TRUE(Downloader().IsPrepareComplete());
    EXPECT_FALSE(Downloader().IsPreparing());
    Downloader().StartDownloadFilePack();
    EXPECT_FALSE(Downloader().IsDownloading());
    engine::Engine::Instance().RunFrames(3);
    EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(TextPackTest, AddressWithOrWithoutTrailingSlashRequestsTheSamePaths) {
    EXPECT_EQ(LocalizationFileDownloader::JoinCdnUrl("http://h/t", {"Quirewright", "quirewright.pack"}),
              "http://h/t/Quirewright/quirewright.pack");
    EXPECT_EQ(LocalizationFileDownloader::JoinCdnUrl("http://h/t/", {"Quirewright", "quirewright.pack"}),
              "http://h/t/Quirewright/quirewright.pack");

    UseLoopbackClient();
    const std::string pack = NewPack();
    ServeOffer(pack);
    _server.Route("GET", kPackPath, ScriptedReply::Text(pack));
    for (const char* address : {"/cdn", "/cdn/"}) {
        // Set back in each round, so that version 8 lies above it whatever the first round left
        // behind.
        _texts->revision = 7;
        Configuration::SetQuirewrightCdnUrl(_server.Url(address));
        ASSERT_TRUE(Prepare());
        ASSERT_TRUE(Download());
    }
    std::vector<std::string> paths;
    for (const auto& r : _server.Requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{kDescriptionPath, kPackPath, kDescriptionPath, kPackPath}));
}

TEST_F(TextPackTest, NewerPackReplacesTheDownloadedSetAndReloadsTheTexts) {
    UseLoopbackClient();
    InstallOldSet();
    const std::string pack = NewPack();
    ServeOffer(pack);
    _server.Route("GET", kPackPath, ScriptedReply::Text(pack));
    ASSERT_TRUE(Prepare());
    ASSERT_TRUE(Downloader().ApproveDownloading());

    Downloader().StartDownloadFilePack();
    EXPECT_TRUE(Downloader().IsDownloading());
    // Waits for the files, not for the end of the routine, to catch the moment between the unpack
    // and the reload.
    ASSERT_TRUE(Pump([&] { return TextFiles() == kNewSet; }, "the new text set"));
    // The reload waits one frame after the unpack.
    EXPECT_EQ(_texts->initializeCount, 0);
    ASSERT_TRUE(Pump([&] { return !Downloader().IsDownloading(); }, "the end of the pack routine"));
    EXPECT_EQ(_texts->initializeCount, 1);
    EXPECT_FALSE(Downloader().ApproveDownloading());
    // The size counts the compressed bytes received, not the unpacked files, and stays readable
    // after the download has ended.
    EXPECT_EQ(Downloader().DownloadFileCurSize(), static_cast<std::int64_t>(pack.size()));
    EXPECT_EQ(Downloader().DownloadProgress(), 1.0f);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});  // the pack file is gone

    // Offered once: a second start sends nothing.
    Downloader().StartDownloadFilePack();
    EXPECT_FALSE(Downloader().IsDownloading());
    // The two requests are the description and the pack; the second start added none.
    EXPECT_EQ(_server.Requests().size(), 2u);
}

TEST_F(TextPackTest, SlowButMovingDownloadInstalls) {
    UseLoopbackClient();
    InstallOldSet();
    OfferPackThatPausesHalfway();
    ASSERT_TRUE(Prepare());

    const double start = Now();
    Downloader().StartDownloadFilePack();
    // The server has to be paused before the seconds are counted, or part of them would pass while
    // the client is still connecting.
    ASSERT_TRUE(WaitForServerStall());
    // Ten seconds without a byte: above the old fixed 5 s, below the stall limit.
    PumpFrames(10, 1.0);
    ASSERT_TRUE(Downloader().IsDownloading());
    _server.ReleaseStalls();
    ASSERT_TRUE(Pump([&] { return !Downloader().IsDownloading(); }, "the text pack", 1.0));
    EXPECT_GT(Now() - start, 10.0);
    EXPECT_EQ(TextFiles(), kNewSet);
    EXPECT_EQ(_texts->initializeCount, 1);
}

struct StallCase {
    const char* name;
    double stallSeconds;
    // Limits the whole transfer, even one that keeps moving; stallSeconds limits the time without
    // a new byte.
    double totalSeconds;
    double endsAfter;  // seconds of engine time, to within one frame
    const char* logged;
    friend void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }
};

class TextPackStall : public TextPackTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(TextPackStall, StalledPackKeepsTheSetInUseAndTheOffer) {
    UseLoopbackClient();
    InstallOldSet();
    TextPackDownloadSettings settings;
    settings.stallTimeoutSeconds = GetParam().stallSeconds;
    settings.packTimeoutSeconds = GetParam().totalSeconds;
    Downloader().SetSettings(settings);
    OfferPackThatPausesHalfway();
    ASSERT_TRUE(Prepare());

    Downloader().StartDownloadFilePack();
    ASSERT_TRUE(WaitForServerStall());
    // Read once the server has paused, slightly after the transfer began. The margin of one second
    // on each side covers those earlier frames and the half-second steps of the pump.
    const double start = Now();
    ASSERT_TRUE(Pump([&] { return !Downloader().IsDownloading(); }, "the end of the stalled pack", 0.5));
    EXPECT_GE(Now() - start, GetParam().endsAfter - 1.0);
    EXPECT_LE(Now() - start, GetParam().endsAfter + 1.0);
    EXPECT_TRUE(Logged(GetParam().logged));
    EXPECT_EQ(TextFiles(), kOldSet);
    // The offer survives the failure, so a later start can try again without a new description.
    EXPECT_TRUE(Downloader().ApproveDownloading());
    // Back to 0 although half of the body was sent: a failed try does not leave its partial count
    // behind.
    EXPECT_EQ(Downloader().DownloadFileCurSize(), 0);
    EXPECT_EQ(_texts->initializeCount, 0);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});
}

// In the first two cases the total of 1800 s is out of reach and the stall limit ends the
// transfer. In TotalLimit the total of 4 s comes before the stall limit of 15 s, and the logged
// reason differs accordingly.
INSTANTIATE_TEST_SUITE_P(Limits, TextPackStall,
                         ::testing::Values(StallCase{"StallLimit", 15, 1800, 15, "no data for 15 s"},
                                           StallCase{"ShorterStallSetting", 8, 1800, 8, "no data for 8 s"},
                                           StallCase{"TotalLimit", 15, 4, 4, "timed out"}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

TEST_F(TextPackTest, StalledDescriptionEndsAndCountsAsHandled) {
    UseLoopbackClient();
    ScriptedReply reply = ScriptedReply::Text(R"({"version": 8, "length": 10})");
    reply.stall = true;
    _server.Route("GET", kDescriptionPath, reply);
    const double start = Now();
    Downloader().PrepareDownloadFileInfo();
    ASSERT_TRUE(Pump([&] { return Downloader().IsPrepareComplete(); }, "the stalled description", 0.5));
    // No settings are given here, so this is the default stall limit, which holds for the
    // description as well as for the pack.
    EXPECT_NEAR(Now() - start, 15.0, 1.0);
    EXPECT_FALSE(Downloader().ApproveDownloading());
    EXPECT_FALSE(Downloader().IsPreparing());
    EXPECT_TRUE(Logged("no data for 15 s"));
}

TEST_F(TextPackTest, DamagedPackLeavesTheSetInUseAndWritesNothingOutside) {
    UseLoopbackClient();
    InstallOldSet();
    const std::string pack = platform::GzipCompress(
        test::PackRecords({{"msRevisionNumber.txt", "8"}, {"..\\..\\escape.txt", "x"}, {"tavor.bytes", "p"}}));
    ServeOffer(pack);
    _server.Route("GET", kPackPath, ScriptedReply::Text(pack));
    ASSERT_TRUE(Prepare());
    ASSERT_TRUE(Download());
    EXPECT_EQ(TextFiles(), kOldSet);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});
    // Where two steps up lead depends on the folder the unpack starts from, so two levels are
    // checked.
    EXPECT_FALSE(fs::exists(_root.Root() / "escape.txt"));
    EXPECT_FALSE(fs::exists(_root.Root().parent_path() / "escape.txt"));
    EXPECT_EQ(_texts->initializeCount, 0);
    EXPECT_TRUE(Logged("the text pack is damaged"));
}

TEST_F(TextPackTest, FailedTransferKeepsTheOfferForALaterTry) {
    UseLoopbackClient();
    InstallOldSet();
    const std::string pack = NewPack();
    ServeOffer(pack);
    // The server's threads answer: what they use is the route's own.
    auto served = std::make_shared<std::atomic<int>>(0);
    _server.Route("GET", kPackPath, [served, pack](const test::ReceivedRequest&) {
        // The first request gets a 503 and later ones the pack. The counter is atomic because the
        // handler runs on the server's threads while the test goes on.
        return ++*served == 1 ? ScriptedReply::Text("gone", 503) : ScriptedReply::Text(pack);
    });
    ASSERT_TRUE(Prepare());
    ASSERT_TRUE(Download());
    EXPECT_TRUE(Downloader().ApproveDownloading());
    EXPECT_EQ(TextFiles(), kOldSet);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});

    // There is no second Prepare: the offer from the first description is still standing, and this
    // start uses it.
    ASSERT_TRUE(Download());
    EXPECT_FALSE(Downloader().ApproveDownloading());
    EXPECT_EQ(TextFiles(), kNewSet);
    EXPECT_EQ(_texts->initializeCount, 1);
}

TEST_F(TextPackTest, RoutinesDoNotOverlap) {
    UseLoopbackClient();
    const std::string pack = NewPack();
    ServeOffer(pack);
    ScriptedReply reply = ScriptedReply::Text(pack);
    // Holding the answer back keeps the first download running while the calls below are made.
    reply.stall = true;
    _server.Route("GET", kPackPath, reply);
    ASSERT_TRUE(Prepare());
    Downloader().StartDownloadFilePack();
    ASSERT_TRUE(Downloader().IsDownloading());
    Downloader().PrepareDownloadFileInfo();  // would withdraw the offer mid-download
    Downloader().StartDownloadFilePack();
    EXPECT_TRUE(Downloader().IsPrepareComplete());
    EXPECT_TRUE(Downloader().ApproveDownloading());
    EXPECT_TRUE(Logged("refused: a text-pack routine is running"));
    ASSERT_TRUE(WaitForServerStall());
    _server.ReleaseStalls();
    ASSERT_TRUE(Pump([&] { return !Downloader().IsDownloading(); }, "the text pack"));
    // One description and one pack: the refused calls sent nothing, and the first download ended
    // undisturbed.
    EXPECT_EQ(_server.Requests().size(), 2u);
}

// Bytes that keep coming, ten seconds apart, for forty seconds: each piece
// restarts the stall window.
TEST_F(TextPackTest, EveryNewByteRestartsTheStallWindow) {
    // The typed pointer is kept beside _client because Feed, Answer and CancelCount belong to the
    // recording client, not to the common interface.
    auto client = std::make_shared<platform::RecordingHttpClient>();
    _client = client;
    platform::SetHttpClient(client);
    const std::string pack = NewPack();
    const std::string packUrl = _server.Url(kPackPath);
    client->SetResponder([&](const platform::HttpRequest& r) -> std::optional<platform::HttpReply> {
        if (r.url == _server.Url(kDescriptionPath)) {
            return platform::HttpReply::Ok("{\"version\": 8, \"length\": " + std::to_string(pack.size()) + "}");
        }
        // No reply leaves the pack request open, so the test can feed its body piece by piece.
        return std::nullopt;
    });
    auto frame = [&](double seconds) {
        engine::Engine::Instance().Frame(seconds);
        client->Poll();
    };
    Downloader().PrepareDownloadFileInfo();
    // The number of rounds is bounded, so a description that never completes fails the assertion
    // below instead of hanging the test.
    for (int i = 0; i < 10 && !Downloader().IsPrepareComplete(); ++i) frame(0.1);
    ASSERT_TRUE(Downloader().ApproveDownloading());

    Downloader().StartDownloadFilePack();
    // The division rounds down, so the final answer carries the remainder: a pack of 203 bytes
    // gives pieces of 40, four of them make 160, and the answer brings the last 43.
    const std::size_t piece = pack.size() / 5;
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(client->Feed(packUrl, pack.substr(step * piece, piece), pack.size()));
        // Ten seconds pass after each piece, under the 15 s stall limit, while the four rounds add
        // up to 40 s. A window that was not restarted by new bytes would end the download during
        // the second round.
        for (int s = 0; s < 10; ++s) frame(1.0);
        ASSERT_TRUE(Downloader().IsDownloading()) << "after piece " << step;
    }
    ASSERT_TRUE(client->Answer(packUrl, platform::HttpReply::Ok(pack.substr(4 * piece))));
    for (int i = 0; i < 5 && Downloader().IsDownloading(); ++i) frame(0.1);
    EXPECT_FALSE(Downloader().IsDownloading());
    EXPECT_EQ(TextFiles(), kNewSet);
    EXPECT_EQ(_texts->initializeCount, 1);
    // No cancel means that the transfer ended by its answer and was not cut off by a limit.
    EXPECT_EQ(client->CancelCount(), 0u);
}

}  // namespace
}  // namespace tavor
