/*
 * Checks the reading of pictures from the RawTextures folder below the streaming assets path, and
 * the component that shows such a picture on a RawImage while it is enabled. The loader answers
 * through a callback on a later frame, so the tests run engine frames between asking and checking.
 * Failures show up as an empty texture and a log entry, which is why the log is cleared along with
 * the engine.
 */
#include "assets/images/StreamingAssetLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/images/ImageBytes.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

class StreamingAssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // Creates the parent as well, which is where outside.png goes.
        fs::create_directories(Raw());
        engine().application().SetStreamingAssetsPath(_root.StreamingAssetsPath());
        ASSERT_TRUE(platform::ReplaceFileAtomically(Raw() / "tip.png", test::PngBytes(320, 200)));
        // A valid picture, so that refusing it can only be due to its place outside RawTextures.
        ASSERT_TRUE(platform::ReplaceFileAtomically(_root.StreamingAssetsPath() / "outside.png", test::PngBytes(1, 1)));
        ASSERT_TRUE(platform::ReplaceFileAtomically(Raw() / "notes.txt", "not a picture"));
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    fs::path Raw() const { return _root.StreamingAssetsPath() / "RawTextures"; }
    static bool Logged(const std::string& part) {
        for (const auto& e : engine::Debug::Entries()) {
            if (e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    platform::TemporaryDataRoot _root{"tavor-raw"};
};

TEST_F(StreamingAssetLoaderTest, TexturesAreReadFromRawTexturesOnTheNextFrame) {
    std::vector<engine::Texture> answers;
    StreamingAssetLoader::Inst()->LoadRawTexture("tip.png", [&](engine::Texture t) { answers.push_back(t); });
    // The callback must not run inside the call, even though the file is there; one frame later it
    // has run.
    EXPECT_TRUE(answers.empty());
    engine().RunFrames(1, 0.02);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0].width(), 320);
    EXPECT_EQ(answers[0].height(), 200);
}

TEST_F(StreamingAssetLoaderTest, UnreadableNamesAndFilesGiveNone) {
    // The third name is absolute, and joining an absolute path to a folder with the filesystem
    // library discards the folder. The last file exists in the right place but fails on its
    // content.
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"missing.png", "missing.png"},
        {"../outside.png", "../outside.png"},
        {"/etc/hostname", "/etc/hostname"},
        {"notes.txt", "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        engine::Debug::Clear();
        int answers = 0;
        // Starts as a real texture, so an empty one afterwards proves that the callback passed
        // none.
        engine::Texture got = engine::Texture::Create("sentinel", 1, 1);
        StreamingAssetLoader::Inst()->LoadRawTexture(c.name, [&](engine::Texture t) {
            ++answers;
            got = t;
        });
        engine().RunFrames(1, 0.02);
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_FALSE(got) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name;
    }
}

TEST_F(StreamingAssetLoaderTest, TheSetterShowsItsTextureWhileEnabled) {
    engine::GameObject* object = engine().CreateObject("tip");
    // The object stays inactive while it is put together, so that the setter is first enabled with
    // its RawImage and file name already in place.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::RawImage>();
    auto* setter = object->AddComponent<StreamingAssetTextureSetter>();
    setter->TexturePathName = "tip.png";
    object->SetActive(true);
    EXPECT_TRUE(setter->autoset());
    ASSERT_TRUE(engine().RunUntil([&] { return static_cast<bool>(image->texture); }, 5, 0.02));
    EXPECT_EQ(image->texture.width(), 320);
    // Disabling takes the texture off the image, and enabling again has to load it anew.
    setter->SetEnabled(false);
    EXPECT_FALSE(image->texture);
    setter->SetEnabled(true);
    ASSERT_TRUE(engine().RunUntil([&] { return static_cast<bool>(image->texture); }, 5, 0.02));

    // An unreadable file: nothing arrives; disabling ends the wait.
    setter->SetEnabled(false);
    setter->TexturePathName = "missing.png";
    setter->SetEnabled(true);
    engine().RunFrames(5, 0.02);
    EXPECT_FALSE(image->texture);
    // After five frames the setter is still waiting for the missing picture, and that wait is one
    // of the tasks counted. Disabling must end exactly that one, or waits would pile up with each
    // enabling.
    const std::size_t running = engine().tasks().Count();
    setter->SetEnabled(false);
    EXPECT_EQ(engine().tasks().Count(), running - 1);
}

TEST_F(StreamingAssetLoaderTest, ASetterWithoutNameOrImageDoesNothing) {
    engine::GameObject* object = engine().CreateObject("bare");
    object->SetActive(false);
    object->AddComponent<engine::RawImage>();
    auto* unnamed = object->AddComponent<StreamingAssetTextureSetter>();
    engine::GameObject* other = engine().CreateObject("no image");
    other->SetActive(false);
    auto* imageless = other->AddComponent<StreamingAssetTextureSetter>();
    imageless->TexturePathName = "tip.png";
    object->SetActive(true);
    other->SetActive(true);
    EXPECT_FALSE(unnamed->autoset());
    EXPECT_FALSE(imageless->autoset());
    engine().RunFrames(2, 0.02);
    // GetInstance does not create the loader, so null shows that neither setter got as far as
    // asking for one.
    EXPECT_EQ(StreamingAssetLoader::GetInstance(), nullptr);
}

}  // namespace
}  // namespace tavor
