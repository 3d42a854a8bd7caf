#pragma once
// The mission panel of the bonus stage: every piece that matches a target
// counts the target up (never down, never ticked off) and earns coins; each
// gain shows its new total 0.8 s later, on a task of the app-wide runner
// (it outlives the panel). Each time the board has been emptied of viruses
// the board runs `GoToNextRound`, which grants 5 more pills and rewrites the
// round label, and then builds a new map. The gauge follows the player's
// viruses of the current board.
//
// Counting never clears the panel: only `ForceToClearAllMission` does.
//
// Threading: main thread only. The round change is a task of this
// component; the coin shows run on the app-wide task runner and touch the
// widgets through references that go empty with them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "GameBase.pb.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Text.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "rules/map/MapInfo.h"
#include "stage/missions/PuxsGameLeftVirus.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

struct PuxsGameMissionBonusServices {
    // Roles first; the hooks start empty. The coin's sound plays on the
    // effect channel, also after the panel is gone, so the sounds outlive it.
    Sounds& sounds;
    // The round label's rich text.
    Texts& texts;
    // The system table (the coin ratios). Required.
    std::function<const proto::SystemBaseData*()> systemBaseData{};
    // The bonus-stage play being played was paid for. Required.
    std::function<bool()> isPaidPlay{};
    // The stage the rules engine plays (its pill limit grows each round).
    // Required.
    std::function<MapInfo*()> rulesMap{};
    // A number in the player's format; unset: NumberExtensions.
    // optional: NumberExtensions formats in the player's language, as the client does
    std::function<std::string(std::int32_t)> numberText{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("systemBaseData", systemBaseData)
            .Need("isPaidPlay", isPaidPlay)
            .Need("rulesMap", rulesMap);
    }
};

class PuxsGameMission_BonusStage : public PuxsGameMission_Base {
public:
    static constexpr float kCoinShowDelay = 0.8f;
    static constexpr float kRoundAnimWait = 0.25f;
    static constexpr float kGaugeResetWait = 0.15f;
    static constexpr float kRoundEndWait = 1.5f;
    static constexpr std::int32_t kRoundPills = 5;
    // Message file Popup_BonusStage (45).
    static constexpr std::string_view kRoundFile = "Popup_BonusStage";
    static constexpr std::string_view kRoundLabel = "BonusStage_Ingame_Round_Plural";

    PuxsGameMission_BonusStage() = default;
    PuxsGameMission_BonusStage(const PuxsGameMission_BonusStage& other);

    // Also subscribes, for the panel's lifetime, to the player's virus
    // counts (the gauge's maximum and left count).
    void SetBonusServices(PuxsGameMissionBonusServices services);

    std::string HookOwnerName() const override { return "PuxsGameMission_BonusStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnInit(PuxGameField* field) override;
    void InitMissionBlock() override;
    // Counts the piece up on the first matching block and earns coins.
    PuxGameMissionBlock* CheckMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                           proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                           std::int32_t hp) override;
    void GainCoin(std::int32_t num);
    // Waits 0.8 s, then shows `coin` with the sound and the effects.
    engine::Task ShowCoinEffect(std::int32_t coin);
    void RefreshRoundText();
    // Starts the round change (a running one is left to finish).
    void StartGoToNextRound();
    bool IsGoToNextRoundRunning() const;
    engine::Task GoToNextRound();

    std::int32_t GainTotalCoin() const { return _gainTotalCoin; }
    std::int32_t CoinRatio() const { return _coinRatio; }
    std::int32_t Round() const { return _round; }

    engine::Ref<engine::Animation> _animMission;
    engine::Ref<engine::Text> _textCoin;
    engine::Ref<engine::Text> _textRound;
    engine::Ref<engine::GameObject> _coinIcon;
    engine::Ref<engine::GameObject> _coinGetEffect;
    engine::Ref<PuxsGameLeftVirus> _virusGauge;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::string NumberText(std::int32_t number) const;
    PuxsGameLeftVirusGauge* Gauge() const;

    // Empty until installed: the panel then counts coins but shows no coin
    // sound and grows no pill limit.
    std::optional<PuxsGameMissionBonusServices> _bonus;
    engine::Subscription _maxSubscription;
    engine::Subscription _leftSubscription;
    engine::TaskHandle _nextRound;
    std::int32_t _gainTotalCoin = 0;
    std::int32_t _coinRatio = 0;
    std::int32_t _round = 1;
};

}  // namespace tavor
