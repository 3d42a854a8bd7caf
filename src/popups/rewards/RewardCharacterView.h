#pragma once
// The character shown by the chapter-clear character popup: the display
// record the popup builds, and what shows it. `RewardCharacterView` is the
// plain view of this library (picture, name, rank, rank-up gauge and a
// "new" mark); the character screens may bring a richer one through
// IRewardCharacterDisplay.
//
// Threading: main thread only. The picture may arrive after SetResultCharacter
// returns; a view destroyed by then ignores it.
#include <cstdint>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// What the character popup shows of one character.
struct RewardCharacterRecord {
    proto::CharacterCode code = proto::CHARACTER_CODE_NONE;
    std::int32_t rank = 0;
    std::int32_t rankUpGauge = 0;
    proto::CharacterCostumeType costume = proto::COSTUME_TYPE_NONE;
    bool isMain = false;
    bool isEquipped = false;

    friend bool operator==(const RewardCharacterRecord&, const RewardCharacterRecord&) = default;
};

class IRewardCharacterDisplay {
public:
    virtual ~IRewardCharacterDisplay() = default;
    // `isNew`: the player did not own the character; `got`: just received.
    virtual void SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) = 0;
};

class RewardCharacterView : public MonoBehaviourUI, public IRewardCharacterDisplay {
public:
    engine::Image* picture = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* gaugeText = nullptr;
    engine::GameObject* newMark = nullptr;

    void SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) override;

    const RewardCharacterRecord& Record() const { return _record; }
    bool Got() const { return _got; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    RewardCharacterRecord _record;
    bool _got = false;
};

}  // namespace tavor
