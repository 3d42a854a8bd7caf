/*
 * Builds and tears down the world in which the stage-ready view tests run. SetUp resets the
 * engine, installs texts, creates the bonus-stage store and only then publishes a service table
 * made of raw pointers and callbacks into the fixture. The callbacks read fixture members when
 * they are called, so a test can change a round, record or world stage after SetUp and the next
 * lookup sees it. Tutorial calls travel the other way and are logged as text for the test to
 * compare. TearDown withdraws the table before the store behind it goes away.
 */
#pragma once
// A fresh engine with the stage-ready views' services over real stores: a
// play session, master data (with or without stage maps), the bonus-stage
// store, the player's stage records, and built-in texts that read "<label>"
// as "[<label>]" (the stage number as "Stage {0}").
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"
#include "support/FakeGameServer.h"
#include "ui/popup/TextFixture.h"

namespace tavor::test {

class ViewsFixture : public ::testing::Test {
protected:
    // A power of two, so the value is exact in binary and 64 frames add up to exactly 1.0 with no
    // rounding drift.
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        engine::Engine::ResetForTests();
        InstallBuiltInTextSet();
        AddBuiltInMessages("Scene_Game_Single", {{"Single_Stage_Ready", "Stage {0}"}});
        AddBuiltInMessages("Popup_StageReady", Bracketed({"Mission_Virus", "Mission_Coin", "Mission_Brick",
                                                          "Mission_Bubble", "Mission_Ice", "Mission_Block",
                                                          "Mission_BigCoin", "Mission_Bulb", "Mission_Key",
                                                          "Mission_Time", "Mission_BonusStage"}));
        AddBuiltInMessages("Popup_EventStage", Bracketed({"EventStage_Round1", "EventStage_Round2", "EventStage_Round3"}));
        AddBuiltInMessages("Popup_Mission", Bracketed({"Mission_Msg_29"}));
        Localization::Inst().Initialize();
        GlobalBonusStage::Services bonus;
        // A fixed highest main stage of 10, so the store does not depend on the records a test
        // adds.
        bonus.highestStageMainIndex = [] { return std::optional<std::int32_t>(10); };
        bonusStage = std::make_unique<GlobalBonusStage>(server, master, bonus);
        SetBonusStatus(BonusStageSatus::Free);
        // Must follow the creation of bonusStage, because Services() copies the raw pointer out of
        // the unique_ptr; called earlier it would publish null.
        StageReadyViewServices::Set(Services());
    }
    // The published table goes first: it holds bonusStage's raw pointer and lambdas that capture
    // this, and both would dangle once the store or the fixture is gone.
    void TearDown() override {
        StageReadyViewServices::Set({});
        bonusStage.reset();
        Localization::Destroy();
        engine::Engine::ResetForTests();
    }

    // Pairs each label with its bracketed form, so "Mission_Key" gives {"Mission_Key",
    // "[Mission_Key]"} and a test can tell a looked-up text from a bare label.
    static std::vector<std::pair<std::string, std::string>> Bracketed(std::vector<std::string> labels) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (auto& label : labels) texts.emplace_back(label, "[" + label + "]");
        return texts;
    }

    StageReadyViewServices Services() {
        StageReadyViewServices s;
        s.playInfo = &playInfo;
        s.master = &master;
        s.bonusStage = bonusStage.get();
        s.singleGameInfo = [this] { return &single; };
        s.eventStageRound = [this] { return eventRound; };
        // Returns a pointer into eventRecords, or null for an unknown id. Map nodes stay put when
        // other entries are added, so the pointer holds until its own entry is erased.
        s.eventStageRecord = [this](const std::string& id) -> const proto::Stage* {
            auto it = eventRecords.find(id);
            return it == eventRecords.end() ? nullptr : &it->second;
        };
        // Unlike the record lookup above, this hands out a copy, with nullopt for an unknown id.
        s.eventWorldStage = [this](const std::string& id) -> std::optional<proto::Stage> {
            auto it = worldStages.find(id);
            if (it == worldStages.end()) return std::nullopt;
            return it->second;
        };
        // Both tutorial callbacks append to one list, so the order between them can be checked
        // too; id 3 with true logs "reset 3 true".
        s.resetClearValueOfTutorial = [this](std::int32_t id, bool cleared) {
            tutorialCalls.push_back("reset " + std::to_string(id) + (cleared ? " true" : " false"));
        };
        s.setNeedConditionData = [this](std::int32_t condition, bool on) {
            tutorialCalls.push_back("need " + std::to_string(condition) + (on ? " true" : " false"));
        };
        return s;
    }

    // The master data holds one stage map.
    void GiveMasterMaps() {
        // The reader ignores its input and returns a default MapInfo, which is why the one-letter
        // map data below is enough.
        master.SetStageMapReader([](std::span<const std::uint8_t>) { return std::make_shared<const MapInfo>(); });
        proto::MasterDataRes res;
        (*res.mutable_mapbasedata())["1-1-0"].set_mapdata("m");
        const std::string bytes = res.SerializeAsString();
        ASSERT_TRUE(master.SaveMaster(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
        ASSERT_FALSE(master.MapInfoFromMasterData().empty());
    }

    // Sets the counters from which the store derives its status, each with a maximum of 1. Free
    // leaves 0 of 1 free plays used; Inactive has 1 of 1 used for both free and paid; other values
    // have the free play used and the paid one left. Invalid also clears the received flag.
    void SetBonusStatus(BonusStageSatus status) {
        auto& info = bonusStage->StageInfo();
        info.bRecivedInfo = status != BonusStageSatus::Invalid;
        info.freeMax = 1;
        info.paidMax = 1;
        info.curFreeCount = status == BonusStageSatus::Free ? 0 : 1;
        info.curPaidCount = status == BonusStageSatus::Inactive ? 1 : 0;
        // Stops a status that these counters cannot produce from passing unnoticed. A fatal
        // assertion leaves only this helper, not the calling test.
        ASSERT_EQ(info.BonusStageStatus(), status);
    }
    // Drops back to false so that the next call again goes from false to true.
    void Notice() {
        bonusStage->OnNotifyBonusStage.SetValue(true);
        bonusStage->OnNotifyBonusStage.SetValue(false);
    }

    void AddRecord(std::int32_t main, std::int32_t sub, std::int32_t stars) {
        auto record = std::make_shared<SingleGameInfo::StageData>();
        record->stage.set_star(stars);
        record->mainIndex = main;
        record->subIndex = sub;
        single.stageInfo[main][sub] = record;
    }

    static engine::Engine& Eng() { return engine::Engine::Instance(); }
    void Step(int n = 1) { Eng().RunFrames(n, kFrame); }

    // Declaration order matters: master and playInfo, single and bonusStage are built on members
    // above them, and destruction runs in reverse, so the users go before what they refer to.
    FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-views-test", [] { return std::optional<std::string>(); }};
    GlobalPlayInfo playInfo{server};
    SingleGameInfo single{master};
    std::unique_ptr<GlobalBonusStage> bonusStage;
    // Empty until a test sets it.
    std::optional<std::int32_t> eventRound;
    std::map<std::string, proto::Stage> eventRecords;
    std::map<std::string, proto::Stage> worldStages;
    std::vector<std::string> tutorialCalls;
};

}  // namespace tavor::test
