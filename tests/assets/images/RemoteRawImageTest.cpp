/*
 * Drives remote images and the texture cache they share through a recording HTTP client, so that a
 * test chooses each reply and the moment it arrives. An image hands its address to the cache,
 * images waiting for the same address share a download, and the outcome comes back to their
 * callbacks during a later frame. The engine, its log, the cache and the current HTTP client are
 * process-wide, so the fixture resets them around each test. The last test puts a real libcurl
 * client in place of the recorder and downloads from a loopback server over TLS.
 */
#include "assets/images/RemoteRawImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/images/ImageBytes.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/RecordingHttpClient.h"
#include "support/HttpTestPump.h"
#include "support/LoopbackHttpServer.h"

namespace tavor {
namespace {

using platform::HttpReply;

constexpr const char* kAvatar = "https://images.example/avatar.png";

class RemoteRawImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        RemoteRawImageCache::ResetForTests();
        platform::SetHttpClient(http);
    }
    // The cache is dropped first, while the HTTP client and the engine are still there. Clearing
    // the client also removes the libcurl one that the last test installs.
    void TearDown() override {
        RemoteRawImageCache::ResetForTests();
        platform::SetHttpClient(nullptr);
        engine::Engine::ResetForTests();
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    // One frame as the host runs it: the engine, then the HTTP poll.
    void Frame() {
        // A reply given with Answer reaches the callbacks only once a frame has run, which is why
        // tests can check that nothing has arrived before calling this. After a failed attempt the
        // same frame also gets the next one started.
        engine().RunFrames(1, 0.02);
        http->Poll();
    }
    // The component belongs to its game object, so the pointer must not be used once that object
    // is destroyed or the engine is reset.
    RemoteRawImage* NewImage(const std::string& name) {
        return engine().CreateObject(name)->AddComponent<RemoteRawImage>();
    }
    // Answers of one image, in order.
    struct Answers {
        std::vector<bool> got;
        RemoteRawImage::Callback Callback() {
            // The callback keeps the address of this object, so an Answers must stay where it is
            // for as long as its answer may still come.
            return [this](bool ok) { got.push_back(ok); };
        }
    };

    // The test framework builds a new fixture for each test, so the list of recorded requests
    // starts empty and counts can be checked as totals.
    std::shared_ptr<platform::RecordingHttpClient> http = std::make_shared<platform::RecordingHttpClient>();
};

TEST_F(RemoteRawImageTest, ImagesAskingForOneAddressShareOneDownload) {
    RemoteRawImage* a = NewImage("a");
    RemoteRawImage* b = NewImage("b");
    Answers answersA, answersB;
    a->LoadTexture(kAvatar, {64, 64}, answersA.Callback());
    b->LoadTexture(kAvatar, {32, 32}, answersB.Callback());
    // The second load must not add a request. This is an ASSERT because the next line indexes the
    // list.
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0].url, kAvatar);
    EXPECT_TRUE(RemoteRawImageCache::Inst().IsDownloading(kAvatar));
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Ok(test::PngBytes(64, 48))));
    Frame();
    EXPECT_EQ(answersA.got, std::vector<bool>{true});
    EXPECT_EQ(answersB.got, std::vector<bool>{true});
    ASSERT_TRUE(a->texture);
    // The requested size does not scale the texture: b asked for 32 by 32 but shares the 64 by 48
    // picture, and its own request shows only in textureSize.
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(a->texture.width(), 64);
    EXPECT_EQ(a->texture.height(), 48);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(b->textureSize, (engine::Vector2{32, 32}));
    // Cached: a third image shows it at once without a request.
    Answers answersC;
    RemoteRawImage* c = NewImage("c");
    c->LoadTexture(kAvatar, {64, 64}, answersC.Callback());
    EXPECT_EQ(answersC.got, std::vector<bool>{true});
    EXPECT_EQ(c->texture, a->texture);
    EXPECT_EQ(http->Requests().size(), 1u);
}

