#pragma once
// The skill manager over a board as a player sees it (real piece views, the
// rules engine, the drain), with master data, the player's characters, a
// scripted random source and recorded skill effects.
//
//   ReadyRows({"R..", "..B"});   // top row first
//   Draws({2, 0});               // the next draws, in the order the skill makes them
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/root/PlayerDataAccess.h"
#include "board/game/PlayFieldFixture.h"
#include "engine/GameObject.h"
#include "skills/manager/PuxSkillManager.h"
#include "support/StageMapBuilder.h"

namespace tavor::testing {

// The attacking character of the versus skill tests.
inline constexpr auto kAttacker = proto::CHARACTER_CODE_DR_02;

// A skill row with its reward type, value and time.
inline gameproto::SkillBaseData SkillRow(std::int32_t rewardType, float value, float rewardTime = 0.0f) {
    gameproto::SkillBaseData row;
    row.set_rewardtype(rewardType);
    row.set_rewardvalue(value);
    row.set_rewardtime(rewardTime);
    return row;
}

// The player's equip slots and ranks; nothing else is asked of it here.
class SkillPlayer final : public PlayerDataAccess {
public:
    std::array<CharacterEquip, 3> equip;  // by GameMode
    std::map<proto::CharacterCode, std::int32_t> ranks;

    void Equip(proto::GameMode mode, std::vector<proto::CharacterCode> codes) {
        for (std::size_t slot = 0; slot < codes.size(); ++slot)
            equip[static_cast<std::size_t>(mode)].code[slot].SetValue(codes[slot]);
    }
    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override { return 0; }
    bool IsEnableAppReview() const override { return false; }
    bool IsConditionAppReviewMultiWinCount() const override { return false; }
    bool IsVisiableReviewPopup() const override { return false; }
    const CharacterEquip* GetAllCharacter(proto::GameMode mode) const override {
        return mode >= 0 && mode < 3 ? &equip[static_cast<std::size_t>(mode)] : nullptr;
    }
    std::int32_t GetCharacterRank(proto::CharacterCode code) const override {
        auto it = ranks.find(code);
        return it == ranks.end() ? 0 : it->second;
    }
    const proto::ItemData* GetItem(proto::ItemCode) const override { return nullptr; }
    void AddItem(proto::ItemCode, const proto::ItemData&) override {}
    void SetMmrPoints(std::int32_t) override {}
    void AddDiamonds(std::int32_t) override {}
    void AddHearts(std::int32_t) override {}
    void AddDoctorMedals(std::int32_t) override {}
    void AddGainBadge(const proto::UserBadgeData&) override {}
    void SetLeagueGrade(std::int32_t) override {}
};

// Each effect is a scene object of its own, so tests see where it stands.
class RecordingSkillEffects final : public PuxSkillEffects {
public:
    struct Shown {
        engine::Vector2 position;
        std::int32_t rewardType = 0;
        proto::CharacterCode user = proto::CHARACTER_CODE_NONE;
        std::int32_t param = 0;
        float scale = 1.0f;
        bool breakEffect = false;
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        engine::Ref<engine::Transform> object;
        float turned = 0.0f;
        proto::ColorType colour = proto::COLOR_TYPE_NONE;
    };
    engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType, proto::CharacterCode user,
                                       float scale, std::int32_t param, bool) override {
        Shown s;
        s.position = position;
        s.scale = scale;
        s.rewardType = rewardType;
        s.user = user;
        s.param = param;
        return Make(s);
    }
    engine::Transform* ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                            proto::BlockType blockType) override {
        Shown s;
        s.position = position;
        s.rewardType = rewardType;
        s.breakEffect = true;
        s.blockType = blockType;
        return Make(s);
    }
    void TurnBurningEffect(engine::Transform& effect, float degrees) override { Find(effect).turned = degrees; }
    void ColorCellParticle(engine::Transform& effect, proto::ColorType color) override { Find(effect).colour = color; }
    void SelectShiftColor(std::int32_t index) override { shiftColors.push_back(index); }

    std::vector<Shown> shown;
    std::vector<std::int32_t> shiftColors;

private:
    engine::Transform* Make(Shown s) {
        auto* object = engine::Engine::Instance().CreateObject("SkillEffect" + std::to_string(shown.size()));
        object->transform().SetPosition({s.position.x, s.position.y, 0.0f});
        s.object = engine::Ref<engine::Transform>(&object->transform());
        shown.push_back(s);
        return &object->transform();
    }
    Shown& Find(const engine::Transform& t) {
        for (auto& s : shown)
            if (s.object.Get() == &t) return s;
        throw std::logic_error("not an effect of this door");
    }
};

