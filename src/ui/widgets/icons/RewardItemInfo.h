#pragma once
// One cell of a reward list: an item icon with its count, or, for rewards
// that are not coins, diamonds, hearts or game items, a character card.
//
// The character card belongs to the character screens; here it is an object
// shown or hidden, and `CardFiller` (when set) fills it with the character.
//
// Threading: main thread only.
#include <functional>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "User.pb.h"
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/Component.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class RewardItemInfo : public engine::Component {
public:
    // Fills a card for a mode, without drop or owned check.
    using CardFiller = std::function<void(engine::GameObject& card, const proto::CharacterData&, proto::GameMode)>;
    static void SetCardFiller(CardFiller filler);

    void SetData(const proto::RewardBaseData& reward);

    engine::Ref<engine::GameObject> goItem;
    engine::Ref<engine::Image> imgItemIcon;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<engine::GameObject> characterCard;
};

}  // namespace tavor
