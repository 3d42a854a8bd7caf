#pragma once
// The mission notice the stage's start sequence opens before the countdown
// (undimmed, through GamePopupHelper with `Args`) and closes by name 2.5 s
// later: the mission text and one view per mission target, the single view
// when the stage has exactly one target. The back key does nothing here.
//
// Threading: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/text/MsFileType.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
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
        // The play's mission text (`singleMissionInfo`).
        GlobalPlayInfo* playInfo = nullptr;
        // A label of a message file as plain text.
        std::function<std::string(MS_FILE_TYPE file, const std::string& label)> text;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo).Need("text", text); }
    };

    PopupGameMissionNotice() = default;
    PopupGameMissionNotice(const PopupGameMissionNotice& other);

    void SetServices(Services services) { _services = std::move(services); }
    const Services& GetServices() const { return _services; }
    std::string HookOwnerName() const override { return "PopupGameMissionNotice"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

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
    Services _services;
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
