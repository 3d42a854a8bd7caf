#pragma once
// The season-change popup of the versus lobby: it shows the MMR the season
// reset took (counting it down from the old figure to the adjusted one)
// while it counts up the coins paid for it, with the coins-per-point rate in
// its notice. Its count always lasts `coinUpDuration` (1 s), however far the
// MMR fell; a reward of 0 ends it at once with the final figures. OK shows
// once the count has ended; OK clears the lobby's `objLeagueChange` and
// puts the main character back. The popup changes no wallet or MMR value:
// it only shows the figures (the coin gain goes to analytics).
//
// The in-clip has no events of its own here: when it has played (or at
// once without one) the trophy's active clip plays and the count starts,
// as the clip's two events would.
//
// Log line: "league change: counted <mmr> mmr, <coins> coins".
//
// Threading: main thread only; the count is a task of the popup.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxmMainScene;

class LeagueChange2 : public PopupBase, public HookOwner {
public:
    static constexpr const char* ANINAME_LEAGUE_CHANGE_TROPHY_IDLE = "AN_League_M_Change_Trophy_Idle";
    static constexpr const char* ANINAME_LEAGUE_CHANGE_TROPHY_ACTIVE = "AN_League_M_Change_Trophy_Active";
    static constexpr std::int32_t PropertyReasonMmrReset = 16;  // G_MMR_RESET
    static constexpr std::int32_t PropertyCoin = 1;

    struct Args {
        PuxmMainScene* mainScene = nullptr;
        std::int32_t oldMmrPoints = 0;
        std::int32_t adjustmentMmrPoints = 0;
        std::int32_t rewardGold = 0;
        std::int32_t coinPerMmrPoint = 0;
    };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The question's blocker, hidden once the popup shows.
        BusyIndicator& indicator;
        // The player's stored coins (read only).
        PlayerData& player;
        // The main model at the league-change place showing the versus
        // doctor (no costume, state NONE), and active; its state; its
        // return to the previous place.
        std::function<void()> showCharacter{};
        std::function<void()> setCharacterJump{};
        std::function<void()> restoreCharacter{};
        std::function<void(std::int32_t type, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                           const std::string& detail)>
            trackPropertyEvent{};
        // "Multi_History_CoinBonus_Info" of Popup_Multi with the rate.
        std::function<std::string(std::int32_t coinPerMmrPoint)> noticeText{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("trackPropertyEvent", trackPropertyEvent)
                .Need("noticeText", noticeText);
        }
    };

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "LeagueChange2"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

    // Clip events.
    void OnEventStartMmrToCoin();
    void OnPlayTrophyAnimation(const std::string& clipName);
    // A SOUND_MAIN_PUXM key: the count's two loops on the looping effect
    // channel, every other key once.
    void PlaySound(const std::string& key);

    // The figures shown now, and whether the count has ended.
    std::int32_t ShownMmr() const { return _shownMmr; }
    std::int64_t ShownCoins() const { return _shownCoins; }
    bool CountEnded() const { return _countEnded; }

    engine::Ref<engine::Animation> leagueChangeAnim;
    engine::Ref<engine::Animation> leagueChangeTrophyActiveAnim;
    engine::Ref<engine::GameObject> coinUpParticle;
    engine::Ref<engine::Text> mmrTxt;
    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::Text> noticeTxt;
    PuxmMainScene* mainScene = nullptr;
    std::int32_t adjustmentMmrPoints = 0;
    std::int32_t oldMmrPoints = 0;
    std::int64_t rewardGold = 0;
    float coinUpDuration = 1.0f;
    std::int32_t coinPerMmrPoint = 0;
    // How long the coin particle plays (the count's length).
    float coinParticleDuration = 0.0f;

protected:
    void OnDestroy() override;

private:
    engine::Task CoInClip();
    engine::Task CoCoinCounting(float duration, std::int32_t fromMmr, std::int32_t toMmr, std::int64_t fromCoins,
                                std::int64_t toCoins);
    void SetTexts(std::int32_t mmr, std::int64_t coins);

    std::optional<Services> _services;
    engine::TaskHandle _counting;
    engine::TaskHandle _inClip;
    std::int32_t _shownMmr = 0;
    std::int64_t _shownCoins = 0;
    bool _countEnded = false;
};

}  // namespace tavor
