// Feeds arbitrary text to the chapter layout reader, the way the world map
// reads a chapter's "chapter{n}.layout" text from its world-map bundle, and
// builds the chapter from each layout that reads, as the map does. For any
// input:
// - nothing crashes, throws or hangs (deep JSON, long arrays);
// - a refusal says what is wrong, and the reader gives the same verdict
//   without a place for the error;
// - a layout that reads keeps its rules: a width above 0, start at or past
//   the end, 1..20 stages, finite positions within a million, coin viruses
//   1..31 once per chapter, as many crossway boxes as crossway anchors (or
//   none), a hidden anchor only with a flag, clip names that are not empty;
// - the chapter built from it holds one anchor per stage, crossway stage,
//   coin virus and box, each at its layout's x.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "world/map/chapters/ChapterLayout.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoinVirus.h"

namespace {

using tavor::ChapterLayout;

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsPosition(float x) { return std::isfinite(x) && std::fabs(x) <= 1.0e6f; }

void CheckLayout(const ChapterLayout& layout) {
    Require(layout.width > 0 && IsPosition(layout.width));
    Require(IsPosition(layout.startXPos) && IsPosition(layout.endXPos) && layout.startXPos >= layout.endXPos);
    Require(!layout.stages.empty() && layout.stages.size() <= ChapterLayout::kMaxStages);
    std::set<std::int32_t> ids;
    std::size_t subs = 0;
    for (const auto& stage : layout.stages) {
        Require(IsPosition(stage.x) && stage.subX.size() <= ChapterLayout::kMaxStages);
        for (float x : stage.subX) Require(IsPosition(x));
        for (const auto& virus : stage.coinViruses) {
            Require(virus.id >= 1 && virus.id <= 31 && ids.insert(virus.id).second);
            Require(virus.coinValue >= 0 && virus.coinValue <= 1000000);
        }
        subs += stage.subX.size();
    }
    Require(layout.crosswayBoxX.empty() || layout.crosswayBoxX.size() == subs);
    for (float x : layout.crosswayBoxX) Require(IsPosition(x));
    for (const auto& anchor : {layout.gateInX, layout.gateOutX, layout.flagX, layout.hiddenX}) {
        Require(!anchor || IsPosition(*anchor));
    }
    Require(!layout.hiddenX || layout.flagX);
    Require(IsPosition(layout.stageInfoX));
    for (const auto* clips : {&layout.chapterClips, &layout.paintClips, &layout.cleanClips}) {
        Require(clips->size() <= 64);
        for (const auto& name : *clips) Require(!name.empty());
    }
}

bool At(const tavor::engine::Transform* anchor, float x) { return anchor && anchor->localPosition.x == x; }

void CheckChapter(const tavor::LobbyChapter* chapter, const ChapterLayout& layout) {
    Require(chapter != nullptr);
    Require(chapter->startXPos == layout.startXPos && chapter->endXPos == layout.endXPos);
    Require(chapter->baseData.size() == layout.stages.size());
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        const auto& stage = layout.stages[i];
        const auto& data = chapter->baseData[i];
        Require(At(data.baseTr, stage.x) && data.subBase.size() == stage.subX.size());
        for (std::size_t k = 0; k < stage.subX.size(); ++k) Require(At(data.subBase[k].baseTr, stage.subX[k]));
        Require(data.coinVirus.size() == stage.coinViruses.size());
        for (std::size_t k = 0; k < stage.coinViruses.size(); ++k) {
            Require(data.coinVirus[k] && data.coinVirus[k]->id == stage.coinViruses[k].id);
            Require(data.coinVirus[k]->coinValue == stage.coinViruses[k].coinValue);
        }
    }
    Require(chapter->twowayBoxDummies.size() == layout.crosswayBoxX.size());
    for (std::size_t k = 0; k < layout.crosswayBoxX.size(); ++k) {
        Require(At(chapter->twowayBoxDummies[k], layout.crosswayBoxX[k]));
    }
    Require((chapter->flagDummy != nullptr) == layout.flagX.has_value());
    Require((chapter->hiddenDummy != nullptr) == layout.hiddenX.has_value());
    Require(At(chapter->stageInfoObj, layout.stageInfoX));
    Require(chapter->paintObj != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto layout = ChapterLayout::Parse(text, &error);
    Require(layout.has_value() == ChapterLayout::Parse(text).has_value());
    if (!layout) {
        Require(!error.empty());
        return 0;
    }
    Require(error.empty());
    CheckLayout(*layout);

    // A template like the bundles' chapters: the root and its scenery.
    auto& engine = tavor::engine::Engine::Instance();
    tavor::engine::GameObject* chapterTemplate = engine.CreateObject("ChapterT");
    for (const char* name : {"Paint", "Clean", "PaintSky", "CleanSky", "GradientSky", "CleaningEffect"}) {
        engine.CreateObject(name, &chapterTemplate->transform());
    }
    tavor::engine::Transform* parent = &engine.CreateObject("Chapters")->transform();
    CheckChapter(tavor::BuildChapter(chapterTemplate, *layout, parent), *layout);
    tavor::engine::Engine::ResetForTests();
    tavor::engine::Debug::Clear();
    return 0;
}
