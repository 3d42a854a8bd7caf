/*
 * Turns a chapter's layout text into checked data and then into engine objects. `Parse` works
 * through the JSON with one `Reader`, which keeps the first problem, and gives a complete layout
 * or none. `BuildChapter` copies the template, creates named anchors under the copy and points the
 * `LobbyChapter` fields at them. It does not check the layout again, so counts and ranges rest on
 * `Parse`. The helpers in between read single values or make single objects.
 */
#include "world/map/chapters/ChapterLayout.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoinVirus.h"

namespace tavor {

namespace {

using Json = nlohmann::json;

constexpr std::int32_t kMaxLayoutCoinId = 31;
// Positions beyond this are content mistakes, not layouts.
constexpr double kFarthest = 1.0e6;
constexpr std::size_t kMaxClips = 64;

// Reads members of one object, remembering the first problem.
class Reader {
public:
    explicit Reader(std::string* error) : _error(error) {}

    bool Failed() const { return _failed; }

    bool Fail(const std::string& where, const std::string& what) {
        // Only the first problem is written, since later ones may just follow from it. A null
        // `_error` still records the failure, and the constant false lets callers return the call
        // directly.
        if (!_failed && _error) *_error = where.empty() ? what : where + ": " + what;
        _failed = true;
        return false;
    }

    // Also guards the type: a stage written as a bare number fails here as `stages[0]: is not an
    // object`, before its members are looked up. Refusing unknown keys turns a misspelt optional
    // member into an error instead of a silently missing one.
    bool OnlyThese(const Json& obj, const std::string& where, std::initializer_list<const char*> keys) {
        if (!obj.is_object()) return Fail(where, "is not an object");
        for (const auto& item : obj.items()) {
            bool known = false;
            for (const char* k : keys) known = known || item.key() == k;
            if (!known) return Fail(Join(where, item.key()), "is not a member of a chapter layout");
        }
        return true;
    }

    // A position or size; none (and a problem) when absent but required.
    std::optional<float> Number(const Json& obj, const std::string& where, const char* key, bool required) {
        const std::string at = Join(where, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(at, "is missing");
            return std::nullopt;
        }
        if (!it->is_number()) {
            Fail(at, "is not a number");
            return std::nullopt;
        }
        const double v = it->get<double>();
        // Checked as a double, before narrowing: 1000000 itself passes, 1000000.5 is refused.
        if (!std::isfinite(v) || std::fabs(v) > kFarthest) {
            Fail(at, "is out of range");
            return std::nullopt;
        }
        return static_cast<float>(v);
    }

