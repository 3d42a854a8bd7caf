// The last bonus without a remaining door reads the field's board: the count
// and bonus that the board fixed at the game end with the master data's
// bonus map.
#include <gtest/gtest.h>

#include <map>

#include "board/game/PlayFieldFixture.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/LastBonusTemplate.h"
#include "support/StageMapBuilder.h"

namespace tavor::testing {
namespace {

class LastBonusBoardTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        auto& bonusMap = *master.mutable_drquillobasedata()->mutable_score()->mutable_lastcapsulebonusmap();
        for (const auto& [k, v] : std::map<int, int>{{1, 10}, {2, 20}, {4, 40}, {5, 50}, {10, 30}}) bonusMap[k] = v;
        PuxGameBoardServices s = BoardServices();
        s.master = &master;
        board->SetServices(s);
    }

    proto::MasterDataRes master;
};

TEST_F(LastBonusBoardTest, WithoutARemainingDoorTheFieldsBoardGivesTheLimitRow) {
    test::StageMapBuilder b(4, 6);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Rule().playType = 2;
    Ready(b.Build());
    playInfo->User[0].moveCountLimit.SetValue(12);
    board->CalcTotalScore();

    engine::GameObject* fieldObject = engine::GameObject::Create("Field");
    fieldObject->SetActive(false);
    auto* field = fieldObject->AddComponent<PuxsGameField>();
    field->gameBoard = board;
    PuxsGameLastBonus* bonus = BuildLastBonus(*engine::GameObject::Create("LastBonus"));
    PuxsGameLastBonusServices services{.sounds = NoSounds(), .items = NoItems()};
    services.playInfo = playInfo.get();
    bonus->SetServices(services);
    bonus->OnInit(*field);
    bonus->ShowLastBonus(true);

    // 10 + 20 + 40 + 50 + 30 for the keys up to 10, then 50 twice.
    EXPECT_EQ(bonus->BonusScore()[0], (PuxsGameLastBonus::BonusInfo{0, 250}));
    EXPECT_EQ(bonus->bonusList[0]->countText->text, "12");
}

}  // namespace
}  // namespace tavor::testing