TEST_F(RemoteRawImageTest, AnAddressThatAlwaysFailsIsAnsweredFalseAfterFourAttempts) {
    RemoteRawImage* image = NewImage("image");
    Answers answers;
    image->LoadTexture(kAvatar, {64, 64}, answers.Callback());
    // Four different kinds of failure, each counting as one attempt: an error status, a good
    // status whose body is no image, a broken connection and a server error.
    const HttpReply failures[] = {HttpReply::Status(404, "Not Found"), HttpReply::Ok("<html>no image</html>"),
                                  HttpReply::Failure("connection reset"), HttpReply::Status(500, "Oops")};
    for (const HttpReply& failure : failures) {
        // From the second round on, this shows that the retry was already started by the frame
        // that delivered the previous failure.
        ASSERT_EQ(http->RunningCount(), 1u);
        ASSERT_TRUE(http->Answer(kAvatar, failure));
        EXPECT_TRUE(answers.got.empty());
        Frame();
    }
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_EQ(http->Requests().size(), 4u);
    EXPECT_EQ(http->RunningCount(), 0u);
    // The first attempt is not a retry, so four attempts leave the count at 3.
    EXPECT_EQ(image->retryCount, 3);
    EXPECT_FALSE(image->texture);
    std::size_t logged = 0;
    for (const auto& e : engine::Debug::Entries()) logged += e.text.find(kAvatar) != std::string::npos ? 1 : 0;
    // Each failed attempt logs one entry that names the address.
    EXPECT_EQ(logged, 4u);
}

TEST_F(RemoteRawImageTest, AFailureCallbackMayClearTheImageItCameFrom) {
    // The profile picture clears its image when the picture fails: the
    // callback must outlive the clearing it does.
    RemoteRawImage* image = NewImage("image");
    // The callback captures this string by value and reads it after ClearTexture. If clearing
    // destroyed the running callback, the captured copy would be gone by then; 256 characters are
    // long enough to live on the heap, where such a use is easier to notice.
    std::string payload(256, 'x');
    int answered = 0;
    image->LoadTexture(kAvatar, {64, 64}, [image, payload, &answered](bool ok) {
        EXPECT_FALSE(ok);
        image->ClearTexture();
        // A damaged payload adds 100 and a second call would add another 1, so a final value of 1
        // means exactly one call with its captures intact.
        answered += payload.size() == 256 ? 1 : 100;
    });
    for (int attempt = 0; attempt < 4; ++attempt) {
        ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Status(404, "Not Found")));
        Frame();
    }
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(image->savedUrl.empty());
}

TEST_F(RemoteRawImageTest, ARetrySucceedsOnALaterAttempt) {
    RemoteRawImage* image = NewImage("image");
    Answers answers;
    image->LoadTexture(kAvatar, {64, 64}, answers.Callback());
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Status(503, "Busy")));
    Frame();
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Ok(test::PngBytes(8, 8))));
    Frame();
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    // Success does not set the count back to zero: one failure followed by a good reply leaves 1.
    EXPECT_EQ(image->retryCount, 1);
    EXPECT_TRUE(image->texture);
}

TEST_F(RemoteRawImageTest, EmptyAndNonHttpsAddressesFailAtOnceWithoutARequest) {
    for (const char* url : {"", "http://images.example/avatar.png", "ftp://images.example/a.png", "file:///etc/passwd",
                            "avatar.png", "HTTPS://images.example/a.png"}) {
        RemoteRawImage* image = NewImage("image");
        Answers answers;
        image->LoadTexture(url, {1, 1}, answers.Callback());
        EXPECT_EQ(answers.got, std::vector<bool>{false}) << url;
        bool cacheAnswered = false;
        // The cache is also asked directly, since it must refuse these addresses without relying
        // on the image's own check. The flag turns true only if the callback runs with false.
        RemoteRawImageCache::Inst().LoadImage(url, {1, 1}, [&](bool ok) { cacheAnswered = !ok; });
        EXPECT_TRUE(cacheAnswered) << url;
    }
    EXPECT_TRUE(http->Requests().empty());
}

