#pragma once
// The layout text beside a chapter template and the one builder that makes a
// `LobbyChapter` from a template and its layout. The layout gives the
// chapter's width and bounds, one anchor x per main stage with its crossway
// anchors and coin viruses, and the gate, flag and hidden-stage anchors; all
// positions are local x in the chapter.
//
// Threading: main thread only (the builder makes engine objects; the reader
// is a plain function).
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

    // Reads a layout text; none with `error` set when it is malformed.
    static std::optional<ChapterLayout> Parse(std::string_view text, std::string* error = nullptr);
};

// Makes a chapter object under `parent` from `chapterTemplate` (a copy; the
// template stays as it is) with the anchors of `layout`. nullptr, logged,
// when the template is missing.
LobbyChapter* BuildChapter(engine::GameObject* chapterTemplate, const ChapterLayout& layout,
                           engine::Transform* parent);

}  // namespace tavor
