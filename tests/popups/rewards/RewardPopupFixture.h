/*
 * Puts real player data and a real reward helper on top of a small hand-made master table, so that
 * popup tests can check what a reward changes. SetUp builds these in dependency order: master
 * rows, then player data, then the helper, then the subscription that records what the helper
 * applies. Tests pass the result of Services() to a popup and afterwards read the logs that the
 * callbacks filled: credits, barCalls, analytics and SoundLog(). The callbacks capture the
 * fixture, so whatever holds them has to be finished with before the fixture goes away.
 */
#pragma once
// The popup stack over a fresh engine (frames of 0.1 s), the real player
// data on a small master table (characters 1, 2 and 36 with rank gauges of 2
// up to rank 4 and 0 at rank 5; reward groups set per test), the reward
// helper, a table text service, and recorded sounds and analytics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/FakeTextService.h"
#include "assets/text/TextService.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "popups/rewards/RewardPopupServices.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {

inline proto::RewardData Reward(proto::ItemType type, std::int32_t id, std::int32_t quantity) {
    proto::RewardData r;
    r.set_itemtype(type);
    r.set_itemid(id);
    r.set_quantity(quantity);
    return r;
}

class RewardPopupFixture : public PopupFixture {
protected:
    // The base runs first, and each later step uses what the earlier ones made: the player data
    // reads the master rows, the helper is built on the player data, and the subscription needs
    // the helper.
    void SetUp() override {
        PopupFixture::SetUp();
        proto::MasterDataRes part;
        for (const int code : {1, 2, 36}) {
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<proto::CharacterCode>(code));
            // Gauge number 7 is the link between the two tables: the characters name it here and
            // the five rank rows below carry the same number.
            row.set_rankupgaugeno(7);
        }
        for (int rank = 1; rank <= 5; ++rank) {
            auto& row = (*part.mutable_characterrankbasedata())[rank];
            row.set_rankupgaugeno(7);
            row.set_rank(rank);
            row.set_gauge(rank < 5 ? 2 : 0);
        }
        master.SaveMaster(part);
        GlobalMyInfo::Services bar;
        // A constant clock: time as seen by the player data stands still at 10 s, however many
        // frames a test steps.
        bar.unscaledTime = [] { return 10.0; };
        // Any counter other than Coin is logged as "diamond". The last word records the immediate
        // flag.
        bar.addDisplayedValue = [this](ControllerType counter, std::int32_t value, bool immediate) {
            barCalls.push_back(std::string(counter == ControllerType::Coin ? "coin " : "diamond ") +
                               std::to_string(value) + (immediate ? " now" : " kept"));
        };
        my = std::make_unique<GlobalMyInfo>(master, bar);
        my->OnAwake(nullptr);
        my->SetMasterDataCharacter();
        // A start balance of 100 lets a test tell an addition from an overwrite: 30 more coins
        // give 130, not 30.
        my->coins.SetValue(100);
        helper = std::make_unique<PuxRewardHelper>(*my);
        // Each event opens a new inner list, so two rewards applied together give one entry with
        // two strings, and applied separately two entries. Type 1, id 2, quantity 30 reads
        // "1:2x30".
        applied = helper->ApplyItemRewardEventHandler.Subscribe(
            [this](const void*, const ApplyItemRewardEventArgs& args) {
                std::vector<std::string>& raise = credits.emplace_back();
                for (const auto& data : args.applyItemRewardEventDataList)
                    raise.push_back(std::to_string(data.rewardData.itemtype()) + ":" +
                                    std::to_string(data.rewardData.itemid()) + "x" +
                                    std::to_string(data.rewardData.quantity()));
            });
        texts = std::make_shared<FakeTextService>();
        SetTextService(texts);
    }
    // Undoes SetUp in reverse: the subscription is dropped before the helper it listens to, and
    // the helper before the player data it was built on. The base goes last.
    void TearDown() override {
        SetTextService(nullptr);
        applied.Dispose();
        helper.reset();
        my.reset();
        PopupFixture::TearDown();
    }

    // Hands out raw pointers to the fixture's own objects, so the result is usable only between
    // SetUp and TearDown. The tracking callbacks and the flush write to one shared log, which lets
    // a test check their order relative to each other.
    RewardPopupServices Services() {
        RewardPopupServices s{.sounds = sounds};
        s.myInfo = my.get();
        s.rewards = helper.get();
        s.master = &master;
        s.trackCharacterEvent = [this](std::int32_t tag, std::int32_t reason, proto::CharacterCode code) {
            analytics.push_back("character " + std::to_string(tag) + " " + std::to_string(reason) + " " +
                                std::to_string(code));
        };
        s.trackItemEvent = [this](const proto::ItemData& item, std::int32_t reason, std::int32_t mode) {
            analytics.push_back("item " + std::to_string(item.itemtype()) + ":" + std::to_string(item.itemid()) +
                                "x" + std::to_string(item.quantity()) + " " + std::to_string(reason) + " " +
                                std::to_string(mode));
        };
        s.updateUserCharacter = [this](proto::CharacterCode code, std::int32_t rank) {
            analytics.push_back("user " + std::to_string(code) + " rank " + std::to_string(rank));
        };
        s.flushEvents = [this] { analytics.push_back("flush"); };
        return s;
    }

    static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
    }

    GlobalMaster master{"/nonexistent/tavor-reward-popups-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> my;
    std::unique_ptr<PuxRewardHelper> helper;
    engine::Subscription applied;
    std::shared_ptr<FakeTextService> texts;
    // One entry per ApplyRewardItem call: "type:id x quantity" per reward applied.
    std::vector<std::vector<std::string>> credits;
    // The effects played, each as "<key> once" or "<key> loop".
    std::vector<std::string> SoundLog() const {
        std::vector<std::string> log;
        for (const RecordingSounds::Played& p : sounds.played) {
            // A sound of another type fails the test but is still logged, so the log shows the
            // full sequence.
            EXPECT_EQ(p.type, SOUND_DATA_TYPE::Effect) << p.key;
            log.push_back(p.key + (p.play == SOUND_PLAY_TYPE::Once ? " once" : " loop"));
        }
        return log;
    }

    RecordingSounds sounds;
    // The navigation bar's additions: "coin 30 now" / "coin 30 kept".
    std::vector<std::string> barCalls;
    std::vector<std::string> analytics;
};

}  // namespace tavor::test
