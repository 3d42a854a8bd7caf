#pragma once
// The built-in last bonus on a fresh engine, bound to a stage field, over a
// real play session. The board's remaining count and bonus, the applied
// assistant skills and the master score maps are the test's; sounds, sound
// stops, trails and the play state's changes are recorded with the engine
// time they happened at. Trails fly on the engine clock (start delay +
// flight time) unless a test picks another trail door. Numbers are written
// as in "en-US".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "skills/effects/PuxEffectManager.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/LastBonusTemplate.h"
#include "stage/result/PuxsGameLastBonus.h"
#include "support/FakeGameServer.h"

namespace tavor::test {

// An assistant skill applied in the game.
inline PuxSkillManager::SkillInfo AppliedSkill(std::int32_t character, proto::RewardType reward, float value) {
    PuxSkillManager::SkillInfo info;
    info.characterCode = static_cast<proto::CharacterCode>(character);
    info.skillData.set_rewardtype(reward);
    info.skillData.set_rewardvalue(value);
    return info;
}

// Hands each play ("Last_Bonus_Count", "...(loop)" for a loop on the loop
// channel) and each stop ("stop:<channel>") to `record`, in order.
class BonusRecordSounds final : public Sounds {
public:
    using Sounds::Play;
    explicit BonusRecordSounds(std::function<void(std::string)> record) : _record(std::move(record)) {}
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        constexpr std::string_view kGroup = "SOUND_GAME_PUXS.";
        if (key.starts_with(kGroup)) key.remove_prefix(kGroup.size());
        _record(std::string(key) +
                (type == SOUND_DATA_TYPE::EffectLoop && play == SOUND_PLAY_TYPE::Loop ? "(loop)" : ""));
    }
    void Stop(SOUND_DATA_TYPE type) override { _record("stop:" + std::to_string(static_cast<int>(type))); }
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::function<void(std::string)> _record;
};

// A game item's icon is "item_<code>"; each one asked goes to `record` as
// "item:<code>". Nothing else is known.
class BonusRecordItems final : public Items {
public:
    explicit BonusRecordItems(std::function<void(std::string)> record) : _record(std::move(record)) {}
    engine::Sprite Icon(proto::ItemCode code) const override {
        _record("item:" + std::to_string(static_cast<int>(code)));
        return engine::Sprite::Create("item_" + std::to_string(static_cast<int>(code)));
    }
    engine::Sprite Icon(std::int32_t, proto::ItemType) const override { return {}; }
    std::string Name(proto::ItemCode) const override { return {}; }
    std::int32_t Quantity(proto::ItemCode) const override { return 0; }
    std::optional<std::int32_t> HeldQuantity(proto::ItemCode) const override { return std::nullopt; }
    const proto::InReadyGameItemBaseData* Row(proto::ItemCode) const override { return nullptr; }

private:
    std::function<void(std::string)> _record;
};

class LastBonusFixture : public ::testing::Test {
public:
    // How the trail door treats a trail.
    enum class TrailDoor {
        Fly,               // lands after its start delay and flight time
        LandAtOnce,        // reports the landing inside the call (an effect manager without particle)
        Refuse,            // not handed to an effect manager
        Unset,             // no door
        ManagerNoParticle  // a real effect manager that has no trail pool
    };

protected:
    static constexpr double kFrame = 0.01;
    using BonusTypes = PuxsGameLastBonusList::BonusTypes;