    // Reads a required whole number within min..max, both included. A literal with a fraction part
    // such as 3.0 is refused too, since the parser stores it as floating point.
    std::optional<std::int32_t> Integer(const Json& obj, const std::string& where, const char* key,
                                        std::int64_t min, std::int64_t max) {
        const std::string at = Join(where, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            Fail(at, "is missing");
            return std::nullopt;
        }
        if (!it->is_number_integer()) {
            Fail(at, "is not a whole number");
            return std::nullopt;
        }
        // An unsigned value above max becomes max + 1 before the signed read, so a number too big
        // for 64 signed bits cannot wrap to a negative one: with max 31 it becomes 32 and fails
        // the range test below.
        const std::int64_t v = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                   ? max + 1
                                   : it->get<std::int64_t>();
        if (v < min || v > max) {
            Fail(at, std::to_string(v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
            return std::nullopt;
        }
        return static_cast<std::int32_t>(v);
    }

    // A nullptr means either absent or wrong. An absent optional array leaves the reader unfailed,
    // a member of the wrong type marks it failed, so a caller has to ask `Failed` before treating
    // nullptr as an empty list.
    const Json* Array(const Json& obj, const std::string& where, const char* key, bool required) {
        const std::string at = Join(where, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(at, "is missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(at, "is not an array");
            return nullptr;
        }
        return &*it;
    }

    // Builds the paths used in errors, for instance `stages[1].coinViruses[0].id`; root members
    // have an empty `where` and stand alone.
    static std::string Join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

private:
    std::string* _error;
    bool _failed = false;
};

// The counterpart of `Number` for an array element, which has an index path instead of a key; the
// same limits apply.
std::optional<float> Position(Reader& r, const Json& value, const std::string& at) {
    if (!value.is_number()) {
        r.Fail(at, "is not a number");
        return std::nullopt;
    }
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kFarthest) {
        r.Fail(at, "is out of range");
        return std::nullopt;
    }
    return static_cast<float>(v);
}

// Appends to `out` as it goes, so a bad entry leaves the earlier names in it; `Parse` then drops
// the whole layout.
bool ReadClips(Reader& r, const Json& list, const std::string& at, std::vector<std::string>& out) {
    if (!list.is_array()) return r.Fail(at, "is not an array");
    if (list.size() > kMaxClips) return r.Fail(at, "has more than " + std::to_string(kMaxClips) + " clips");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            return r.Fail(Reader::Index(at, i), "is not a clip name");
        }
        out.push_back(list[i].get<std::string>());
    }
    return true;
}

// The new object sits at (x, 0, 0) relative to `parent`, so the parent decides what x is measured
// from.
engine::GameObject* Anchor(std::string name, engine::Transform* parent, float x) {
    engine::GameObject* obj = engine::GameObject::Create(std::move(name), parent);
    obj->transform().localPosition = engine::Vector3{x, 0, 0};
    return obj;
}

engine::GameObject* Named(engine::GameObject& root, std::string_view name) {
    engine::Transform* found = root.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
}

void AddClips(engine::GameObject* obj, const std::vector<std::string>& clips) {
    // A missing scenery child or an empty list is no error: nothing is added, not even the
    // component.
    if (obj == nullptr || clips.empty()) return;
    auto* anim = obj->GetComponent<engine::Animation>();
    if (anim == nullptr) {
        anim = obj->AddComponent<engine::Animation>();
        // Set only on a component created here; one the template brought along keeps its own
        // setting.
        anim->playAutomatically = false;
    }
    for (const std::string& name : clips) anim->AddClip(engine::AnimationClip{name, 1.0, true}, name);
}

}  // namespace

// Checks and fills in one pass and gives up with nullopt on a problem, so a partly filled `layout`
// never leaves the function.
std::optional<ChapterLayout> ChapterLayout::Parse(std::string_view text, std::string* error) {
    Reader r(error);
    // The last argument switches exceptions off, so bad syntax comes back as a discarded value.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        r.Fail("", "the layout is not JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        r.Fail("", "the layout is not a JSON object");
        return std::nullopt;
    }
    if (!r.OnlyThese(root, "", {"width", "startXPos", "endXPos", "stages", "crosswayBoxes", "gateIn", "gateOut",
                                "flag", "hidden", "stageInfo", "clips"})) {
        return std::nullopt;
    }
    ChapterLayout layout;
    const auto width = r.Number(root, "", "width", true);
    const auto start = r.Number(root, "", "startXPos", true);
    const auto end = r.Number(root, "", "endXPos", true);
    // All three are required, so past this check each optional holds a value and can be
    // dereferenced.
    if (r.Failed()) return std::nullopt;
    if (!(*width > 0)) {
        r.Fail("width", "is not above 0");
        return std::nullopt;
    }
    // Equal bounds pass; a start of 480 with an end of -480 passes, the reverse does not.
    if (*start < *end) {
        r.Fail("startXPos", "is below endXPos");
        return std::nullopt;
    }
    layout.width = *width;
    layout.startXPos = *start;
    layout.endXPos = *end;

