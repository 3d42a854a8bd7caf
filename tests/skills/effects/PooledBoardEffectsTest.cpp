// The board's effects door filled from the effect manager's pools: a break
// the board drains shows its particle from the pool, at the piece's place
// under the effect layer, and the particle goes back when it has played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/game/PlayFieldFixture.h"
#include "skills/effects/EffectFixture.h"
#include "skills/effects/PooledBoardEffects.h"

namespace tavor::testing {
namespace {

using P = Effect_Particle_Type;

// Puts a real effect manager with two small pools behind the board's effects door, while the
// fixture's recording door `effects` takes the calls that the pooled door passes on.
class PooledBoardEffectsTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        table.tableEffectParticle.listData.push_back({P::VIRUS_BREAK, false, true, false, "PT_VIRUS_BREAK"});
        table.tableEffectParticle.listData.push_back({P::BUBBLE_BREAK, false, true, false, "PT_BUBBLE_BREAK"});
        engine::GameObject* object = engine::GameObject::Create("PuxEffectManager");
        // Kept inactive while the pool parent, the templates and the services are set, and
        // switched on only when they are all there. Whatever runs on activation finds them
        // complete.
        object->SetActive(false);
        manager = object->AddComponent<PuxEffectManager>();
        manager->trPool = &engine::GameObject::Create("Pool", &object->transform())->transform();
        manager->particleEffect = {MakeParticleTemplate("PT_VIRUS_BREAK", 0.5),
                                   MakeParticleTemplate("PT_BUBBLE_BREAK", 0.5)};
        EffectManagerServices s{.sounds = NoSounds(), .tutorials = NoTutorials()};
        s.table = [this] { return &table; };
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> onScene) {
            return mainScene.Subscribe(std::move(onScene));
        };
        s.gameMode = [] { return proto::GAME_MODE_SINGLE; };
        manager->SetServices(std::move(s));
        object->SetActive(true);
        effectLayer = &engine::GameObject::Create("EffectLayer")->transform();
        // The manager must know the layer before the board drains a break, since played particles
        // go under it.
        manager->InitEffect(effectLayer);

        // The board drains into the pooled door; its other calls reach the
        // recording door.
        pooled = std::make_unique<PooledBoardEffects>(&effects);
        PuxGameBoardServices services = BoardServices();
        // The board gets a bare pointer, so `pooled` keeps the door alive for the test.
        services.effects = pooled.get();
        board->SetServices(services);
        Frame();
    }
    // Lists the particles in use by looking under the layer, since a freed one moves back under
    // the pool. The order is that of the children, so an earlier play comes first.
    std::vector<PoolableParticle*> Playing() const {
        std::vector<PoolableParticle*> out;
        for (engine::Transform* child : effectLayer->children()) {
            if (auto* p = child->GetComponent<PoolableParticle>()) out.push_back(p);
        }
        return out;
    }

    GlobalTable table{[](std::string_view) { return std::optional<std::string>(); }};
    engine::ReactiveProperty<SCENE_TYPE> mainScene{SCENE_TYPE::PuxsGameScene};
    PuxEffectManager* manager = nullptr;
    engine::Transform* effectLayer = nullptr;
    std::unique_ptr<PooledBoardEffects> pooled;
};

// A virus inside a bubble takes two breaks at the same place, (1, 2). Each should show its own
// particle.
TEST_F(PooledBoardEffectsTest, ADrainedBreakPlaysItsParticleFromThePoolAtThePiece) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Virus(1, 2, proto::COLOR_TYPE_BLUE);
    b.Status(1, 2, proto::BLOCK_STATUS_BUBBLE, 1);
    Ready(b.Build());
    PuxGameLogic& logic = board->gameLogic;
    // One break as the board sees it: the record is made, the logic fills it, it joins the result,
    // and only then does the board drain the result into the effects door.
    const auto hit = [&] {
        PuxGameUpdateResult& result = logic.UpdateResult();
        auto record = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
        logic.OnBreak_FromSkill(1, 2, 0, *record);
        result.Add(record);
        board->UpdatedResultList(0.02f);
    };
    hit();  // the bubble
    hit();  // the virus
    const std::vector<PoolableParticle*> playing = Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]->gameObject().name(), "PT_BUBBLE_BREAK(Clone)");
    EXPECT_EQ(playing[1]->gameObject().name(), "PT_VIRUS_BREAK(Clone)");
    // The centre of cell (1, 2) on a board of 4 by 6, worked out by the same layout the board
    // uses, so no coordinates are fixed here.
    const engine::Vector2 cell = PuxPlayFieldLayout::CellCentre(4, 6, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(playing[1]->transform().position().x, cell.x);
    EXPECT_FLOAT_EQ(playing[1]->transform().position().y, cell.y);
    EXPECT_FALSE(playing[1]->ParticleSystem()->calls().empty());
    EXPECT_TRUE(effects.particles.empty()) << "the particles went to the pools, not the recording door";

    // Played out (0.5 s): back in their pools, and handed out again next time.
    engine::Ref<PoolableParticle> virus(playing[1]);
    // The cap of 40 frames only keeps a particle that never ends from hanging the test. The check
    // after the loop reports it.
    for (int i = 0; i < 40 && !Playing().empty(); ++i) Frame();
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(virus->transform().parent(), manager->trPool.Get());
    pooled->PlayParticle(static_cast<std::int32_t>(P::VIRUS_BREAK), 5.0f, 6.0f);
    ASSERT_EQ(Playing().size(), 1u);
    // The same object comes back, not just one of the same kind, and the pool size of 1 below
    // confirms that no second copy was made.
    EXPECT_EQ(Playing()[0], virus.Get());
    EXPECT_EQ(manager->ParticlePoolSize(P::VIRUS_BREAK), 1);
}

TEST_F(PooledBoardEffectsTest, TheDoorsOtherCallsGoOnAndWithoutAManagerNothingShows) {
    pooled->NeedActionMet(8, 1.0f, 2.0f);
    pooled->FireAssistantSkills(10033);
    EXPECT_EQ(effects.needActions, std::vector<std::int32_t>{8});
    EXPECT_EQ(effects.fired, std::vector<std::int32_t>{10033});

    // The layer is a separate object and outlives the manager, so Playing() can still be asked
    // afterwards. The door has to cope with the manager's absence by showing nothing.
    engine::Destroy(&manager->gameObject());
    Frame();
    pooled->PlayScaledParticle(static_cast<std::int32_t>(P::VIRUS_BREAK), 1.0f, 1.0f, 2.0f);
    EXPECT_TRUE(Playing().empty());
}

}  // namespace
}  // namespace tavor::testing
