#pragma once
// The mission notice the stage's start sequence opens before the countdown
// (undimmed, through GamePopupHelper with `Args`) and closes by name 2.5 s
// later: the mission text and one view per mission target, the single view
// when the stage has exactly one target. The back key does nothing here.
//
// Threading: main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/text/MsFileType.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Texts.h"
#include "rules/map/MapInfo.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GlobalPlayInfo;

class PopupGameMissionNotice : public PopupBase, public HookOwner {
public:
    struct Args {
        std::shared_ptr<const tavor::MapInfo> MapInfo;
    };

    struct Services {
        // Roles first. The notice's default text.
        Texts& texts;
        // The play's mission text (`singleMissionInfo`).
        GlobalPlayInfo* playInfo = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
    };

    PopupGameMissionNotice() = default;
    PopupGameMissionNotice(const PopupGameMissionNotice& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupGameMissionNotice"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- View ----
    engine::Ref<engine::Text> textMission;
    std::vector<engine::Ref<PuxGameMissionBlock>> missionBlocks;
    engine::Ref<PuxGameMissionBlock> singleMissionBlock;

    void Init();
    void ShowMissionNotice(const MapInfo& map);

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override { return true; }

protected:
    void OnCopied(const engine::CopyMap& map) override;
    const MapInfo* Map() const { return _mapInfo.get(); }

private:
    std::optional<Services> _services;
    std::shared_ptr<const tavor::MapInfo> _mapInfo;
};

// The event world's notice: the star-piece mission rows below the base list.
class PopupGameMissionNotice_EventWorld : public PopupGameMissionNotice {
public:
    // Where the star-piece rows are shown (NONE 0).
    static constexpr std::int32_t kStarPieceLocation = 0;
    // The event world's star-piece rows; unset while the event world is not
    // built: no rows.
    std::function<void(const MapInfo& map, std::int32_t location)> setStarPieces;

    void OnShow(const PopupParam& param) override;
};

// "PopupGameMissionNotice_" + the Astrine event world's id.
class PopupGameMissionNotice_AstrineEventWorld : public PopupGameMissionNotice_EventWorld {};

}  // namespace tavor
