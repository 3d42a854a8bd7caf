#pragma once
// The layout text beside a chapter template and the one builder that makes a
// `LobbyChapter` from a template and its layout. The layout gives the
// chapter's width and bounds, one anchor x per main stage with its crossway
// anchors and coin viruses, and the gate, flag and hidden-stage anchors; all
// positions are local x in the chapter.
//
// The text is a JSON object (asset "chapter{n}.layout", file
// chapter{n}.layout.json in the bundle folder):
//   {"width": 1920,                  required, above 0
//    "startXPos": 480,               required; world x with the left end in view
//    "endXPos": -480,                required, at most startXPos
//    "stages": [                     one per main stage in order, 1..20
//      {"x": -700,
//       "sub": [-650],               crossway anchors behind it (sub index 1, 2...)
//       "coinViruses": [{"id": 1, "coinValue": 10}]},   id 1..31, once per chapter
//      ...],
//    "crosswayBoxes": [-650],        one per crossway stage (sub index - 1);
//                                    as many as "sub" anchors in all
//    "gateIn": -900, "gateOut": 900, "flag": 800, "hidden": 700,   optional
//    "stageInfo": 0,                 parent of the question-box marker (0)
//    "clips": {"chapter": [...], "paint": [...], "clean": [...]}}  clip names
// Members other than these are refused; every error names the member.
//
// The template is a node tree; the builder looks up its scenery by child
// name: "Paint", "Clean", "PaintSky", "CleanSky", "GradientSky",
// "PaintSkyFront", "PaintSkyFrontGradient", "PaintSkyBackGradient",
// "CleaningEffect" (each optional).
//
// Threading: main thread only (the builder makes engine objects; the reader
// is a plain function).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

class LobbyChapter;

struct ChapterLayout {
    struct CoinVirus {
        std::int32_t id = 0;
        std::int32_t coinValue = 0;
    };
    struct Stage {
        float x = 0;
        // Crossway anchors behind this main stage, by sub index - 1.
        std::vector<float> subX;
        std::vector<CoinVirus> coinViruses;
    };

    float width = 0;
    float startXPos = 0;
    float endXPos = -2011;
    std::vector<Stage> stages;
    std::optional<float> gateInX;
    std::optional<float> gateOutX;
    std::optional<float> flagX;
    std::optional<float> hiddenX;
    std::vector<float> crosswayBoxX;
    float stageInfoX = 0;
    // Clip names of the chapter's own, the painted and the clean animation.
    std::vector<std::string> chapterClips;
    std::vector<std::string> paintClips;
    std::vector<std::string> cleanClips;

    // Main stages a chapter holds at most.
    static constexpr std::size_t kMaxStages = 20;

    // Reads a layout text; none with `error` set when it is malformed.
    static std::optional<ChapterLayout> Parse(std::string_view text, std::string* error = nullptr);
};

// Makes a chapter object under `parent` from `chapterTemplate` (a copy; the
// template stays as it is) with the anchors of `layout`: a `LobbyChapter`
// on the copy's root (the template's own when it carries one), its
// rectangle `width` wide. nullptr, logged, when the template is missing.
LobbyChapter* BuildChapter(engine::GameObject* chapterTemplate, const ChapterLayout& layout,
                           engine::Transform* parent);

}  // namespace tavor
