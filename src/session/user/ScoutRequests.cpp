/*
 * Sends the scout screen's requests and passes what comes back to the player data, the play
 * session and the screen's hooks. A draw goes from `Draw` through `Ask` to `OnScoutReply`, which
 * drops answers not awaited, applies the balances and hands the prize to `PlayDraw`. The state
 * must then pass through `ResultShown` and `CloseResult` before another draw can start. The
 * class's reply callbacks hold a weak pointer to `_alive` and do nothing once the object is gone.
 * Two counters, `_draw` and `_banner`, move on whenever earlier answers or pictures must stop
 * counting.
 */
#include "session/user/ScoutRequests.h"

#include <utility>

#include "assets/text/NumberExtensions.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

namespace {
// The ticket a draw is paid with; `kCostumeTicket` below is a prize that `PlayDraw` counts among
// the drawn items.
constexpr auto kTicket = proto::ITEM_CODE_GACHA_TICKET_NORMAL;
constexpr auto kCostumeTicket = proto::ITEM_CODE_GACHA_RARE_TICKET;

// Both ends of the range belong to the group, here and in `IsAssistant`; a code outside both
// ranges gets no row.
bool IsDoctor(std::int32_t code) { return code >= 1 && code <= 35; }
bool IsAssistant(std::int32_t code) { return code >= 1000 && code <= 1057; }

}  // namespace

// ---- Rates list and costume picker ----

std::vector<ScoutRateRow> ScoutRateRows(const google::protobuf::RepeatedPtrField<proto::ScoutPercentData>& rates,
                                        std::string_view languageCode) {
    std::vector<ScoutRateRow> rows;
    // Walks the whole list once per group, so mixed input comes out sorted by group. Codes 1002,
    // 3, 40 give the doctor heading, 3, the assistant heading, 1002; 40 is left out.
    const auto group = [&](const char* heading, bool (*member)(std::int32_t)) {
        bool headed = false;
        for (const proto::ScoutPercentData& rate : rates) {
            if (!member(rate.charactercode())) continue;
            // The heading waits for the first member, so a group without entries leaves no lone
            // heading.
            if (!headed) {
                rows.push_back({ScoutRateRow::Kind::Heading, heading, proto::CHARACTER_CODE_NONE, ""});
                headed = true;
            }
            ScoutRateRow row{ScoutRateRow::Kind::Rate, "", rate.charactercode(), ""};
            // A rate row carries either a label or a rate text, not both; a rate of 0 is shown by
            // the label instead of as "0%".
            if (rate.percent() == 0) {
                row.label = "ScoutInfo_Rank_Max";
            } else {
                row.rateText = FormatText("{0}%", NumberExtensions::ToLocalizedString(rate.percent(), languageCode));
            }
            rows.push_back(std::move(row));
        }
    };
    group("Scout_Dr", IsDoctor);
    group("Scout_Support", IsAssistant);
    return rows;
}

// The balance a draw is paid from, read before and after the answer.
struct ScoutRequests::Wallet {
    // A pay type not listed reads 0 both before and after the answer, so `ApplyReplyState` sees no
    // fall and reports no cost for it.
    static std::int32_t Of(const GlobalMyInfo& info, proto::ItemType paidWith) {
        switch (paidWith) {
            case proto::ITEM_TYPE_COIN: return info.coins.Value();
            case proto::ITEM_TYPE_DIAMOND: return info.diamonds.Value();
            case proto::ITEM_TYPE_DOCTOR_MEDAL: return info.doctorMedals.Value();
            case proto::ITEM_TYPE_GAME_ITEM: return info.GetItemQuantity(kTicket);
            default: return 0;
        }
    }
};

ScoutRequests::ScoutRequests(GameServerRequests& server, GlobalMyInfo& myInfo, GlobalPlayInfo& play, SessionUi& boxes,
                             Services services)
    : _server(server),
      _myInfo(myInfo),
      _play(play),
      _state(play.scoutState),
      _boxes(boxes),
      _services(std::move(services)) {}