    const Json* stages = r.Array(root, "", "stages", true);
    if (stages == nullptr) return std::nullopt;
    if (stages->empty() || stages->size() > kMaxStages) {
        r.Fail("stages", "holds " + std::to_string(stages->size()) + " stages, not 1.." + std::to_string(kMaxStages));
        return std::nullopt;
    }
    // Lives outside the stage loop, so an id is unique across the chapter, not just within its
    // stage.
    std::set<std::int32_t> coinIds;
    std::size_t subCount = 0;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        const std::string at = Reader::Index("stages", i);
        const Json& entry = (*stages)[i];
        if (!r.OnlyThese(entry, at, {"x", "sub", "coinViruses"})) return std::nullopt;
        Stage stage;
        const auto x = r.Number(entry, at, "x", true);
        if (!x) return std::nullopt;
        stage.x = *x;
        if (const Json* sub = r.Array(entry, at, "sub", false)) {
            if (sub->size() > kMaxStages) {
                r.Fail(Reader::Join(at, "sub"), "has more than " + std::to_string(kMaxStages) + " anchors");
                return std::nullopt;
            }
            for (std::size_t k = 0; k < sub->size(); ++k) {
                const auto sx = Position(r, (*sub)[k], Reader::Index(Reader::Join(at, "sub"), k));
                if (!sx) return std::nullopt;
                stage.subX.push_back(*sx);
            }
        }
        // A `sub` of the wrong type gave nullptr just like an absent one; only `Failed` tells them
        // apart.
        if (r.Failed()) return std::nullopt;
        if (const Json* viruses = r.Array(entry, at, "coinViruses", false)) {
            for (std::size_t k = 0; k < viruses->size(); ++k) {
                const std::string vat = Reader::Index(Reader::Join(at, "coinViruses"), k);
                const Json& v = (*viruses)[k];
                if (!r.OnlyThese(v, vat, {"id", "coinValue"})) return std::nullopt;
                const auto id = r.Integer(v, vat, "id", 1, kMaxLayoutCoinId);
                if (!id) return std::nullopt;
                const auto value = r.Integer(v, vat, "coinValue", 0, 1000000);
                if (!value) return std::nullopt;
                if (!coinIds.insert(*id).second) {
                    r.Fail(Reader::Join(vat, "id"), std::to_string(*id) + " is used twice in the chapter");
                    return std::nullopt;
                }
                stage.coinViruses.push_back(CoinVirus{*id, *value});
            }
        }
        if (r.Failed()) return std::nullopt;
        subCount += stage.subX.size();
        layout.stages.push_back(std::move(stage));
    }

    if (const Json* boxes = r.Array(root, "", "crosswayBoxes", false)) {
        for (std::size_t k = 0; k < boxes->size(); ++k) {
            const auto bx = Position(r, (*boxes)[k], Reader::Index("crosswayBoxes", k));
            if (!bx) return std::nullopt;
            layout.crosswayBoxX.push_back(*bx);
        }
    }
    if (r.Failed()) return std::nullopt;
    // `crosswayBoxes` is one flat list for the chapter, so it is compared once all stages are
    // counted: two stages with one and two `sub` anchors need three boxes. An absent or empty list
    // passes whatever the count.
    if (!layout.crosswayBoxX.empty() && layout.crosswayBoxX.size() != subCount) {
        r.Fail("crosswayBoxes", "has " + std::to_string(layout.crosswayBoxX.size()) + " anchors for " +
                                    std::to_string(subCount) + " crossway stages");
        return std::nullopt;
    }

    layout.gateInX = r.Number(root, "", "gateIn", false);
    layout.gateOutX = r.Number(root, "", "gateOut", false);
    layout.flagX = r.Number(root, "", "flag", false);
    layout.hiddenX = r.Number(root, "", "hidden", false);
    if (const auto info = r.Number(root, "", "stageInfo", false)) layout.stageInfoX = *info;
    // A malformed optional anchor reads as nullopt just like an absent one, so the reader is asked
    // once after all of them.
    if (r.Failed()) return std::nullopt;
    if (layout.hiddenX && !layout.flagX) {
        r.Fail("hidden", "needs a flag anchor (only a world's last chapter has a hidden stage)");
        return std::nullopt;
    }

    if (auto clips = root.find("clips"); clips != root.end()) {
        if (!r.OnlyThese(*clips, "clips", {"chapter", "paint", "clean"})) return std::nullopt;
        // Each list is optional; a missing one leaves its vector empty, and `AddClips` then does
        // nothing.
        if (auto c = clips->find("chapter"); c != clips->end() && !ReadClips(r, *c, "clips.chapter", layout.chapterClips)) {
            return std::nullopt;
        }
        if (auto c = clips->find("paint"); c != clips->end() && !ReadClips(r, *c, "clips.paint", layout.paintClips)) {
            return std::nullopt;
        }
        if (auto c = clips->find("clean"); c != clips->end() && !ReadClips(r, *c, "clips.clean", layout.cleanClips)) {
            return std::nullopt;
        }
    }
    return layout;
}

