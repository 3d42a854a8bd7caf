// The development server's bonus stage: the day's free and paid plays.
#include <algorithm>

#include "Single.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::Is;

// Searching backwards from position 0 can match only at the start, so "7-12" passes and "17-1"
// does not.
bool IsBonusStage(const std::string& stageId) { return stageId.rfind("7-", 0) == 0; }

}  // namespace

// Books one play of a bonus stage as free or paid, and charges the price for a paid one. It takes
// no lock although it changes the counts that HandleBonusStage reads under the mutex, so the
// caller has to hold it.
void DevGameServer::CountBonusStagePlay(const std::string& accountId, const std::string& stageId) {
    if (!IsBonusStage(stageId)) return;
    const devgame::SystemBaseData system = options.master.Part(devgame::HEART_DATA).systembasedata();
    BonusPlays& plays = bonusPlays[accountId];
    // The free plays counted as played today come first.
    if (plays.free + script.bonusStageFreePlayed < system.bonusstagefreelimit()) {
        // With a limit of 3 and 1 scripted free play, the first two plays pass the test (1 < 3, 2
        // < 3) and the third is paid.
        ++plays.free;
        ++stats.bonusFreePlays;
        return;
    }
    ++plays.paid;
    ++stats.bonusPaidPlays;
    auto& wallet = *players[accountId].mutable_propertydata();
    // Every payment type other than coins is charged in diamonds. The balance stops at 0: 30 coins
    // at a price of 50 leave 0, not -20.
    if (script.bonusStagePaymentType == devgame::ITEM_TYPE_COIN) {
        wallet.set_coins(std::max(0, wallet.coins() - script.bonusStagePrice));
    } else {
        wallet.set_diamonds(std::max(0, wallet.diamonds() - script.bonusStagePrice));
    }
}

bool DevGameServer::HandleBonusStage(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (!Is<devgame::BonusStageDailyProgressReq>(frame)) return false;
    devgame::BonusStageDailyProgressRes res;
    {
        std::lock_guard lock(mutex);
        ++stats.bonusProgressRequests;
        const auto account = accounts.find(id);
        // The scripted error is tested first, so it also reaches a connection that has not logged
        // in.
        if (script.bonusStageError != devgame::NONE) {
            res.set_error(script.bonusStageError);
        } else if (account == accounts.end()) {
            res.set_error(devgame::USER_NOT_FOUND);
        } else {
            const devgame::SystemBaseData system = options.master.Part(devgame::HEART_DATA).systembasedata();
            // The lookup creates an entry for an account that has not played yet, which is why
            // such a player still gets an answer.
            const BonusPlays plays = bonusPlays[account->second];
            auto& info = *res.mutable_admissioninfo();
            info.set_systemfreelimit(system.bonusstagefreelimit());
            info.set_systempaidlimit(system.bonusstagepaidlimit());
            // This is the same sum that CountBonusStagePlay compares with the free limit, so the
            // number shown and the choice between free and paid agree.
            info.set_currentfreecount(plays.free + script.bonusStageFreePlayed);
            info.set_currentpaidcount(plays.paid + script.bonusStagePaidPlayed);
            info.set_admissionprice(script.bonusStagePrice);
            info.set_admissionpaymenttype(script.bonusStagePaymentType);
        }
    }
    p.Reply(id, frame, res);
    return true;
}

}  // namespace tavor::test
