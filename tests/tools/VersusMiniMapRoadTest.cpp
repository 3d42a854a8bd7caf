// The opponent's mini-board in the running client, over the development
// server: once the login has reached the lobby, the mini-board built by the
// versus scene's builder takes its doors from the live root (the sprite
// store and colours made from the shipped data, the effect manager the login
// made), passes the seam check, and paints the opponent's cells from the
// shipped pixels as the versus field feeds them (start map, a broadcast, a
// break, new lines).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "client/SeamCheck.h"
#include "client/versus/VersusMiniMapParts.h"
#include "skills/effects/PuxEffectManager.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

class VersusMiniMapRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        server = std::make_unique<DevServer>(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }
    std::unique_ptr<DevServer> server;
};

TEST_F(VersusMiniMapRoadTest, TheMiniBoardBuiltInTheRunningClientPaintsTheOpponentFromTheShippedPictures) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    Global& root = Global::Inst();
    ASSERT_TRUE(root.Resources().sprite) << "the root's sprite store";
    const SpriteResource* sprites = root.Resources().sprite->GetComponent<SpriteResource>();
    ASSERT_NE(sprites, nullptr);

    auto* parent = engine::Engine::Instance().CreateObject("VersusPlayPanel");
    PuxmGameBoardMiniMap* miniMap = BuildMiniMap(&parent->transform(), MiniMapLooks{}, &root);
    ASSERT_NE(miniMap, nullptr);
    SeamCheck seams(SeamCheck::Policy::Log);
    seams.CheckObject(*parent);
    EXPECT_TRUE(seams.Missing().empty()) << seams.Missing().front();
    EXPECT_TRUE(miniMap->doors().showBlockDownEffect) << "the effect manager of the login";
    std::vector<int> lines;
    SetMiniMapLowestLineReport(*miniMap, [&lines](int line) { lines.push_back(line); });
    host->RunFrame(0.02);  // the widget starts and reads its pictures

    miniMap->OnStart();
    test::StageMapBuilder b(8, 16);
    for (int x = 0; x < 8; ++x) b.Virus(x, 0, x % 2 == 0 ? proto::COLOR_TYPE_RED : proto::COLOR_TYPE_BLUE);
    miniMap->OnGameReady(std::make_shared<const MapInfo>(b.Build()));
    ASSERT_EQ(miniMap->texture().width(), 96);
    const auto drawn = [&](int x, int y) {
        const auto& t = miniMap->texture();
        return t.uploadedPixels()[static_cast<std::size_t>((y * 12 + 6) * t.width() + x * 12 + 6)];
    };
    const engine::Color32 red = sprites->GetMiniColorBlock(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED).GetPixel(6, 6);
    ASSERT_EQ(red.a, 255) << "the shipped picture has pixels";
    EXPECT_EQ(drawn(0, 0), red);
    EXPECT_EQ(lines, std::vector<int>{0});

    // The opponent's broadcast lays a pill, then a break takes a virus.
    StatusInfoList none;
    miniMap->SetBlock({3, 5}, proto::BLOCK_TYPE_PILL_ONE, none, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_NONE, 1);
    miniMap->BreakBlock(0, {0, 0}, proto::BLOCK_TYPE_VIRUS, none, proto::COLOR_TYPE_RED, 1);
    miniMap->ApplyTexture();
    EXPECT_EQ(drawn(3, 5),
              sprites->GetMiniColorBlock(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW).GetPixel(6, 6));
    EXPECT_EQ(drawn(0, 0).a, 0);
    EXPECT_EQ(lines.back(), 0);

    // A line pushed in from the top moves the board down by one.
    google::protobuf::RepeatedPtrField<proto::BlockInfo> line;
    for (int x = 0; x < 8; ++x) {
        proto::BlockInfo* cell = line.Add();
        cell->set_posx(x);
        cell->set_blocktype(proto::BLOCK_TYPE_GIMMICK_BRICK);
        cell->set_hp(2);
    }
    miniMap->OnGameNewLineSig(line, false);
    EXPECT_EQ(drawn(3, 4),
              sprites->GetMiniColorBlock(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW).GetPixel(6, 6));
    EXPECT_EQ(drawn(5, 15),
              sprites->GetMiniBlockHpTexture(proto::BLOCK_TYPE_GIMMICK_BRICK).at(1).GetPixel(6, 6));
    EXPECT_EQ(lines.back(), 4) << "the bottom line went under the edge";
    host->RunFrame(0.02);  // the arrival effect runs in the client's frame
}

}  // namespace
}  // namespace tavor
