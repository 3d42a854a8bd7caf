/*
 * Fills the title area of the ready popup, with one class for each kind of stage. Stage number and
 * star marks come from shared helpers, so the normal and event titles differ only in where the
 * star count comes from and when it is shown. Player records, the event round and the tutorial
 * hooks are reached through StageReadyViewServices, and each is checked before use, so a missing
 * service falls back to a default or does nothing.
 */
#include "popups/stage/ready/views/PopupStageReady_Title.h"

#include <algorithm>
#include <string>

#include "app/play/SingleGameInfo.h"
#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"
#include "engine/ui/RectTransform.h"
#include "foundation/values/TextFormat.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"

namespace tavor {

namespace stage_ready_title {

std::string StageNumberText(const MapInfo& map, const engine::Ref<engine::Text>& text) {
    // A missing text component gives size 0; the string is still built and SetTitleText then drops
    // it.
    const int fontSize = text ? text->fontSize : 0;
    const std::string format =
        Localization::Inst().GetText(MS_FILE_TYPE::Scene_Game_Single, "Single_Stage_Ready").GetRichText(fontSize);
    return FormatText(format, SingleGameInfo::GetStageName(map));
}

void ShowStars(const std::vector<engine::Ref<engine::GameObject>>& stars,
               const std::vector<engine::Ref<engine::GameObject>>& starDots, std::int32_t starCount) {
    // Runs to the longer list and checks each one by itself, so lists of unequal length are never
    // read past their end.
    const std::size_t marks = std::max(stars.size(), starDots.size());
    for (std::size_t i = 0; i < marks; ++i) {
        // The index is compared as a signed number, so a negative count shows no star instead of
        // turning into a huge unsigned one. With three marks and a count of 2, marks 0 and 1 show
        // stars and mark 2 its empty mark; a count of 5 shows three stars.
        const bool star = static_cast<std::int64_t>(i) < starCount;
        if (i < stars.size()) MonoBehaviourUI::SetObjectActive(stars[i], star);
        if (i < starDots.size()) MonoBehaviourUI::SetObjectActive(starDots[i], !star);
    }
}

}  // namespace stage_ready_title

namespace {

// Rounds 1 to 3 have their own label; any other round reads the first's.
const char* RoundLabel(std::int32_t round) {
    switch (round) {
        case 2:
            return "EventStage_Round2";
        case 3:
            return "EventStage_Round3";
        default:
            return "EventStage_Round1";
    }
}

void SetTitleText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

// The player's own record's stars; 0 without one.
std::int32_t OwnStars(const MapInfo& map) {
    const auto& services = StageReadyViewServices::Get();
    const SingleGameInfo* single = services.singleGameInfo ? services.singleGameInfo() : nullptr;
    if (!single) return 0;
    // A record is found by main index, sub index and map type together, not by the map's id as in
    // the event lookup.
    const SingleGameInfo::StagePtr record = single->GetStageData(map.mainIndex, map.subIndex, map.mapType);
    return record ? record->stage.star() : 0;
}

}  // namespace

// ---- PopupStageReady_Title ----

void PopupStageReady_Title::SetStageInfo(const MapInfo& mapInfo) {
    SetTitleText(_stageNumber, stage_ready_title::StageNumberText(mapInfo, _stageNumber));
    SetStars(mapInfo);
}

void PopupStageReady_Title::SetStars(const MapInfo& mapInfo) {
    stage_ready_title::ShowStars(_stars, _starDots, OwnStars(mapInfo));
}

void PopupStageReady_Title::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_Title_Base::OnCopied(map);
    _stageNumber = Remap(map, _stageNumber);
    RemapAll(map, _stars);
    RemapAll(map, _starDots);
}

// ---- PopupStageReady_Title_BonusStage ----

void PopupStageReady_Title_BonusStage::Start() {
    // The click is connected in Start rather than in SetStageInfo, which this class does not
    // override, so the tooltip does not depend on stage data.
    if (engine::Button* button = btnTooltip.Get()) {
        _tooltipClick = button->onClick.Subscribe([this] { OnClickTooltip(); });
    }
}

