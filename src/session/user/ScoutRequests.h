#pragma once
// The scout (character draw) exchanges and the draw's state:
// - the scout-data chain that runs when the scout screen opens: the prices
//   and machine states (`ScoutDataReq`), then the wallet and the whole item
//   inventory (`SyncPropertyReq`); the scout data is applied only when both
//   answered without error;
// - a draw (`ScoutReq`) and its answer (`ScoutRes1_2`), which may also come
//   as the answer to `ScoutReqResult`, asked at most once per draw after a
//   re-login;
// - the state Idle -> Scout_Wait -> Scout -> Result -> Idle kept in the play
//   session;
// - a machine's draw rates (`ScoutPercentReq`) for the rates popup;
// - the costume-ticket pick after a draw (`PickScoutCharacterCostumeReq`),
//   only sent and answered here (the picker applies it), and the tutorial's
//   doctor choice (`ScoutTutorialReq`), applied to the player data on
//   success;
// - the banner of the machine on screen: `ScoutBannerSigC` out, the push
//   `ScoutBannerSigS` back, its picture downloaded; a banner answer or
//   picture that arrives after a newer one, or after the screen stopped
//   listening, is dropped.
//
// A draw's answer whose error is neither 5000 (every character at the top
// rank: "All_Upgrade") nor 3006 (not enough coins: silent) shows the error
// box of NETWORK_ERROR (9), as a draw that got no answer does.
//
// A successful draw's prize is not written here: the result views add the
// items and write the character after showing it.
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; a reply that arrives after this object is gone, or
// for a draw no longer awaited, is dropped. The request API, the player
// data, the play session and the boxes must outlive this object (the banner
// listening ends with it).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/render/Texture.h"
#include "foundation/RequiredHooks.h"
#include "roles/BusyIndicator.h"
#include "session/SessionUi.h"

namespace tavor {

// What the screen plays after a successful draw.
struct ScoutDrawResult {
    // The drawn character was not owned before the draw.
    bool isNew = false;
    // Not empty: these items are shown and `character` is not.
    std::vector<proto::ItemData> items;
    // The character as the answer gives it, when no items show.
    std::optional<proto::CharacterData> character;
    // The costume tickets among the items: the picker is filled for each.
    int costumeTickets = 0;
    // The answer itself.
    proto::ScoutRes1_2 answer;
};

// One line of the draw-rates list: a group's heading, or a character's rate.
struct ScoutRateRow {
    enum class Kind { Heading, Rate };
    Kind kind = Kind::Rate;
    // A label of the scout screen's message file: a heading's ("Scout_Dr",
    // "Scout_Support"), or "ScoutInfo_Rank_Max" for a character at the top
    // rank (rate 0); empty for a rate shown as a number.
    std::string label;
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
    // "{0}%" with the rate in the language's number format; empty otherwise.
    std::string rateText;

    friend bool operator==(const ScoutRateRow&, const ScoutRateRow&) = default;
};

// The rates list: the doctors (codes 1 to 35) under their heading, then the
// assistants (1000 to 1057) under theirs, each group in the order received
// and only when it has an entry; other codes are not shown.
std::vector<ScoutRateRow> ScoutRateRows(const google::protobuf::RepeatedPtrField<proto::ScoutPercentData>& rates,
                                        std::string_view languageCode);

// Spends a costume ticket on a doctor (`PickScoutCharacterCostumeReq`), with
// the input blocker; `onDone` with the outcome (false: no reply or an
// error). The reply's own character and costume are not read.
void SendScoutCostumePick(GameServerRequests& server, proto::CharacterCode doctor,
                          std::function<void(bool ok)> onDone);

class ScoutRequests final : public HookOwner {
public:
    // Roles first; the hooks are required unless marked optional.
    struct Services {
        // The small spinner during each request of the chain.
        BusyIndicator& indicator;
        // The scout data to show: prices and the two machine flags.
        std::function<void(const proto::ScoutGroup&)> onScoutData{};
        // The scout tickets held, for the screen.
        std::function<void(std::int32_t tickets)> onTicketCount{};
        // A successful draw to play; the screen calls `ResultShown` after it.
        std::function<void(const ScoutDrawResult&)> onDraw{};
        // Optional: a draw ended without a result (no answer or an error),
        // after the reset to Idle and before its box.
        std::function<void()> onDrawFailed{};
        // What a draw cost: how far the paid currency (or the ticket count)
        // fell. Not called for a currency draw answered without a wallet.
        std::function<void(proto::ItemType paidWith, std::int32_t spent)> onDrawCost{};
        // The banner: its picture downloaded (an empty texture when the
        // download failed), shown with the text of a label of the scout
        // screen's message file, or hidden.
        std::function<void(const std::string& url, std::function<void(engine::Texture)> onTexture)> downloadTexture{};
        std::function<void(const engine::Texture& picture, const std::string& messageLabel)> showBanner{};
        std::function<void()> hideBanner{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("onScoutData", onScoutData)
                .Need("onTicketCount", onTicketCount)
                .Need("onDraw", onDraw)
                .Need("onDrawCost", onDrawCost)
                .Need("downloadTexture", downloadTexture)
                .Need("showBanner", showBanner)
                .Need("hideBanner", hideBanner);
        }
    };

