/*
 * Drives single rows of the last bonus and checks what they show, which sounds they set off and
 * how their icons arrive. A test picks a row, gives it data with SetCount or SetData, starts it
 * with ShowPlayType where it has to play, and for a count-down lets engine frames run until the
 * row reports its end. Sounds land in the shared events list and icon requests in iconCalls and
 * pendingIcons, so a test can answer a load whenever it likes. The last test checks the built-in
 * template, whose parts the other tests take for granted.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "assets/text/NumberExtensions.h"
#include "board/game/PuxGameScore.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/RectTransform.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/result/LastBonusFixture.h"

namespace tavor::test {
namespace {

using Types = PuxsGameLastBonusList::BonusTypes;

// The rows live under the last bonus, which OnInit hid: tests that use a row
// on its own show the last bonus first.
class LastBonusListTest : public LastBonusFixture {
protected:
    void SetUp() override {
        LastBonusFixture::SetUp();
        bonusObject->SetActive(true);
    }
    static void Fill(google::protobuf::Map<std::int32_t, std::int32_t>& map, const std::map<int, int>& values) {
        for (const auto& [k, v] : values) map[k] = v;
    }
    // Compares whole names, so a looping sound recorded with a suffix such as (loop) is not
    // counted under its plain name.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Event& e : events) n += e.what == what ? 1 : 0;
        return n;
    }
};

// ---- Count-down ---------------------------------------------------------------

struct CountCase {
    std::string name;
    Types type;
    std::int32_t count;
    std::string score;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class LastBonusCountDownTest : public LastBonusListTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LastBonusCountDownTest, CountsEachUnitByTheBoardsRule) {
    const CountCase& c = GetParam();
    // Largest key 10, largest value 50 (at key 5); keys 3 and 6..9 are missing.
    Fill(*scoreTable.mutable_lastcapsulebonusmap(), {{1, 10}, {2, 20}, {4, 40}, {5, 50}, {10, 30}});
    // Holds other amounts than the pill map, so reading the wrong one shows: 3 seconds give 100 +
    // 200 + 200 = 500 here but 10 + 20 + 0 = 30 there.
    Fill(*scoreTable.mutable_lastsecondbonusmap(), {{1, 100}, {2, 200}});
    PuxsGameLastBonusList* row = Row(c.type);
    row->Init();
    row->SetCount(c.type, c.count);
    EXPECT_EQ(row->countText->text, std::to_string(c.count));
    EXPECT_EQ(row->scoreText->text, "0");

    engine::Animation* firework = bonus->fireworkAni.Get();
    row->ShowPlayType(firework);
    EXPECT_TRUE(row->gameObject().activeSelf());
    EXPECT_TRUE(row->IsCounting());
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([row] { return row->IsEnd(); }, 2000, kFrame));

    EXPECT_EQ(row->scoreText->text, c.score);
    EXPECT_EQ(row->countText->text, "0");
    EXPECT_EQ(row->RemainingCount(), 0);
    const auto& table =
        c.type == Types::REMAINING_PILL ? scoreTable.lastcapsulebonusmap() : scoreTable.lastsecondbonusmap();
    // The total that RemainingBonus works out in one go has to match what the row added up unit by
    // unit, so a change to the rule in one place without the other fails here.
    EXPECT_EQ(NumberExtensions::ToLocalizedString(static_cast<int>(PuxGameScore::RemainingBonus(table, c.count))),
              c.score);
    // One score sound per unit, hence none for a count of 0, while the closing fireworks sound and
    // the main sound still come exactly once.
    EXPECT_EQ(Count("Result_Bonus_Score"), c.count);
    EXPECT_EQ(Count("Result_Bonus_Fireworks_End"), 1);
    EXPECT_EQ(Count("Result_Bonus_Main"), 1);

    const std::string_view countAni = PuxsGameLastBonusList::_countAniName[c.type == Types::REMAINING_PILL ? 0 : 1];
    const engine::AnimationState* state = row->GetComponent<engine::Animation>()->GetState(countAni);
    ASSERT_NE(state, nullptr);
    // The speed is checked against the starting count, not against what is left: at
    // LIMIT_SLOW_COUNT or more the clip runs at 4.0, below it at 1.3.
    EXPECT_FLOAT_EQ(state->speed, c.count >= PuxsGameLastBonusList::LIMIT_SLOW_COUNT ? 4.0f : 1.3f);
    EXPECT_FLOAT_EQ(firework->GetState(firework->clip()->name)->speed, 1.2f);
    // Two records at least, so that front and back are different calls and the Play is really
    // followed by a Stop.
    ASSERT_GE(firework->calls().size(), 2u);
    EXPECT_EQ(firework->calls().front().kind, engine::AnimationCall::Kind::Play);
    EXPECT_EQ(firework->calls().back().kind, engine::AnimationCall::Kind::Stop);
    EXPECT_FALSE(firework->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastBonusCountDownTest,
    ::testing::Values(
        // 10 + 20 + 0 + 40 + 50 + 0 × 4 + 30, then units 11 and 12 at the largest value, 50.
        CountCase{"PillsPastTheLargestKeyTakeTheLargestValue", Types::REMAINING_PILL, 12, "250"},
        CountCase{"SecondsReadTheirOwnMap", Types::REMAINING_TIME, 3, "500"},
        CountCase{"NothingLeftCountsNothing", Types::REMAINING_PILL, 0, "0"}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(LastBonusListTest, OnlyTheLimitRowsCountDown) {
    PuxsGameLastBonusList* row = Row(Types::ITEM);
    row->Init();
    row->SetData(Types::ITEM, 1234, -1);
    row->ShowPlayType(bonus->fireworkAni.Get());
    EXPECT_TRUE(row->gameObject().activeSelf());
    EXPECT_FALSE(row->IsCounting());
    EXPECT_EQ(Count("Result_Bonus_Sub"), 1);
    EXPECT_EQ(row->scoreText->text, "1,234");
}

// ---- Icons ----------------------------------------------------------------------

struct IconCase {
    std::string name;
    Types type;
    std::int32_t iconIdx;
    // Requests expected as kind:index, in the order made; empty when the row must not ask for an
    // icon.
    std::vector<std::string> calls;
    std::string sprite;  // after a loading icon answered
};
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class LastBonusIconTest : public LastBonusListTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(LastBonusIconTest, EachKindTakesItsIcon) {
    const IconCase& c = GetParam();
    // MAX has no row of its own, so the item row stands in for it.
    PuxsGameLastBonusList* row = Row(c.type == Types::MAX ? Types::ITEM : c.type);
    engine::Image* icon = row->iconImg.Get();
    // A known starting picture makes an untouched icon visible: the cases that ask for nothing
    // must still show scene at the end.
    icon->sprite = engine::Sprite::Create("scene");
    row->SetData(c.type, 2000, c.iconIdx);
    EXPECT_EQ(iconCalls, c.calls);
    EXPECT_EQ(row->scoreText->text, "2,000");
    // Answers the loads only now, after the requests were compared. The item picture does not come
    // this way: it expects item_11005, whereas an answer from here would read loaded_11005.
    for (auto& done : pendingIcons) done(engine::Sprite::Create("loaded_" + std::to_string(c.iconIdx)));
    ASSERT_TRUE(static_cast<bool>(icon->sprite));
    EXPECT_EQ(icon->sprite.name(), c.sprite);
    if (c.type == Types::ITEM) {
        EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{85.0f, 85.0f}));
        EXPECT_EQ(icon->transform().parent()->localScale, (engine::Vector3{1.0f, 1.0f, 1.0f}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastBonusIconTest,
    ::testing::Values(IconCase{"AssistantsShowTheirThumbnail", Types::SUB_CHARACTER_2, 1007, {"profile:1007"},
                               "loaded_1007"},
                      IconCase{"TheItemRowShowsTheItem", Types::ITEM, 11005, {"item:11005"}, "item_11005"},
                      IconCase{"AHigherTypeShowsASkillIcon", Types::MAX, 10, {"skill:10"}, "loaded_10"},
                      IconCase{"LimitRowsKeepTheirPicture", Types::REMAINING_TIME, 3, {}, "scene"},
                      IconCase{"NoIndexNoIcon", Types::SUB_CHARACTER_1, -1, {}, "scene"}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.name; });

TEST_F(LastBonusListTest, AnIconThatLoadsAfterTheRowIsGoneIsDropped) {
    PuxsGameLastBonusList* row = Row(Types::SUB_CHARACTER_1);
    row->SetData(Types::SUB_CHARACTER_1, 10, 1001);
    ASSERT_EQ(pendingIcons.size(), 1u);
    // Destroys the image but leaves the row, so the callback kept in pendingIcons outlives its
    // target. The row's handle then tests false rather than dangling.
    engine::DestroyImmediate(&row->iconImg->gameObject());
    pendingIcons.front()(engine::Sprite::Create("late"));  // must not touch the destroyed image
    EXPECT_FALSE(row->iconImg);
}

// ---- The built-in template ------------------------------------------------------

TEST_F(LastBonusListTest, TheTemplateGivesEveryPartTheCodeReliesOn) {
    // An object that already carries the component gets that one back; BuildLastBonus must not add
    // a second.
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* existing = other->AddComponent<PuxsGameLastBonus>();
    EXPECT_EQ(BuildLastBonus(*other), existing);

    const engine::AnimatorController* controller = bonus->animLastBonus->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->FindClip("AN_LastBonus_BG_Start"), nullptr);
    // The timing tests count their beats from this constant, so the clip and the constant have to
    // agree exactly.
    EXPECT_DOUBLE_EQ(controller->FindClip("AN_LastBonus_BG_Start")->length, LastBonusTemplate::kStartClipSeconds);

    ASSERT_EQ(bonus->bonusList.size(), 5u);
    for (std::size_t i = 0; i < bonus->bonusList.size(); ++i) {
        SCOPED_TRACE(i);
        PuxsGameLastBonusList* row = bonus->bonusList[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->transform().parent()->parent(), &bonusObject->transform());
        // The list type is spelled out because the parts are of different component types, and a
        // plain braced list could not be deduced from them.
        for (const engine::Component* part : std::initializer_list<const engine::Component*>{
                 row->iconImg.Get(), row->scoreText.Get(), row->countText.Get()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetComponentInParent<PuxsGameLastBonusList>(), row);
        }
        ASSERT_TRUE(static_cast<bool>(row->trPanel));
        const auto* animation = row->GetComponent<engine::Animation>();
        ASSERT_NE(animation, nullptr);
        // Both count clips must be on all five rows, the ones that never count down included.
        for (std::string_view clip : PuxsGameLastBonusList::_countAniName) {
            EXPECT_NE(animation->GetState(clip), nullptr);
        }
    }
    // Rows sit apart, so their trails start apart.
    EXPECT_NE(bonus->bonusList[0]->trPanel->position().y, bonus->bonusList[4]->trPanel->position().y);

    ASSERT_TRUE(static_cast<bool>(bonus->lastBonusGainEffect));
    EXPECT_FALSE(bonus->lastBonusGainEffect->activeSelf());
    const engine::Vector3 gain = bonus->lastBonusGainEffect->transform().localPosition;
    EXPECT_EQ((engine::Vector2{gain.x, gain.y}), PuxsGameScoreBase::lastBonusGainEffectPos);
    ASSERT_TRUE(static_cast<bool>(bonus->fireworkAni));
    EXPECT_NE(bonus->fireworkAni->clip(), nullptr);
    // Without this an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(bonus->objFirework.empty());
    for (const auto& firework : bonus->objFirework) EXPECT_FALSE(firework->activeSelf());
}

}  // namespace
}  // namespace tavor::test
