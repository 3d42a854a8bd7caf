#pragma once
// A reward credited to the player record the development server keeps:
// coins, diamonds (as free ones), count hearts, doctor medals and game
// items; every total is kept between 0 and the largest int32. Other kinds
// are not kept by this server and are left out.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "User.pb.h"

namespace tavor::test {

inline std::int32_t AddClamped(std::int32_t held, std::int32_t delta) {
    const std::int64_t sum = std::int64_t{held} + delta;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

inline void CreditReward(com::ostrum::brisa::kvend::common::model::protocol::GameLoginRes& player,
                         com::ostrum::brisa::kvend::common::model::protocol::ItemType type, std::int32_t itemId,
                         std::int32_t quantity) {
    namespace devgame = com::ostrum::brisa::kvend::common::model::protocol;
    auto& wallet = *player.mutable_propertydata();
    switch (type) {
        case devgame::ITEM_TYPE_COIN: wallet.set_coins(AddClamped(wallet.coins(), quantity)); break;
        case devgame::ITEM_TYPE_DIAMOND:
            wallet.set_diamonds(AddClamped(wallet.diamonds(), quantity));
            wallet.set_freediamonds(AddClamped(wallet.freediamonds(), quantity));
            break;
        case devgame::ITEM_TYPE_HEART: {
            auto& hearts = *wallet.mutable_heartsdata();
            hearts.set_hearts(AddClamped(hearts.hearts(), quantity));
            break;
        }
        case devgame::ITEM_TYPE_DOCTOR_MEDAL: wallet.set_doctormedal(AddClamped(wallet.doctormedal(), quantity)); break;
        case devgame::ITEM_TYPE_GAME_ITEM: {
            devgame::ItemData& held = (*player.mutable_gameitemdatamap())[itemId];
            held.set_itemid(static_cast<devgame::ItemCode>(itemId));
            held.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
            held.set_quantity(AddClamped(held.quantity(), quantity));
            break;
        }
        default: break;
    }
}

// Free diamonds go first; `diamonds` is the total.
inline void TakeDiamonds(com::ostrum::brisa::kvend::common::model::protocol::UserPropertyData& wallet,
                         std::int32_t amount) {
    const std::int32_t fromFree = std::min(wallet.freediamonds(), amount);
    wallet.set_freediamonds(wallet.freediamonds() - fromFree);
    wallet.set_diamonds(wallet.diamonds() - amount);
}

}  // namespace tavor::test