ScoutRequests::~ScoutRequests() {
    // The banner subscription captures a bare `this` without a check of `_alive`, so it has to be
    // removed before the object goes.
    StopBanner();
    *_alive = false;
}

void ScoutRequests::SetWaiting(bool on) {
    _services.indicator.Mini(on);
}

void ScoutRequests::ShowErrorThen(proto::ErrorCode code, std::function<void()> then) {
    // The continuation ignores how the box was closed and may be empty.
    _boxes.ShowErrorBox(Error(code), kPopupDepthDefault, [then = std::move(then)](SessionBoxResult) {
        if (then) then();
    });
}

// ---- The scout-data chain ----

void ScoutRequests::LoadScoutData(std::function<void()> onDone, std::function<void()> onError) {
    // Two requests in a row, the second sent from the first one's reply. The spinner is switched
    // off as each reply comes in, so it isn't left turning behind an error box.
    SetWaiting(true);
    _server.Request<proto::ScoutDataRes>(
        proto::ScoutDataReq(),
        [this, alive = std::weak_ptr<bool>(_alive), onDone = std::move(onDone),
         onError = std::move(onError)](std::optional<proto::ScoutDataRes> data) mutable {
            if (alive.expired()) return;
            SetWaiting(false);
            if (const ErrorCode code = ReplyError(data); code != proto::NONE) {
                ShowErrorThen(code, std::move(onError));
                return;
            }
            SetWaiting(true);
            // The scout data travels inside this callback and reaches `_scoutData` only after the
            // wallet reply proves good; a failure here leaves the previous scout data in place.
            _server.Request<proto::SyncPropertyRes>(
                proto::SyncPropertyReq(),
                [this, alive, data = std::move(*data), onDone = std::move(onDone),
                 onError = std::move(onError)](std::optional<proto::SyncPropertyRes> sync) mutable {
                    if (alive.expired()) return;
                    SetWaiting(false);
                    if (const ErrorCode code = ReplyError(sync); code != proto::NONE) {
                        // The scout data waits for a good wallet.
                        ShowErrorThen(code, std::move(onError));
                        return;
                    }
                    // Must be read before `SetItemData` takes the server's inventory, or the
                    // comparison below could not see a difference.
                    const std::int32_t before = _myInfo.GetItemQuantity(kTicket);
                    if (sync->has_propertydata()) {
                        _myInfo.UpdatePropertyInfo(sync->propertydata());
                    } else {
                        _myInfo.SetPropertyInfo(nullptr, false);
                    }
                    _myInfo.SetItemData(sync->owneditemmap());
                    const std::int32_t after = _myInfo.GetItemQuantity(kTicket);
                    // A mismatch is only reported; the synced count stands. With 3 tickets held
                    // and 5 after the sync, the report says "(3 -> 5)" and the screen gets 5.
                    if (before != after) {
                        ErrorReport::Send(proto::INVALID_ITEM_COUNT,
                                          FormatText("Invalid Ticket Count({0} -> {1})", before, after));
                    }
                    if (_services.onTicketCount) _services.onTicketCount(after);
                    // A reply without data keeps the scout data held before, and `onDone` still
                    // runs.
                    if (data.has_data()) {
                        _scoutData = data.data();
                        if (_services.onScoutData) _services.onScoutData(*_scoutData);
                    }
                    if (onDone) onDone();
                },
                true);
        },
        true);
}

// ---- The draw ----

bool ScoutRequests::Draw(proto::ItemType payItemType) {
    // The state belongs to the play session, so a draw still waiting, playing or showing its
    // result blocks a new one.
    if (_state != ScoutState::Idle) return false;
    _state = ScoutState::Scout_Wait;
    _paidWith = payItemType;
    // Has to come before `Ask`, which stores the number in the callback to tell this draw's
    // answers from older ones.
    ++_draw;
    _sent = true;
    _received = false;
    _askedAgain = false;
    proto::ScoutReq req;
    req.set_payitemtype(payItemType);
    Ask(req);
    return true;
}