LobbyChapter* BuildChapter(engine::GameObject* chapterTemplate, const ChapterLayout& layout,
                           engine::Transform* parent) {
    if (chapterTemplate == nullptr) {
        engine::Debug::LogError("BuildChapter: no chapter template");
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(*chapterTemplate, parent);
    if (root == nullptr) {
        engine::Debug::LogError("BuildChapter: the template " + chapterTemplate->name() + " was not copied");
        return nullptr;
    }
    auto* chapter = root->GetComponent<LobbyChapter>();
    // A component that came with the template is reused, which is why its lists are cleared below
    // before they are filled.
    if (chapter == nullptr) chapter = root->AddComponent<LobbyChapter>();
    chapter->startXPos = layout.startXPos;
    chapter->endXPos = layout.endXPos;
    chapter->isInitRange = false;
    auto* rect = root->GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = root->AddComponent<engine::RectTransform>();
    // Only x is set; the height stays what the template or the new component has.
    rect->sizeDelta.x = layout.width;

    // Stands at 0 under the root, so an x from the layout means the same below it as in the
    // chapter.
    engine::Transform* anchors = &Anchor("Anchors", &root->transform(), 0)->transform();
    chapter->baseData.clear();
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        const ChapterLayout::Stage& stage = layout.stages[i];
        LobbyChapter::BaseData data;
        data.baseTr = &Anchor("Stage" + std::to_string(i + 1), anchors, stage.x)->transform();
        for (std::size_t k = 0; k < stage.subX.size(); ++k) {
            LobbyChapter::BaseData sub;
            // Sub anchors hang beside their stage, not under it, because `subX` is measured in the
            // chapter: with a stage at -700 and a sub at -650, nesting would put the sub at -1350.
            sub.baseTr = &Anchor("Stage" + std::to_string(i + 1) + "_Sub" + std::to_string(k + 1), anchors,
                                 stage.subX[k])
                              ->transform();
            data.subBase.push_back(sub);
        }
        for (const ChapterLayout::CoinVirus& v : stage.coinViruses) {
            // Coin viruses do hang under their stage anchor, at offset 0, so they share its
            // position.
            engine::GameObject* obj = Anchor("CoinVirus" + std::to_string(v.id), data.baseTr, 0);
            auto* virus = obj->AddComponent<LobbyCoinVirus>();
            virus->id = v.id;
            virus->coinValue = v.coinValue;
            data.coinVirus.push_back(virus);
        }
        chapter->baseData.push_back(std::move(data));
    }
    chapter->twowayBoxDummies.clear();
    for (std::size_t k = 0; k < layout.crosswayBoxX.size(); ++k) {
        chapter->twowayBoxDummies.push_back(
            &Anchor("CrosswayBox" + std::to_string(k + 1), anchors, layout.crosswayBoxX[k])->transform());
    }
    // Gives nullptr for an absent position, which also replaces any pointer the template's
    // component held.
    auto optionalAnchor = [anchors](const char* name, const std::optional<float>& x) -> engine::Transform* {
        return x ? &Anchor(name, anchors, *x)->transform() : nullptr;
    };
    chapter->gateInDummy = optionalAnchor("GateIn", layout.gateInX);
    chapter->gateOutDummy = optionalAnchor("GateOut", layout.gateOutX);
    chapter->flagDummy = optionalAnchor("Flag", layout.flagX);
    chapter->hiddenDummy = optionalAnchor("Hidden", layout.hiddenX);
    chapter->stageInfoObj = &Anchor("StageInfo", anchors, layout.stageInfoX)->transform();

    // Looked up on the copy, not the template; a name that is not found leaves nullptr in its
    // field.
    chapter->paintObj = Named(*root, "Paint");
    chapter->cleanObj = Named(*root, "Clean");
    chapter->paintSky = Named(*root, "PaintSky");
    chapter->cleanSky = Named(*root, "CleanSky");
    chapter->gradientSky = Named(*root, "GradientSky");
    chapter->paintSky_front = Named(*root, "PaintSkyFront");
    chapter->paintSky_front_gradient = Named(*root, "PaintSkyFrontGradient");
    chapter->paintSky_back_gradient = Named(*root, "PaintSkyBackGradient");
    chapter->cleaningEffect = Named(*root, "CleaningEffect");
    AddClips(root, layout.chapterClips);
    // Has to follow the `Named` lookups above, which set `paintObj` and `cleanObj`.
    AddClips(chapter->paintObj, layout.paintClips);
    AddClips(chapter->cleanObj, layout.cleanClips);
    return chapter;
}

}  // namespace tavor