class SkillTest : public PlayFieldTest {
protected:
    // The fixture's doors: scripted draws, the recorded server, `effects`,
    // the sounds kept in `skillSounds`.
    PuxSkillManagerServices Services(PuxSkillEffects& shownEffects) {
        PuxSkillManagerServices s{.sounds = skillSounds, .connection = connection};
        s.playInfo = playInfo.get();
        s.master = &master;
        s.player = &player;
        s.random = [this](std::int32_t min, std::int32_t max) {
            bounds.push_back(max - min);
            if (draws.empty()) {
                ++unscriptedDraws;
                return min;
            }
            const std::int32_t d = draws.front();
            draws.pop_front();
            return min + d;
        };
        s.effects = &shownEffects;
        s.server = &server;
        return s;
    }
    void SetUp() override {
        PlayFieldTest::SetUp();
        manager = engine().CreateObject("SkillManager")->AddComponent<PuxSkillManager>();
        manager->SetServices(Services(skillEffects));
        manager->onTaskStart = [this](const PuxSkillManager::TaskStart& t) { started.push_back(t); };
        // The board reads and counts the manager's values.
        PuxGameBoardServices b;
        b.playInfo = playInfo.get();
        b.server = &server;
        b.sound = &sound;
        b.skill = &manager->SkillValues();
        b.counters = &manager->Counters();
        b.pillSkills = &manager->PillSkills();
        b.skillTaps = &manager->SkillTaps();
        b.effects = &effects;
        board->SetServices(b);
    }

    // A board laid out from text rows (top row first), in play, the manager
    // set up on it.
    void ReadyRows(const std::vector<std::string>& rows) {
        const auto width = static_cast<std::int32_t>(rows.front().size());
        const auto height = static_cast<std::int32_t>(rows.size());
        ReadyMap(test::StageMapBuilder(width, height).Rows(rows).Build());
    }
    void ReadyMap(MapInfo map) {
        Ready(std::move(map));
        manager->InitSkillManager(*board);
    }
    void Draws(std::vector<std::int32_t> next) { draws.assign(next.begin(), next.end()); }

    PuxGameLogic& Logic() { return board->gameLogic; }
    BlockPtr BlockAt(int x, int y) { return Logic().MainCellData.At(x, y).block; }
    // The board as text rows, top row first: a virus's colour letter, 'p' a
    // pill, '.' empty, '?' anything else.
    std::vector<std::string> Layout() {
        std::vector<std::string> rows;
        for (int y = Logic().Height() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < Logic().Width(); ++x) {
                const BlockPtr b = BlockAt(x, y);
                if (!b)
                    row += '.';
                else if (b->IsPill())
                    row += 'p';
                else if (b->blockData.IsVirus())
                    row += b->blockData.colorType1 == proto::COLOR_TYPE_RED    ? 'R'
                           : b->blockData.colorType1 == proto::COLOR_TYPE_BLUE ? 'B'
                                                                                : 'v';
                else
                    row += '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Skill break records now queued in the rules engine's result list.
    std::vector<std::shared_ptr<PuxUpdateBreak>> SkillRecords() {
        std::vector<std::shared_ptr<PuxUpdateBreak>> out;
        for (const auto& r : Logic().UpdateResult().resultList) {
            auto b = std::dynamic_pointer_cast<PuxUpdateBreak>(r);
            if (b && b->breakType == PuxUpdateBreak::BREAK_TYPE::Skill) out.push_back(b);
        }
        return out;
    }
    // Runs the frames of `seconds` of game time, one fixed step each, while
    // watching the result list: the skill records seen before each drain.
    std::vector<std::shared_ptr<PuxUpdateBreak>> RunAndCollect(double seconds) {
        std::vector<std::shared_ptr<PuxUpdateBreak>> seen;
        const int frames = static_cast<int>(seconds * 50.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (auto& r : SkillRecords())
                if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
        }
        return seen;
    }

    GlobalMaster master{"/nonexistent/tavor-skills-test", [] { return std::optional<std::string>(); }};
    SkillPlayer player;
    RecordingSkillEffects skillEffects;
    PuxSkillManager* manager = nullptr;
    std::deque<std::int32_t> draws;
    std::vector<std::int32_t> bounds;
    int unscriptedDraws = 0;
    RecordingConnection connection;
    RecordingSounds skillSounds;
    std::vector<PuxSkillManager::TaskStart> started;
};

}  // namespace tavor::testing