    // Where a rates request comes from: the scout screen shows a failure,
    // the price confirmation of a draw does not.
    enum class RatesFrom { ScoutScreen, PriceConfirmation };
    using OnRates = std::function<void(const google::protobuf::RepeatedPtrField<proto::ScoutPercentData>& rates,
                                       proto::ScoutType machine)>;

    // The scout state is the play session's (`scoutState`).
    ScoutRequests(GameServerRequests& server, GlobalMyInfo& myInfo, GlobalPlayInfo& play, SessionUi& boxes,
                  Services services);
    ~ScoutRequests();
    ScoutRequests(const ScoutRequests&) = delete;
    ScoutRequests& operator=(const ScoutRequests&) = delete;

    std::string HookOwnerName() const override { return "ScoutRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The scout-data chain. A missing reply (INVALID_RESPONSE) or an error
    // shows its box and runs `onError` once the box is closed; success runs
    // `onDone`.
    void LoadScoutData(std::function<void()> onDone, std::function<void()> onError);
    // The scout data last applied; none before the first.
    const std::optional<proto::ScoutGroup>& ScoutData() const { return _scoutData; }

    // Starts a draw paid with `payItemType` (a ticket draw pays with
    // ITEM_TYPE_GAME_ITEM). Only from Idle; false otherwise (nothing sent).
    bool Draw(proto::ItemType payItemType);
    // A re-login completed: while waiting for a draw's first answer the
    // result is asked again once; any other wait resets to Idle.
    void OnRelogin();
    // The screen has shown the draw's result: Scout -> Result.
    void ResultShown();
    // The player closed the result: Result -> Idle.
    void CloseResult();
    // Clears the flags; a wait goes back to Idle.
    void Reset();

    bool RequestSent() const { return _sent; }
    bool ReplyReceived() const { return _received; }
    bool AskedAgain() const { return _askedAgain; }

    // ---- Rates ----
    // The machine's draw rates, with the input blocker; a reply without
    // error opens the rates popup (`onRates`). From the scout screen a
    // failure shows the error box with its code (INVALID_RESPONSE for no
    // reply); from the price confirmation it shows nothing.
    void RequestScoutPercent(proto::ScoutType machine, RatesFrom from, OnRates onRates);

    // ---- Tutorial ----
    // The doctor chosen in the tutorial, with the input blocker. On success,
    // for the code granted: the doctor in the player's own single-play doctor
    // slot drops to rank 0 in the player data, the session's main
    // character becomes the granted one at rank 1, the player data holds it
    // at rank 1 with an empty gauge in slot 0 of single and versus play, the
    // profile picture becomes its code, and `onChosen` runs (the choice
    // closes). A failure shows the error box above the tutorial (code 3 for
    // no reply) and runs `onFailed` (the confirm button is enabled again).
    void ChooseTutorialDoctor(proto::CharacterCode doctor, std::function<void(proto::CharacterCode)> onChosen,
                              std::function<void()> onFailed);

    // ---- Banner ----
    // The scout screen opens: it listens for banner answers unless a
    // listener of them exists already, and asks for the machine's banner.
    void StartBanner(proto::ScoutType machine);
    // The machine on screen changed.
    void SwitchBanner(proto::ScoutType machine);
    // The scout screen is hidden: its listener goes; answers and pictures
    // still on their way are dropped.
    void StopBanner();
    bool IsListeningForBanner() const { return _bannerListener != 0; }
    // A banner answer: an error or no address hides the banner; otherwise
    // the picture is downloaded and shown with the answer's label, or the
    // banner hidden when no picture came.
    void OnScoutBannerSigS(const proto::ScoutBannerSigS& sig);

private:
    struct Wallet;
    void Ask(const google::protobuf::Message& request);
    void OnScoutReply(std::uint64_t draw, const std::optional<proto::ScoutRes1_2>& res);
    void ApplyReplyState(const proto::ScoutRes1_2& res);
    void PlayDraw(const proto::ScoutRes1_2& res, bool isNew);
    void ShowErrorThen(proto::ErrorCode code, std::function<void()> then);
    void DrawFailed();
    void SetWaiting(bool on);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    GlobalPlayInfo& _play;
    ScoutState& _state;
    SessionUi& _boxes;
    Services _services;
    std::optional<proto::ScoutGroup> _scoutData;
    proto::ItemType _paidWith = proto::ITEM_TYPE_NONE;
    // The draw being waited for; answers of older draws are dropped.
    std::uint64_t _draw = 0;
    bool _sent = false;
    bool _received = false;
    bool _askedAgain = false;
    GameServerRequests::SubscriptionId _bannerListener = 0;
    // The banner answer being shown; pictures of older ones are dropped.
    std::uint64_t _banner = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
