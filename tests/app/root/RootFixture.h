#pragma once
// A fresh engine, preference store, notification recorder and root per test,
// with the root's templates and the game's scene names registered as empty
// scenes; and a player-data store that the tests fill by hand.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/PubSubSystem.h"
#include "app/root/Global.h"
#include "app/root/GlobalTemplates.h"
#include "app/root/PlayerDataAccess.h"
#include "app/scene/GlobalScene.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/WallClock.h"
#include "platform/device/LocalNotifications.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::test {

// The player data as the root and the play session see it, filled by hand.
class FakeMyInfo final : public GlobalBase, public PlayerDataAccess {
public:
    std::int64_t heartFullMs = 0;
    // Read once per call of GetRemainingHeartFullTimeMilliseconds, in turn;
    // the last value stays.
    mutable std::vector<std::int64_t> heartFullReads;
    bool appReview = true;
    bool multiWinCondition = false;
    bool reviewPopup = false;
    std::array<CharacterEquip, 3> equip;  // by GameMode
    std::map<proto::CharacterCode, std::int32_t> ranks;

    std::int32_t mmrPoints = 0;
    std::int32_t diamonds = 0;
    std::int32_t hearts = 0;
    std::int32_t doctorMedals = 0;
    std::map<proto::ItemCode, proto::ItemData> items;
    std::vector<proto::UserBadgeData> gainBadgeList;
    std::int32_t leagueGrade = 0;

    void Equip(proto::GameMode mode, std::initializer_list<proto::CharacterCode> codes) {
        std::size_t slot = 0;
        for (const auto code : codes) equip[static_cast<std::size_t>(mode)].code[slot++].SetValue(code);
    }

    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override {
        if (heartFullReads.empty()) return heartFullMs;
        const std::int64_t v = heartFullReads.front();
        if (heartFullReads.size() > 1) heartFullReads.erase(heartFullReads.begin());
        return v;
    }
    bool IsEnableAppReview() const override { return appReview; }
    bool IsConditionAppReviewMultiWinCount() const override { return multiWinCondition; }
    bool IsVisiableReviewPopup() const override { return reviewPopup; }
    const CharacterEquip* GetAllCharacter(proto::GameMode mode) const override {
        return mode >= 0 && mode < 3 ? &equip[static_cast<std::size_t>(mode)] : nullptr;
    }
    std::int32_t GetCharacterRank(proto::CharacterCode code) const override {
        auto it = ranks.find(code);
        return it == ranks.end() ? 0 : it->second;
    }
    const proto::ItemData* GetItem(proto::ItemCode code) const override {
        auto it = items.find(code);
        return it == items.end() ? nullptr : &it->second;
    }
    void AddItem(proto::ItemCode code, const proto::ItemData& item) override { items[code] = item; }
    void SetMmrPoints(std::int32_t points) override { mmrPoints = points; }
    void AddDiamonds(std::int32_t amount) override { diamonds += amount; }
    void AddHearts(std::int32_t amount) override { hearts += amount; }
    void AddDoctorMedals(std::int32_t amount) override { doctorMedals += amount; }
    void AddGainBadge(const proto::UserBadgeData& badge) override { gainBadgeList.push_back(badge); }
    void SetLeagueGrade(std::int32_t grade) override { leagueGrade = grade; }
};

class RootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        notifications = std::make_shared<platform::RecordingLocalNotifications>();
        platform::SetLocalNotifications(notifications);
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        platform::SetPreferences(prefs);
        wallClock = std::make_shared<platform::ManualWallClock>(std::chrono::system_clock::time_point(
            std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}.time_since_epoch()));
        platform::SetWallClock(wallClock);
        RegisterGlobalTemplates(engine().resources());
        for (const char* name : SceneNames()) engine().scenes().RegisterScene(name, [](engine::Scene&) {});
    }
    // The scenes the engine has (BuddyPopup is not among them).
    virtual std::vector<const char*> SceneNames() const {
        return {GlobalScene::EmptySceneName, "LoginScene", "LobbyScene", "PuxsGameScene",
                "PuxmMainScene",             "PuxmGameScene", "ScoutPopup", "Cutscene"};
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        Global::Destroy();
        Global::SetServices({});
        Global::UseGameObejct = true;
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        PubSubSystem::RemoveAllListeners();
        platform::SetLocalNotifications(nullptr);
        platform::SetPreferences(nullptr);
        platform::SetWallClock(nullptr);
    }

    static engine::Engine& engine() { return engine::Engine::Instance(); }

    // The root made with `services`, a FakeMyInfo in its player-data slot
    // unless `myInfoSlot` keeps the slot as `services` has it (the real
    // store by default).
    enum class MyInfoSlot { Fake, AsGiven };
    Global& MakeRoot(GlobalServices services = {}, MyInfoSlot myInfoSlot = MyInfoSlot::Fake) {
        if (myInfoSlot == MyInfoSlot::Fake) {
            services.slots.MyInfo = [this](Global&) {
                auto store = std::make_unique<FakeMyInfo>();
                myInfo = store.get();
                return store;
            };
        }
        Global::SetServices(std::move(services));
        return Global::Inst();
    }

    // Runs frames of `seconds` until `done` holds; fails at the bound.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 600, double seconds = 1.0 / 60.0) {
        ASSERT_TRUE(engine().RunUntil(done, maxFrames, seconds)) << "not reached within " << maxFrames << " frames";
    }

    std::shared_ptr<platform::RecordingLocalNotifications> notifications;
    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::shared_ptr<platform::ManualWallClock> wallClock;
    FakeMyInfo* myInfo = nullptr;
};

}  // namespace tavor::test
