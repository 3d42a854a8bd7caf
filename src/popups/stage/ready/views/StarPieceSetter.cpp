/*
 * Turns the event world's copy of a stage into mission rows and opens the description popup on a
 * button click. Set keeps the map and the screen location, which the click handler later reads to
 * build the popup's arguments. A copied setter starts without either, so Set has to run on the
 * copy itself.
 */
#include "popups/stage/ready/views/StarPieceSetter.h"

#include <optional>

#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"
#include "popups/stage/ready/views/PopupStarPieceMissionDescription.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

// ---- StarPieceMissionDesc ----

void StarPieceMissionDesc::Set(const proto::Mission* mission) {
    if (!mission) {
        SetObjectActive(_normal, false);
        SetObjectActive(_cleared, false);
        return;
    }
    SetObjectActive(_normal, !mission->cleared());
    SetObjectActive(_cleared, mission->cleared());
    for (const engine::Ref<engine::Text>& ref : _descriptions) {
        engine::Text* text = ref.Get();
        if (!text) continue;
        text->text = Localization::Inst().GetText(MS_FILE_TYPE::Popup_Mission, "Mission_Msg_29").GetRichText(text->fontSize);
    }
}

void StarPieceMissionDesc::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _normal = Remap(map, _normal);
    _cleared = Remap(map, _cleared);
    RemapAll(map, _descriptions);
}

// ---- StarPieceSetter ----

void StarPieceSetter::Set(const MapInfo& mapInfo, Location location) {
    // A copy of its own, since the caller's object may be gone by the time the button is clicked;
    // the popup's arguments share it.
    _mapInfo = std::make_shared<const MapInfo>(mapInfo);
    _location = location;
    const auto& services = StageReadyViewServices::Get();
    // Held by value through the loop, because the rows are given pointers into its mission list.
    const std::optional<proto::Stage> stage =
        services.eventWorldStage ? services.eventWorldStage(mapInfo.id) : std::nullopt;
    const int missions = stage ? stage->missionlist_size() : 0;
    for (std::size_t i = 0; i < _desc.size(); ++i) {
        StarPieceMissionDesc* row = _desc[i].Get();
        if (!row) continue;
        // With two missions and three rows, rows 0 and 1 get theirs and row 2 gets null, which
        // hides both looks.
        row->Set(static_cast<int>(i) < missions ? &stage->missionlist(static_cast<int>(i)) : nullptr);
    }
    if (engine::Button* button = _descriptionButton.Get()) {
        _descriptionClick = button->onClick.Subscribe([this] { OpenMissionDescriptionPopup(); });
    }
}

engine::Vector3 StarPieceSetter::DescriptionPosition(Location location) {
    switch (location) {
        case Location::POPUP_STAGE_READY:
            return {0.0f, -107.0f, 0.0f};
        case Location::POPUP_PAUSE_MENU:
            return {0.0f, -140.0f, 0.0f};
        case Location::POPUP_INGAME:
            return {0.0f, -20.0f, 0.0f};
        case Location::NONE:
            break;
    }
    return {0.0f, 0.0f, 0.0f};
}

void StarPieceSetter::OpenMissionDescriptionPopup() {
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups) return;
    PopupStarPieceMissionDescription::Args args{_mapInfo, DescriptionPosition(_location)};
    popups->Open<PopupStarPieceMissionDescription>(args, {}, false, POPUP_DEPTH::DEFAULT);
}

void StarPieceSetter::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    // Points the copied references at the copy's own rows and button rather than the template's.
    RemapAll(map, _desc);
    _descriptionButton = Remap(map, _descriptionButton);
}

}  // namespace tavor