// Used for the draw itself and for asking its result again. Both callbacks carry the same draw
// number, so whichever answer arrives first is taken.
void ScoutRequests::Ask(const google::protobuf::Message& request) {
    _server.Request<proto::ScoutRes1_2>(
        request,
        [this, alive = std::weak_ptr<bool>(_alive), draw = _draw](std::optional<proto::ScoutRes1_2> res) {
            if (alive.expired()) return;
            OnScoutReply(draw, res);
        },
        true);
}

void ScoutRequests::OnRelogin() {
    if (_state != ScoutState::Scout_Wait) return;
    // The first re-login during a wait asks for the result under the same draw number. A second
    // one finds `_askedAgain` set and falls through to `Reset`, which gives the draw up without a
    // hook or a box.
    if (_sent && !_received && !_askedAgain) {
        _askedAgain = true;
        Ask(proto::ScoutReqResult());
        return;
    }
    Reset();
}

void ScoutRequests::Reset() {
    _sent = false;
    _received = false;
    _askedAgain = false;
    // Answers still on their way belong to a draw no longer awaited.
    ++_draw;
    // Only a wait is undone; a draw being played or a result on screen keeps its state. With draw
    // 4 awaited, the counter is now 5, so a late answer marked 4 is dropped.
    if (_state == ScoutState::Scout_Wait) _state = ScoutState::Idle;
}

void ScoutRequests::DrawFailed() {
    if (_services.onDrawFailed) _services.onDrawFailed();
}

void ScoutRequests::ResultShown() {
    // Does nothing outside Scout, so a repeated or late call can't bring back a result already
    // closed.
    if (_state == ScoutState::Scout) _state = ScoutState::Result;
}

void ScoutRequests::CloseResult() {
    if (_state == ScoutState::Result) _state = ScoutState::Idle;
}

void ScoutRequests::OnScoutReply(std::uint64_t draw, const std::optional<proto::ScoutRes1_2>& res) {
    // Only the first answer of the awaited draw counts: the draw's own
    // answer and the one asked again after a re-login are never both applied.
    if (draw != _draw || _state != ScoutState::Scout_Wait || _received) return;
    if (!res) {
        // Reset comes first, so the failure hook already finds the state Idle and a new draw
        // possible.
        Reset();
        DrawFailed();
        _boxes.ShowErrorBox(Error(proto::NETWORK_ERROR), kPopupDepthDefault, nullptr);
        return;
    }
    // Ownership is read before the reply is applied and before any hook runs, so nothing triggered
    // by this answer can make the character look owned already.
    const bool isNew = res->has_upgradecharacter() && !_myInfo.HasCharacter(res->upgradecharacter().charactercode());
    // Runs before the error is looked at, so the balances and scout data of an answer with an
    // error are taken as well.
    ApplyReplyState(*res);
    switch (res->error()) {
        case proto::NONE:
            break;
        case proto::OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL: {
            Reset();
            DrawFailed();
            SessionMessageBox box;
            box.messageLabel = "All_Upgrade";
            box.messageFile = MS_FILE_TYPE::Scene_Scout;
            _boxes.ShowMessageBox(box, nullptr);
            return;
        }
        case proto::NOT_ENOUGH_COIN:
            Reset();
            DrawFailed();
            return;
        default:
            Reset();
            DrawFailed();
            _boxes.ShowErrorBox(Error(proto::NETWORK_ERROR), kPopupDepthDefault, nullptr);
            return;
    }
    _sent = false;
    _received = true;
    _askedAgain = false;
    // Set before `PlayDraw`, because `ResultShown` is ignored in any state but Scout and the
    // screen may call it from within `onDraw`.
    _state = ScoutState::Scout;
    PlayDraw(*res, isNew);
}