void PopupStageReady_Title_BonusStage::OnClickTooltip() {
    const auto& services = StageReadyViewServices::Get();
    // Both hooks are optional and independent: if one is missing, the other still runs.
    if (services.resetClearValueOfTutorial) services.resetClearValueOfTutorial(kTooltipTutorialId, false);
    if (services.setNeedConditionData) services.setNeedConditionData(kTooltipNeedCondition, true);
}

void PopupStageReady_Title_BonusStage::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_Title_Base::OnCopied(map);
    btnTooltip = Remap(map, btnTooltip);
}

// ---- PopupStageReady_Title_EventStage ----

void PopupStageReady_Title_EventStage::SetStageInfo(const MapInfo& mapInfo) {
    SetTitleText(_stageNumber, stage_ready_title::StageNumberText(mapInfo, _stageNumber));
    const auto& services = StageReadyViewServices::Get();
    const std::optional<std::int32_t> round = services.eventStageRound ? services.eventStageRound() : std::nullopt;
    // With no known round the title looks like round 1: number at position 0, stars hidden, first
    // label. Round 2 gives position 1, visible stars and "EventStage_Round2". Round 4 also gets
    // the star layout but reads the first label.
    const std::int32_t labelRound = round ? *round : 1;
    if (round && *round != 1) {
        PlaceStageNumber(1);
        SetObjectActive(_starHolder, true);
        SetStars(mapInfo);
    } else {
        PlaceStageNumber(0);
        // The marks themselves are not updated here; they keep their last state under the hidden
        // holder until a later round sets them.
        SetObjectActive(_starHolder, false);
    }
    const int fontSize = _roundNumber ? _roundNumber->fontSize : 0;
    SetTitleText(_roundNumber, Localization::Inst()
                              .GetText(MS_FILE_TYPE::Popup_EventStage, RoundLabel(labelRound))
                              .GetRichText(fontSize));
}

void PopupStageReady_Title_EventStage::SetStars(const MapInfo& mapInfo) {
    const auto& services = StageReadyViewServices::Get();
    const proto::Stage* record = services.eventStageRecord ? services.eventStageRecord(mapInfo.id) : nullptr;
    // An event record wins even when it has 0 stars: with 0 there and 3 in the player's own
    // record, none is shown. The own record counts only when there is no event record.
    stage_ready_title::ShowStars(_stars, _starDots, record ? record->star() : OwnStars(mapInfo));
}

void PopupStageReady_Title_EventStage::PlaceStageNumber(std::size_t position) {
    engine::Text* number = _stageNumber.Get();
    if (!number) return;
    if (auto* rect = number->gameObject().GetComponent<engine::RectTransform>()) {
        // The index is not checked, so callers must pass 0 or 1.
        rect->anchoredPosition = _eventStageNumPos[position];
    }
}

void PopupStageReady_Title_EventStage::OnCopied(const engine::CopyMap& map) {
    // _eventStageNumPos holds plain coordinates, not references, and so needs no remapping.
    PopupStageReady_Title_Base::OnCopied(map);
    _stageNumber = Remap(map, _stageNumber);
    _roundNumber = Remap(map, _roundNumber);
    _starHolder = Remap(map, _starHolder);
    RemapAll(map, _stars);
    RemapAll(map, _starDots);
}

// ---- PopupStageReady_Title_EventWorld ----

void PopupStageReady_Title_EventWorld::SetStageInfo(const MapInfo& mapInfo) {
    SetTitleText(_stageNumber, stage_ready_title::StageNumberText(mapInfo, _stageNumber));
    if (StarPieceSetter* setter = _starPieceSetter.Get()) setter->Set(mapInfo, StarPieceSetter::Location::POPUP_STAGE_READY);
    // Keeps a copy of its own, because the caller's map is only a reference that may not outlive
    // this call.
    _mapInfo = std::make_shared<const MapInfo>(mapInfo);
}

void PopupStageReady_Title_EventWorld::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_Title_Base::OnCopied(map);
    _stageNumber = Remap(map, _stageNumber);
    _starPieceSetter = Remap(map, _starPieceSetter);
}

}  // namespace tavor
