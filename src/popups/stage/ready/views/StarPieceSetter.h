#pragma once
// The event world's star-piece mission rows: row i shows mission i of the
// world's copy of the stage (normal or cleared look, the description text
// "Mission_Msg_29" of Popup_Mission), further rows show nothing. The
// optional description button opens the mission description popup over the
// screen the setter sits on.
//
// A stage the world does not hold shows no row; missions beyond the rows
// are not shown.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class StarPieceMissionDesc : public MonoBehaviourUI {
public:
    engine::Ref<engine::GameObject> _normal;
    engine::Ref<engine::GameObject> _cleared;
    std::vector<engine::Ref<engine::Text>> _descriptions;

    // Null hides both looks.
    void Set(const proto::Mission* mission);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class StarPieceSetter : public MonoBehaviourUI {
public:
    enum class Location : std::int32_t { NONE = 0, POPUP_STAGE_READY = 1, POPUP_PAUSE_MENU = 2, POPUP_INGAME = 3 };

    StarPieceSetter() = default;
    StarPieceSetter(const StarPieceSetter& other)
        : MonoBehaviourUI(other), _desc(other._desc), _descriptionButton(other._descriptionButton) {}

    std::vector<engine::Ref<StarPieceMissionDesc>> _desc;
    engine::Ref<engine::Button> _descriptionButton;

    void Set(const MapInfo& mapInfo, Location location);
    void OpenMissionDescriptionPopup();

    // The description panel's local position for a screen.
    static engine::Vector3 DescriptionPosition(Location location);
    const std::shared_ptr<const MapInfo>& KeptMapInfo() const { return _mapInfo; }
    Location KeptLocation() const { return _location; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::shared_ptr<const MapInfo> _mapInfo;
    Location _location = Location::NONE;
    engine::Subscription _descriptionClick;
};

}  // namespace tavor