    struct Event {
        std::string what;
        double time = 0;
        float score = 0;  // User 0's displayed score at that moment
    };
    struct TrailCall {
        engine::Vector3 start;
        engine::Vector3 end;
        float waitTime = 0;
        float animTime = 0;
        float scoreAtCall = 0;
    };

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        NumberExtensions::SetPlatformLanguageSource([] { return std::string("en-US"); });
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        UseStage(2);
        fieldObject = engine::GameObject::Create("Field");
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxsGameField>();
        bonusObject = engine::GameObject::Create("LastBonus");
        bonus = BuildLastBonus(*bonusObject);
        bonus->SetServices(Services());
        bonus->OnInit(*field);
        stateWatch = playInfo->gameState.SubscribeChanges(
            [this](const GameState& s) { Record("state:" + std::string(GameStateName(s))); });
    }
    void TearDown() override {
        stateWatch.Dispose();
        engine::Engine::ResetForTests();
        NumberExtensions::SetPlatformLanguageSource(nullptr);
    }

    PuxsGameLastBonusServices Services() {
        PuxsGameLastBonusServices s{.sounds = sounds, .items = items};
        s.playInfo = playInfo.get();
        s.remaining = [this] { return remaining; };
        s.subSkillApplyData = [this] { return skills; };
        s.showLastBonusTrail = [this](engine::Vector3 start, engine::Vector3 end, float wait, float anim,
                                      std::function<void()> land) {
            return Trail(start, end, wait, anim, std::move(land));
        };
        s.lastBonusGainEffectPos = [this] { return gainPos; };
        s.list.scoreTable = [this] { return &scoreTable; };
        s.list.profileThumbnailIcon = [this](std::int32_t code, std::function<void(engine::Sprite)> done) {
            iconCalls.push_back("profile:" + std::to_string(code));
            pendingIcons.push_back(std::move(done));
        };
        s.list.characterSkillIcon = [this](std::int32_t code, std::function<void(engine::Sprite)> done) {
            iconCalls.push_back("skill:" + std::to_string(code));
            pendingIcons.push_back(std::move(done));
        };
        return s;
    }

    void UseTrailDoor(TrailDoor door) {
        trailDoor = door;
        PuxsGameLastBonusServices s = Services();
        if (door == TrailDoor::Unset) s.showLastBonusTrail = nullptr;
        if (door == TrailDoor::ManagerNoParticle) {
            engine::GameObject* obj = engine::GameObject::Create("PuxEffectManager");
            engine::Ref<PuxEffectManager> manager(obj->AddComponent<PuxEffectManager>());
            s.showLastBonusTrail = [this, manager](engine::Vector3 start, engine::Vector3 end, float wait, float anim,
                                                   std::function<void()> land) {
                trails.push_back({start, end, wait, anim, Score()});
                PuxEffectManager* m = manager.Get();
                if (!m) return false;
                m->ShowLastBonusTrail(start, end, wait, anim, std::move(land));
                return true;
            };
        }
        bonus->SetServices(std::move(s));
    }

    bool Trail(engine::Vector3 start, engine::Vector3 end, float wait, float anim, std::function<void()> land) {
        trails.push_back({start, end, wait, anim, Score()});
        Record("trail");
        switch (trailDoor) {
            case TrailDoor::LandAtOnce:
                land();
                return true;
            case TrailDoor::Refuse:
                return false;
            default:
                engine::Engine::Instance().tasks().Start(Flight(wait + anim, std::move(land)));
                return true;
        }
    }
    static engine::Task Flight(double seconds, std::function<void()> land) {
        co_await engine::WaitForSeconds(seconds);
        land();
    }

    // A stage of play type 1 (time) or 2 (pills).
    void UseStage(std::int32_t playType) {
        auto map = std::make_shared<MapInfo>();
        map->id = "1-1-0";
        map->rule.playType = playType;
        playInfo->PuxMapData = std::move(map);
    }
    void SetScore(float score) { playInfo->User[0].score.SetValue(score); }
    float Score() const { return playInfo->User[0].score.Value(); }

    void Record(std::string what) {
        events.push_back({std::move(what), engine::Engine::Instance().time().time(), Score()});
    }
    // Runs frames until the play state is Result; false past 10 s.
    bool RunToResult() {
        return engine::Engine::Instance().RunUntil([this] { return playInfo->gameState.Value() == GameState::Result; },
                                                   1000, kFrame);
    }
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }

    PuxsGameLastBonusList* Row(BonusTypes type) const {
        return bonus->bonusList[static_cast<std::size_t>(type)].Get();
    }
    bool RowShown(BonusTypes type) const { return Row(type)->gameObject().activeSelf(); }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    BonusRecordSounds sounds{[this](std::string what) { Record(std::move(what)); }};
    BonusRecordItems items{[this](std::string call) { iconCalls.push_back(std::move(call)); }};
    engine::GameObject* fieldObject = nullptr;
    PuxsGameField* field = nullptr;
    engine::GameObject* bonusObject = nullptr;
    PuxsGameLastBonus* bonus = nullptr;
    engine::Subscription stateWatch;

    LastBonusRemaining remaining;
    std::vector<PuxSkillManager::SkillInfo> skills;
    proto::DrQuilloBaseData::Score scoreTable;
    std::optional<engine::Vector2> gainPos;
    TrailDoor trailDoor = TrailDoor::Fly;
    std::vector<Event> events;
    std::vector<TrailCall> trails;
    std::vector<std::string> iconCalls;
    std::vector<std::function<void(engine::Sprite)>> pendingIcons;
};

}  // namespace tavor::test
