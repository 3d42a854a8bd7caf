/*
 * Builds the ordinary mission panel of a stage, swaps in a bonus-stage or hidden-stage panel when
 * the display asks for one by name, and gives the display a widget over it. In a load, the name
 * picks the kind, the new panel takes over the services of the panel in use, gets those of its own
 * kind, and becomes current in the slot and the mission stage before it is reported. The closures
 * hold copies of the slot, but the copies share one state, so the board's doors see a replacement
 * at once. Each widget reaches its panel through a reference that empties when the object goes,
 * and then gives a neutral answer.
 */
#include "client/stage/StageSceneMissions.h"

#include <optional>
#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/missions/MissionBoardStage.h"
#include "stage/missions/MissionPanelTemplate.h"
#include "stage/StageShared.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/PuxsGameMission_BonusStage.h"
#include "stage/missions/PuxsGameMission_HiddenStage.h"

namespace tavor {

// Only makes the objects and sets no services. ShowStageMissionsUnder, for one, has to call
// SetServices and then OnInit on the result before it reads any blocks.
PuxsGameMission* BuildStageMissionPanel(engine::GameObject& parent) {
    engine::GameObject* object = engine::GameObject::Create("Mission", &parent.transform());
    auto* mission = object->AddComponent<PuxsGameMission>();
    mission->missionBlock = PuxGameMissionBlock::MakeWidget("MissionBlock", &object->transform());
    engine::GameObject* layout = stage_shared::Child("MissionBlocks", object->transform());
    mission->layoutRect = layout->GetComponent<engine::RectTransform>();
    // The slots are numbered from 1: i = 0 makes "MissionBlock1" and i = 3 makes "MissionBlock4".
    // The single block above has no number, so the names stay distinct.
    for (int i = 0; i < kStageMissionBlockSlots; ++i)
        mission->missionBlocks.emplace_back(
            PuxGameMissionBlock::MakeWidget("MissionBlock" + std::to_string(i + 1), &layout->transform()));
    return mission;
}

MissionWidget::MissionWidget(PuxsGameMission_Base* widget) : _widget(widget) {}

engine::GameObject* MissionWidget::MissionObject() const {
    const PuxsGameMission_Base* w = _widget.Get();
    return w ? &w->gameObject() : nullptr;
}

void MissionWidget::OnInit(PuxGameField& field) {
    if (PuxsGameMission_Base* w = _widget.Get()) w->OnInit(&field);
}

// A panel that is gone counts as not cleared, so a lost panel can't pass for a won stage.
bool MissionWidget::IsMissionAllClear() const {
    const PuxsGameMission_Base* w = _widget.Get();
    return w && w->IsMissionAllClear();
}

// Null entries are skipped, so the result can be shorter than the panel's own list and an index
// here need not match an index there. It is empty when the panel is gone.
std::vector<engine::GameObject*> MissionWidget::CurMissionBlocks() const {
    std::vector<engine::GameObject*> out;
    if (PuxsGameMission_Base* w = _widget.Get())
        for (PuxGameMissionBlock* block : w->CurMissionBlocks())
            if (block) out.push_back(&block->gameObject());
    return out;
}

namespace {


PuxsGameMissionBonusServices MissionBonusServices(Global& root, const engine::Ref<PuxsGameBoard>& boardRef) {
    PuxsGameMissionBonusServices s{.sounds = Roles().sounds, .texts = Roles().texts};
    const GlobalMaster* master = &root.Master();
    // The master is held by address and asked at each call, so data that arrives later is seen.
    // Null tells the caller that the field is unset, where the protobuf accessor alone would
    // return a default message.
    s.systemBaseData = [master]() -> const proto::SystemBaseData* {
        if (!master->MasterData().has_systembasedata()) return nullptr;
        return &master->MasterData().systembasedata();
    };
    // The cast gives null for a missing store as well as for one of another type, and both then
    // count as a play that isn't paid.
    const auto* bonusStage = dynamic_cast<const GlobalBonusStage*>(root.BonusStage());
    s.isPaidPlay = [bonusStage] { return bonusStage && bonusStage->StageInfo().IsPaidPlay; };
    s.rulesMap = [boardRef]() -> MapInfo* {
        PuxsGameBoard* b = boardRef.Get();
        return b ? b->gameLogic.MapData().get() : nullptr;
    };
    return s;
}

PuxsGameMissionHiddenServices HiddenServices(Global& root) {
    PuxsGameMissionHiddenServices s;
    const GlobalMyInfo* info = root_parts::MyInfo(root);
    // Keeps "unknown" apart from "not cleared". If main index 3 has no entry, or a null one, the
    // answer is nullopt; if its entry exists with clear() false, the answer is false.
    s.hiddenStageCleared = [info](std::int32_t mainIndex) -> std::optional<bool> {
        if (!info) return std::nullopt;
        const auto& table = info->singleGameInfo.hiddenStageInfo;
        const auto it = table.find(mainIndex);
        if (it == table.end() || !it->second) return std::nullopt;
        return it->second->stage.clear();
    };
    return s;
}

}  // namespace

StageMissionSlot::StageMissionSlot(PuxsGameMission_Base* panel) { Set(panel); }

// The widget is owned by the shared state, so the returned pointer stays good until the last copy
// of the slot is gone. Growing the vector moves the owning pointers, not the widgets they point
// to.
PuxsPanelMission* StageMissionSlot::Keep(std::unique_ptr<PuxsPanelMission> widget) const {
    _state->widgets.push_back(std::move(widget));
    return _state->widgets.back().get();
}

void WireStageMissions(Global& root, const StageMissionSlot& slot, PuxsPanelPlayServices& panelServices,
                       PuxsGameBoard& board, MissionBoardStage& missionStage) {
    const engine::Ref<PuxsGameBoard> boardRef(&board);
    MissionBoardStage* stage = &missionStage;
    Global* rootPtr = &root;
    panelServices.loadMissionWidget = [rootPtr, slot, boardRef, stage](const std::string& name,
                                                                       engine::Transform* parent,
                                                                       std::function<void(PuxsPanelMission*)> done) {
        // Any name other than the two built-in ones is answered with null, and the slot, the
        // mission stage and the current panel stay as they were.
        const bool bonus = name == MissionPanelName(MissionPanelKind::BonusStage);
        if (!bonus && name != MissionPanelName(MissionPanelKind::HiddenStage)) {
            if (done) done(nullptr);
            return;
        }
        // Must be read before slot.Set below, or the new panel would be asked for its own
        // services. It is null when the earlier panel's object is gone, and the new panel then
        // gets no shared services.
        const PuxsGameMission_Base* inUse = slot.Get();
        PuxsGameMission_Base* panel =
            BuildMissionPanel(bonus ? MissionPanelKind::BonusStage : MissionPanelKind::HiddenStage, parent);
        if (inUse) panel->SetServices(inUse->Services());
        if (auto* b = dynamic_cast<PuxsGameMission_BonusStage*>(panel))
            b->SetBonusServices(MissionBonusServices(*rootPtr, boardRef));
        if (auto* h = dynamic_cast<PuxsGameMission_HiddenStage*>(panel)) h->SetHiddenServices(HiddenServices(*rootPtr));
        // The slot and the mission stage switch before `done` runs, so whatever `done` calls
        // already finds the new panel through either of them.
        slot.Set(panel);
        stage->SetMission(panel);
        PuxsPanelMission* widget = slot.Keep(std::make_unique<MissionWidget>(panel));
        if (done) done(widget);
    };

    // Starts from the doors the board already has and changes three of them. Starting from an
    // empty set would lose the others when SetDoors replaces the whole set.
    PuxsBoardDoors doors = board.Doors();
    doors.isBonusStageMission = [slot] { return dynamic_cast<PuxsGameMission_BonusStage*>(slot.Get()) != nullptr; };
    // Each of these doors asks the slot again at every call. With an ordinary or hidden-stage
    // panel in use the cast fails, so this one answers false and goToNextRound does nothing.
    doors.isGoToNextRoundRunning = [slot] {
        const auto* b = dynamic_cast<const PuxsGameMission_BonusStage*>(slot.Get());
        return b && b->IsGoToNextRoundRunning();
    };
    doors.goToNextRound = [slot] {
        if (auto* b = dynamic_cast<PuxsGameMission_BonusStage*>(slot.Get())) b->StartGoToNextRound();
    };
    board.SetDoors(std::move(doors));
}

}  // namespace tavor
