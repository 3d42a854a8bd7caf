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
//   session.
//
// A draw's answer whose error is neither 5000 (every character at the top
// rank: "All_Upgrade") nor 3006 (not enough coins: silent) shows the code it
// carries; only a draw that got no answer shows NETWORK_ERROR (9).
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; a reply that arrives after this object is gone, or
// for a draw no longer awaited, is dropped. The request API, the player
// data, the state and the boxes must outlive this object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/UserData.h"
#include "foundation/RequiredHooks.h"
#include "session/SessionUi.h"

namespace tavor {

// What the screen plays after a successful draw.
struct ScoutDrawResult {
    // The drawn character was not owned before the draw.
    bool isNew = false;
    // Not empty: these items are shown and `character` is not.
    std::vector<proto::ItemData> items;
    // The character as shown: a new one at the received rank with gauge 0
    // and no costume, an owned one as received.
    std::optional<proto::CharacterData> character;
    // An owned character whose received rank differs from the one held.
    bool rankedUp = false;
    // An item of the draw is a costume ticket: the picker opens.
    bool costumeTicket = false;
};

class ScoutRequests final : public HookOwner {
public:
    // All required.
    struct Services {
        // The small waiting indicator during each request of the chain.
        std::function<void(bool on)> waitingIndicator;
        // The scout data to show: prices and the two machine flags.
        std::function<void(const proto::ScoutGroup&)> onScoutData;
        // The scout tickets held, for the screen.
        std::function<void(std::int32_t tickets)> onTicketCount;
        // A successful draw to play; the screen calls `ResultShown` after it.
        std::function<void(const ScoutDrawResult&)> onDraw;
        // What a draw cost: how far the paid currency (or the ticket count)
        // fell. Not called for a currency draw answered without a wallet.
        std::function<void(proto::ItemType paidWith, std::int32_t spent)> onDrawCost;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("waitingIndicator", waitingIndicator)
                .Need("onScoutData", onScoutData)
                .Need("onTicketCount", onTicketCount)
                .Need("onDraw", onDraw)
                .Need("onDrawCost", onDrawCost);
        }
    };

    ScoutRequests(GameServerRequests& server, GlobalMyInfo& myInfo, ScoutState& state, SessionUi& boxes,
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

private:
    struct Wallet;
    void Ask(const google::protobuf::Message& request);
    void OnScoutReply(std::uint64_t draw, const std::optional<proto::ScoutRes1_2>& res);
    void ApplyReplyState(const proto::ScoutRes1_2& res);
    void PlayDraw(const proto::ScoutRes1_2& res, bool isNew);
    void ShowErrorThen(proto::ErrorCode code, std::function<void()> then);
    void SetWaiting(bool on);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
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
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