void ScoutRequests::ApplyReplyState(const proto::ScoutRes1_2& res) {
    if (res.has_scoutgroup()) {
        _scoutData = res.scoutgroup();
        if (_services.onScoutData) _services.onScoutData(*_scoutData);
    }
    // The old balance has to be read before the wallet and the ticket count are overwritten below;
    // the cost is the difference.
    const std::int32_t before = Wallet::Of(_myInfo, _paidWith);
    const bool ticketDraw = _paidWith == proto::ITEM_TYPE_GAME_ITEM;
    if (res.has_propertydata()) {
        _myInfo.UpdatePropertyInfo(res.propertydata());
    } else {
        _myInfo.SetPropertyInfo(nullptr, false);
    }
    // The entry is copied so that only its quantity changes. When no ticket entry is held, the
    // answer's count is not stored.
    if (const auto* ticket = _myInfo.GetItem(kTicket)) {
        proto::ItemData held = *ticket;
        held.set_quantity(res.remaingachaticket());
        _myInfo.AddItem(kTicket, held);
    }
    const std::int32_t after = Wallet::Of(_myInfo, _paidWith);
    if (_services.onTicketCount) _services.onTicketCount(_myInfo.GetItemQuantity(kTicket));
    // A currency cost needs a wallet in the answer, while a ticket cost comes from the ticket
    // count set above. Diamonds going from 500 to 350 report 150; an equal or higher balance
    // reports nothing.
    if (_services.onDrawCost && (ticketDraw || res.has_propertydata()) && before > after) {
        _services.onDrawCost(_paidWith, before - after);
    }
}

void ScoutRequests::PlayDraw(const proto::ScoutRes1_2& res, bool isNew) {
    ScoutDrawResult result;
    result.isNew = isNew;
    result.answer = res;
    for (const auto& item : res.iteminfo()) {
        result.items.push_back(item);
        // Counts entries, so two ticket entries among the items give 2.
        if (item.itemid() == kCostumeTicket) ++result.costumeTickets;
    }
    // Items win over the character: an answer with both leaves `character` empty, though `isNew`
    // and the full answer are still passed on.
    if (result.items.empty() && res.has_upgradecharacter()) result.character = res.upgradecharacter();
    if (_services.onDraw) _services.onDraw(result);
}

// ---- Rates ----

void ScoutRequests::RequestScoutPercent(proto::ScoutType machine, RatesFrom from, OnRates onRates) {
    proto::ScoutPercentReq req;
    req.set_scouttype(machine);
    _server.Request<proto::ScoutPercentRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), machine, from,
         onRates = std::move(onRates)](std::optional<proto::ScoutPercentRes> res) {
            if (alive.expired()) return;
            if (const ErrorCode code = ReplyError(res); code != proto::NONE) {
                // Failures from the price confirmation end silently, and `onRates` is not run for
                // either origin.
                if (from == RatesFrom::ScoutScreen) _boxes.ShowErrorBox(Error(code), kPopupDepthDefault, nullptr);
                return;
            }
            // The list belongs to the reply and lives only for this call; a receiver that needs it
            // longer must copy it.
            if (onRates) onRates(res->scoutpercentdata(), machine);
        },
        true);
}

// ---- Costume ticket ----

void SendScoutCostumePick(GameServerRequests& server, proto::CharacterCode doctor,
                          std::function<void(bool ok)> onDone) {
    proto::PickScoutCharacterCostumeReq req;
    req.set_charactercode(doctor);
    server.Request<proto::PickScoutCharacterCostumeRes>(
        req,
        [onDone = std::move(onDone)](std::optional<proto::PickScoutCharacterCostumeRes> res) {
            // No lifetime check here, as this is a free function: `onDone` must guard whatever it
            // captures against being gone when the reply comes.
            if (onDone) onDone(ReplyError(res) == proto::NONE);
        },
        true);
}

// ---- Tutorial ----