TEST_F(RemoteRawImageTest, AnImageClearedWhileItsDownloadRunsIsNotAnsweredButTheTextureIsCached) {
    RemoteRawImage* image = NewImage("image");
    RemoteRawImage* other = NewImage("other");
    Answers answers, otherAnswers;
    image->LoadTexture(kAvatar, {64, 64}, answers.Callback());
    other->LoadTexture(kAvatar, {64, 64}, otherAnswers.Callback());
    // Clearing gives up this image's answer only. The download goes on, because the other image is
    // still waiting for it, and its texture ends up in the cache.
    image->ClearTexture();
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(image->savedUrl.empty());
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Ok(test::PngBytes(4, 4))));
    Frame();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(image->texture);
    EXPECT_EQ(otherAnswers.got, std::vector<bool>{true});
    EXPECT_TRUE(RemoteRawImageCache::Inst().TryGetTexture(kAvatar));
}

TEST_F(RemoteRawImageTest, ANewLoadOrTheImagesEndDropsTheAnswerStillDue) {
    RemoteRawImage* image = NewImage("image");
    Answers first, second;
    image->LoadTexture(kAvatar, {64, 64}, first.Callback());
    // This replaces the answer due for the first address, but both downloads stay under way and
    // are answered separately below.
    image->LoadTexture("https://images.example/other.png", {64, 64}, second.Callback());
    RemoteRawImage* doomed = NewImage("doomed");
    Answers doomedAnswers;
    doomed->LoadTexture(kAvatar, {1, 1}, doomedAnswers.Callback());
    // The frame that follows lets the destruction finish before the reply arrives, so the reply
    // finds the image gone.
    engine::Destroy(&doomed->gameObject());
    Frame();
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Ok(test::PngBytes(4, 4))));
    Frame();
    EXPECT_TRUE(first.got.empty());
    EXPECT_TRUE(doomedAnswers.got.empty());
    // The reply for the first address must not be taken for the second load's. The width of 2
    // checked at the end, not 4, confirms which picture is shown.
    EXPECT_TRUE(second.got.empty());
    ASSERT_TRUE(http->Answer("https://images.example/other.png", HttpReply::Ok(test::PngBytes(2, 2))));
    Frame();
    EXPECT_EQ(second.got, std::vector<bool>{true});
    EXPECT_EQ(image->texture.width(), 2);
}

TEST_F(RemoteRawImageTest, ClearAllDuringADownloadLetsItFillTheCacheButAnswerNobody) {
    RemoteRawImage* image = NewImage("image");
    Answers answers;
    image->LoadTexture(kAvatar, {64, 64}, answers.Callback());
    RemoteRawImage::ClearCacheAll();
    EXPECT_FALSE(RemoteRawImageCache::Inst().IsDownloading(kAvatar));
    // A later load starts its own download; the old one's end is not its.
    Answers later;
    RemoteRawImage* again = NewImage("again");
    again->LoadTexture(kAvatar, {64, 64}, later.Callback());
    // Clearing forgets the download but does not stop its HTTP request, so the new load makes a
    // second one to the same address.
    ASSERT_EQ(http->Requests().size(), 2u);
    // Both requests have the same address, so they are answered in turn instead of by address. The
    // forgotten download's failure must neither reach the new callback nor end the new download's
    // entry.
    ASSERT_TRUE(http->AnswerNext(HttpReply::Status(404, "Not Found")));
    Frame();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_TRUE(later.got.empty());
    EXPECT_TRUE(RemoteRawImageCache::Inst().IsDownloading(kAvatar));
    ASSERT_TRUE(http->AnswerNext(HttpReply::Ok(test::PngBytes(4, 4))));
    Frame();
    EXPECT_EQ(later.got, std::vector<bool>{true});
    EXPECT_TRUE(answers.got.empty());
}

