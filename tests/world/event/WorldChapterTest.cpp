// Chapters place nodes on their anchors; nodes take taps and show the
// character thumbnail.
#include <gtest/gtest.h>

#include "world/event/WorldFrameFixture.h"

namespace tavor::test {
namespace {

// Tests chapters, nodes and the character thumbnail without a scene, so no progress request or
// replay gets in the way. MakeWorld has to run first, because it fills the node pool that a
// chapter's stages are drawn from. MakeChapter then copies the template below that world and waits
// until the chapter says it is initialized. After that the tests look up nodes by main index, or
// send pointer events straight to a node.
class WorldChapterTest : public WorldFrameFixture {
protected:
    // A world without a scene: its node pool filled at once.
    void MakeWorld() {
        auto& e = engine::Engine::Instance();
        world = e.CreateObject("World")->AddComponent<TestWorld>();
        // The same services as in the full scene, so a popup or bundle request would still be
        // recorded.
        world->SetServices(WorldServices());
        poolParent = &e.CreateObject("Pool", &world->transform())->transform();
        world->StageBasePool = std::make_unique<Pool<WorldStageBase>>(nodeTemplate.Get(), poolParent, 4);
    }
    WorldChapter* MakeChapter(const std::vector<proto::Stage>* list) {
        // The copy hangs under the world, not under the inactive Templates object, so it can run.
        engine::GameObject* copy = engine::Engine::Instance().Instantiate(chapterTemplate->gameObject(), &world->transform());
        auto* chapter = copy->GetComponent<WorldChapter>();
        // The chapter gets a pointer and finishes over later frames, so the caller's list must
        // live until the wait is over.
        chapter->Initialize(world.Get(), 1, list);
        EXPECT_TRUE(RunUntil([chapter] { return chapter->Initialized; }, 60));
        return chapter;
    }
    static proto::Stage Main(std::int32_t main, std::int32_t sub = 0) {
        proto::Stage s;
        s.set_mapid(MapInfo::MakeMapID(proto::GAME_MAP_TYPE_EVENT_WORLD, main, sub));
        s.set_maptype(proto::GAME_MAP_TYPE_EVENT_WORLD);
        s.set_mainindex(main);
        s.set_subindex(sub);
        return s;
    }
    static engine::PointerEventData At(float x, float y) {
        engine::PointerEventData data;
        data.position = {x, y};
        return data;
    }

    engine::Transform* poolParent = nullptr;
};

TEST_F(WorldChapterTest, MainStagesTakeTheAnchorAtTheirPositionAndAnEmptyAnchorOrAMissingOneLeavesNoNode) {
    // The fixture's template with five anchors makes way for one with three, where the anchor at
    // index 1 is unset.
    engine::Engine::Instance().Destroy(&chapterTemplate->gameObject());
    Run(1);
    MakeChapterTemplate(3, {1});
    MakeWorld();
    // Four stages for three anchors: stage 2 meets the unset anchor, and stage 4 has none at its
    // position.
    const std::vector<proto::Stage> list = {Main(1), Main(2), Main(3), Main(4)};
    WorldChapter* chapter = MakeChapter(&list);

    WorldStageBase* first = chapter->GetStage(1);
    WorldStageBase* third = chapter->GetStage(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(chapter->GetStage(2), nullptr);
    EXPECT_EQ(chapter->GetStage(4), nullptr);
    EXPECT_EQ(first->transform().parent(), chapter->_stageParents[0].Get());
    // Stage 3 keeps the anchor at index 2; the gap at stage 2 does not shift later stages forward.
    EXPECT_EQ(third->transform().parent(), chapter->_stageParents[2].Get());
    EXPECT_EQ(first->_stageNumberText->text, "1");
    EXPECT_TRUE(first->IsUsing());
    EXPECT_EQ(chapter->GetFirstStage(), first);
    EXPECT_EQ(chapter->GetLastStage(), nullptr) << "the search stops at stage 4, which has no node";

    chapter->ReturnStageObjects();
    EXPECT_FALSE(first->IsUsing());
    // A returned node hangs under the pool again, switched off, ready for another chapter.
    EXPECT_EQ(first->transform().parent(), poolParent);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(WorldChapterTest, ClearedStagesThatRaiseTheCleanLevelSetTheScenerysClip) {
    MakeWorld();
    std::vector<proto::Stage> list = {Main(1), Main(2), Main(3)};
    // Two of three stages carry the flag, which gives level 2 and the clip "level2". The flag
    // alone counts, since Main leaves the clear state unset.
    list[0].set_increasecleanlevel(true);
    list[1].set_increasecleanlevel(true);
    WorldChapter* chapter = MakeChapter(&list);
    EXPECT_EQ(chapter->CleanLevel, 2);
    EXPECT_TRUE(chapter->_worldAnimations[0]->IsPlaying("level2"));

    // A null list still ends in an initialized chapter, with clean level 0 and no nodes.
    WorldChapter* empty = MakeChapter(nullptr);
    EXPECT_EQ(empty->CleanLevel, 0);
    EXPECT_EQ(empty->GetFirstStage(), nullptr);
}

TEST_F(WorldChapterTest, ATapIsAPointerUpExactlyWhereThePointerWentDown) {
    MakeWorld();
    const std::vector<proto::Stage> list = {Main(1)};
    auto* node = dynamic_cast<TestStage*>(MakeChapter(&list)->GetStage(1));
    ASSERT_NE(node, nullptr);

    node->OnPointerDown(At(100.0f, 200.0f));
    node->OnPointerUp(At(101.0f, 200.0f));
    EXPECT_EQ(node->taps, 0) << "one pixel away is a drag";
    node->OnPointerUp(At(100.0f, 200.0f));
    EXPECT_EQ(node->taps, 1) << "the stored point waits for a later exact up";
    node->OnPointerUp(At(100.0f, 200.0f));
    EXPECT_EQ(node->taps, 1) << "a tap uses up its pointer-down";
    // The half-pixel miss leaves its stored point behind; the next pointer-down replaces it, so
    // only the last pair counts and the total becomes 2.
    node->OnPointerDown(At(5.0f, 6.0f));
    node->OnPointerUp(At(5.0f, 6.5f));
    node->OnPointerDown(At(7.0f, 8.0f));
    node->OnPointerUp(At(7.0f, 8.0f));
    EXPECT_EQ(node->taps, 2);
}

TEST_F(WorldChapterTest, TheThumbnailShowsTheStagesCharacterAndHidesForNone) {
    MakeWorld();
    const std::vector<proto::Stage> list = {Main(1), Main(2), Main(3)};
    WorldChapter* chapter = MakeChapter(&list);
    PlayableCharacterController* withCharacter = chapter->GetStage(1)->_playableCharacterController.Get();
    PlayableCharacterController* without = chapter->GetStage(2)->_playableCharacterController.Get();
    ASSERT_NE(withCharacter, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_TRUE(withCharacter->gameObject().activeSelf());
    EXPECT_EQ(withCharacter->_thumbnailRenderer->sprite.name(),
              EnumName(static_cast<proto::CharacterCode>(kCharacter)));
    EXPECT_FALSE(without->gameObject().activeSelf()) << "map 6-2-0 is played with no character";

    // A code without a picture keeps the renderer's picture.
    withCharacter->Initialize(kCharacter + 1);
    EXPECT_TRUE(withCharacter->gameObject().activeSelf());
    EXPECT_EQ(withCharacter->_thumbnailRenderer->sprite.name(),
              EnumName(static_cast<proto::CharacterCode>(kCharacter)));
}

}  // namespace
}  // namespace tavor::test
