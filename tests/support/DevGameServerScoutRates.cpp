// The development server's scout rates and costume-ticket picks.
#include <string>
#include <vector>

#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using frames::BodyOf;
using frames::Is;

}  // namespace

std::map<std::int32_t, std::vector<std::pair<std::int32_t, double>>> DevGameServerScript::SampleScoutRates() {
    return {{devgame::SCOUT_TYPE_BASIS, {{1, 12.5}, {2, 0.0}, {3, 7.5}, {1000, 40.0}, {1001, 40.0}}},
            {devgame::SCOUT_TYPE_DOCTOR, {{1, 50.0}, {2, 0.0}, {3, 50.0}}}};
}

bool DevGameServer::HandleScoutRates(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::ScoutPercentReq>(frame)) {
        const auto request = BodyOf<devgame::ScoutPercentReq>(frame);
        devgame::ScoutPercentRes res;
        {
            std::lock_guard lock(mutex);
            const std::int32_t type = request ? request->scouttype() : 0;
            stats.scoutRateRequests.push_back(type);
            if (PlayerOf(id) == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                // The script's rates replace the sample as a whole. If the script lists just one
                // type, the other gets no sample rates.
                const auto table = script.scoutRates.empty() ? DevGameServerScript::SampleScoutRates() : script.scoutRates;
                // A type without a table, such as the 0 of an unreadable request, gets an empty
                // list and no error.
                if (const auto rates = table.find(type); rates != table.end()) {
                    for (const auto& [code, percent] : rates->second) {
                        auto& rate = *res.add_scoutpercentdata();
                        rate.set_charactercode(static_cast<devgame::CharacterCode>(code));
                        rate.set_percent(percent);
                    }
                }
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::PickScoutCharacterCostumeReq>(frame)) {
        const auto request = BodyOf<devgame::PickScoutCharacterCostumeReq>(frame);
        devgame::PickScoutCharacterCostumeRes res;
        {
            std::lock_guard lock(mutex);
            const std::int32_t code = request ? request->charactercode() : 0;
            stats.costumePicks.push_back(code);
            if (PlayerOf(id) == nullptr) {
                // The order decides which error a test sees: an unknown player comes before the
                // scripted error, and that before the range check. An unreadable request has code
                // 0 and ends at the range check.
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (script.costumePickError != devgame::NONE) {
                res.set_error(script.costumePickError);
            } else if (code < 1 || code > 35) {
                res.set_error(devgame::INVALID_CHARACTER_CODE);
            } else {
                res.set_charactercode(static_cast<devgame::CharacterCode>(code));
                res.set_charactercostumetype(devgame::COSTUME_TYPE_RARE);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
