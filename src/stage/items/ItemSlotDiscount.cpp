#include "stage/items/ItemSlotDiscount.h"

#include <utility>

#include "GameBase.pb.h"
#include "app/root/GameServerRequests.h"

namespace tavor {

namespace {

PuxEventItemDiscountBase* OpenEvent(const ItemDiscountDoors& doors) {
    PuxEventItemDiscountBase* event = doors.event ? doors.event() : nullptr;
    if (!event) return nullptr;
    const std::optional<ServerTime> now = doors.clock.ServerNow();
    if (!event->CanParticipates(now) || !event->IsOpen(now)) return nullptr;
    return event;
}

}  // namespace

void LookUpItemDiscount(const ItemDiscountDoors* found, std::function<void(const DiscountTable*)> done) {
    if (!found) {
        done(nullptr);
        return;
    }
    const ItemDiscountDoors& doors = *found;
    PuxEventItemDiscountBase* event = OpenEvent(doors);
    if (!event) {
        done(nullptr);
        return;
    }
    if (event->OnInit()) {
        done(&event->DiscountItemDic());
        return;
    }
    if (!doors.server) {
        done(nullptr);
        return;
    }
    // The raw answer keeps duplicate keys in wire order for the table's
    // first-value rule. The event is looked up again on the answer: the
    // registry may have replaced it meanwhile.
    doors.server->Request(
        proto::EventItemDiscountInfoReq{}, proto::EventItemDiscountInfoRes::descriptor()->full_name(),
        [find = doors.event, done = std::move(done)](std::optional<GameServerRequests::Bytes> body) {
            PuxEventItemDiscountBase* answered = find ? find() : nullptr;
            const auto entries = body ? ReadDiscountEntries(*body) : std::nullopt;
            if (!entries || !answered) {
                done(nullptr);
                return;
            }
            answered->DiscountItemDic().SetDiscountData(*entries);
            done(&answered->DiscountItemDic());
        },
        true);
}

}  // namespace tavor