void ScoutRequests::ChooseTutorialDoctor(proto::CharacterCode doctor,
                                         std::function<void(proto::CharacterCode)> onChosen,
                                         std::function<void()> onFailed) {
    proto::ScoutTutorialReq req;
    req.set_choosecharactercode(doctor);
    _server.Request<proto::ScoutTutorialRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), onChosen = std::move(onChosen),
         onFailed = std::move(onFailed)](std::optional<proto::ScoutTutorialRes> res) {
            if (alive.expired()) return;
            if (const ErrorCode code = ReplyError(res); code != proto::NONE) {
                // Shown above the tutorial's own layer, unlike the other error boxes here, which
                // use the default depth.
                _boxes.ShowErrorBox(Error(code), kPopupDepthOverTheTutorial, nullptr);
                if (onFailed) onFailed();
                return;
            }
            // The code granted by the server is applied from here on, not the one asked for.
            const proto::CharacterCode granted = res->newcharacter().charactercode();
            // The starter given up is the player's own equipped doctor: the
            // play session's first user may be another player in a versus
            // session.
            CharacterInfo& main = _play.User[0].characterInfo[0];
            // Read before `SetSlot` below replaces the slot's doctor.
            const proto::CharacterCode before =
                _myInfo.GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1).charactercode();
            // Skipped for an empty slot or a character without an entry. The rank drops to 0 and
            // the gauge is kept. Doing this before the granted doctor is written matters when both
            // are the same: the later write leaves it at rank 1.
            if (const auto* held = _myInfo.GetCharacterInfo(before); held && before != proto::CHARACTER_CODE_NONE) {
                _myInfo.SetCharacterProgress(before, 0, held->data.rankupgauge(), proto::COSTUME_TYPE_NONE);
            }
            main.characterCode.SetValue(granted);
            main.rank.SetValue(1);
            _myInfo.SetCharacterProgress(granted, 1, 0, proto::COSTUME_TYPE_NONE);
            _myInfo.SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, granted);
            _myInfo.SetSlot(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1, granted);
            // The picture is stored as the code in decimal text, so code 7 becomes "7".
            _myInfo.thumbnail.SetValue(std::to_string(static_cast<std::int32_t>(granted)));
            if (onChosen) onChosen(granted);
        },
        true);
}

// ---- Banner ----

void ScoutRequests::StartBanner(proto::ScoutType machine) {
    // The check covers subscribers of this push from anywhere on the server object. If another one
    // exists, `_bannerListener` stays 0 and `StopBanner` leaves that subscription alone.
    if (!_server.HasSubscriber<proto::ScoutBannerSigS>()) {
        _bannerListener = _server.Subscribe<proto::ScoutBannerSigS>(
            [this](const proto::ScoutBannerSigS& sig) { OnScoutBannerSigS(sig); });
    }
    // Sent after subscribing, so the answer finds its listener.
    SwitchBanner(machine);
}

void ScoutRequests::SwitchBanner(proto::ScoutType machine) {
    proto::ScoutBannerSigC sig;
    sig.set_scouttype(machine);
    _server.Send(sig);
}

void ScoutRequests::StopBanner() {
    // The id 0 means no subscription of our own, which makes repeated calls harmless, the
    // destructor's included.
    if (_bannerListener != 0) _server.Unsubscribe(_bannerListener);
    _bannerListener = 0;
    // Makes the number held by a running download outdated, so its picture is dropped.
    ++_banner;
}

void ScoutRequests::OnScoutBannerSigS(const proto::ScoutBannerSigS& sig) {
    // Counted even when the answer hides the banner, so an older picture can't bring it back. If
    // answer 2 arrives while the picture of answer 1 is loading, that picture finds 1 against 2
    // and is dropped.
    const std::uint64_t banner = ++_banner;
    if (sig.error() != proto::NONE || sig.bannerurl().empty()) {
        if (_services.hideBanner) _services.hideBanner();
        return;
    }
    if (!_services.downloadTexture) return;
    _services.downloadTexture(sig.bannerurl(), [this, alive = std::weak_ptr<bool>(_alive), banner,
                                                label = sig.message()](engine::Texture picture) {
        if (alive.expired() || banner != _banner) return;
        if (!picture) {
            if (_services.hideBanner) _services.hideBanner();
            return;
        }
        if (_services.showBanner) _services.showBanner(picture, label);
    });
}

}  // namespace tavor