TEST_F(RemoteRawImageTest, TheCacheIsBoundedAndDropsTheLeastRecentlyUsed) {
    RemoteRawImageCache& cache = RemoteRawImageCache::Inst();
    auto url = [](int i) { return "https://images.example/" + std::to_string(i) + ".png"; };
    // Fills the cache exactly to its limit, with address 0 the oldest entry.
    for (int i = 0; i < RemoteRawImageCache::kMaxCachedTextures; ++i) {
        cache.PushTexture(url(i), engine::Texture::Create(url(i), 1, 1));
    }
    // A lookup counts as a use, so address 1 becomes the oldest and is the one the next push
    // drops. Address 1000 is new only while the limit is no higher than 1000.
    EXPECT_TRUE(cache.TryGetTexture(url(0)));  // now the most recent
    cache.PushTexture(url(1000), engine::Texture::Create("new", 1, 1));
    EXPECT_EQ(cache.CachedCount(), static_cast<std::size_t>(RemoteRawImageCache::kMaxCachedTextures));
    EXPECT_TRUE(cache.TryGetTexture(url(0)));
    EXPECT_FALSE(cache.TryGetTexture(url(1)));
    // Replacing keeps one entry per address; an empty address is ignored.
    cache.PushTexture(url(0), engine::Texture::Create("replaced", 1, 1));
    EXPECT_EQ(cache.TryGetTexture(url(0)).name(), "replaced");
    cache.PushTexture("", engine::Texture::Create("none", 1, 1));
    EXPECT_FALSE(cache.TryGetTexture(""));
    cache.ClearAll();
    EXPECT_EQ(cache.CachedCount(), 0u);
}

TEST_F(RemoteRawImageTest, ABodyAboveTheSizeLimitIsAFailedAttempt) {
    bool answered = false, success = true;
    // Asked directly, the cache answers false after a single failed attempt; the three retries
    // belong to the image component.
    RemoteRawImageCache::Inst().LoadImage(kAvatar, {1, 1}, [&](bool ok) {
        answered = true;
        success = ok;
    });
    std::string huge = test::PngBytes(16, 16);
    // The body starts as a valid picture and is padded to one byte over the limit, so only its
    // size can make it fail.
    huge.resize(RemoteRawImageCache::kMaxImageBytes + 1, '\0');
    ASSERT_TRUE(http->Answer(kAvatar, HttpReply::Ok(huge)));
    Frame();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success);
    EXPECT_FALSE(RemoteRawImageCache::Inst().TryGetTexture(kAvatar));
    EXPECT_DOUBLE_EQ(http->Requests()[0].timeoutSeconds, RemoteRawImageCache::kDownloadTimeoutSeconds);
}

TEST_F(RemoteRawImageTest, DownloadsOverHttpsFromALoopbackServer) {
    test::LoopbackHttpServer server({.tls = true});
    server.Route("GET", "/avatar.png", test::ScriptedReply::Text(test::PngBytes(40, 30)));
    platform::HttpClientSettings settings;
    // An environment proxy could otherwise take the loopback requests. The server's own
    // certificate authority is added below so that its certificate can be verified.
    settings.useEnvironmentProxy = false;
    settings.extraCaPem = server.CaCertificatePem();
    auto curl = std::make_shared<platform::CurlHttpClient>(settings);
    // From here on the recorder is no longer the current client, so the test polls libcurl with
    // PumpHttpUntil instead of calling Frame.
    platform::SetHttpClient(curl);
    test::LoopbackHttpServer plain;
    // This server would deliver a proper picture, so the false answer for c can only come from its
    // plain address being refused; that no request arrives here confirms it.
    plain.Route("GET", "/avatar.png", test::ScriptedReply::Text(test::PngBytes(1, 1)));

    RemoteRawImage* a = NewImage("a");
    RemoteRawImage* b = NewImage("b");
    RemoteRawImage* c = NewImage("c");
    Answers answersA, answersB, answersC;
    a->LoadTexture(server.Url("/avatar.png"), {40, 30}, answersA.Callback());
    b->LoadTexture(server.Url("/avatar.png"), {40, 30}, answersB.Callback());
    c->LoadTexture(plain.Url("/avatar.png"), {1, 1}, answersC.Callback());
    ASSERT_TRUE(test::PumpHttpUntil(*curl, [&] { return !answersA.got.empty() && !answersB.got.empty(); },
                                    "the avatar download"));
    EXPECT_EQ(answersA.got, std::vector<bool>{true});
    EXPECT_EQ(answersB.got, std::vector<bool>{true});
    EXPECT_EQ(answersC.got, std::vector<bool>{false});
    EXPECT_EQ(a->texture.width(), 40);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace tavor
