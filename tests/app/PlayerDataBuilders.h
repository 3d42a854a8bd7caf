#pragma once
// Replies' player-data parts as the tests write them: a wallet, an item, a
// reward.
#include <cstdint>

#include "Common.pb.h"
#include "User.pb.h"

namespace tavor::test {

namespace pd = com::ostrum::brisa::kvend::common::model::protocol;

// A wallet with its hearts: `remaining` and `unlimited` are seconds left.
inline pd::UserPropertyData Wallet(int coins, int diamonds, int freeDiamonds, int medals, int hearts, int remaining,
                                   int unlimited) {
    pd::UserPropertyData w;
    w.set_coins(coins);
    w.set_diamonds(diamonds);
    w.set_freediamonds(freeDiamonds);
    w.set_doctormedal(medals);
    w.mutable_heartsdata()->set_hearts(hearts);
    w.mutable_heartsdata()->set_remainingtime(remaining);
    w.mutable_heartsdata()->set_unlimitedtime(unlimited);
    return w;
}

inline pd::ItemData Item(int code, pd::ItemType type, int quantity) {
    pd::ItemData item;
    item.set_itemid(static_cast<pd::ItemCode>(code));
    item.set_itemtype(type);
    item.set_quantity(quantity);
    return item;
}

inline pd::RewardData Reward(pd::ItemType type, std::int32_t quantity, std::int32_t id = 0) {
    pd::RewardData r;
    r.set_itemtype(type);
    r.set_quantity(quantity);
    r.set_itemid(id);
    return r;
}

}  // namespace tavor::test
