#include "world/map/ChapterLayout.h"

namespace tavor {

std::optional<ChapterLayout> ChapterLayout::Parse(std::string_view /*text*/, std::string* /*error*/) { return {}; }

LobbyChapter* BuildChapter(engine::GameObject* /*chapterTemplate*/, const ChapterLayout& /*layout*/,
                           engine::Transform* /*parent*/) {
    return {};
}

}  // namespace tavor
