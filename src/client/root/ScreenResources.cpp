/*
 * Turns JSON texts into the sprite, colour and material data of the screens, and registers
 * templates and assets made from it. For the sprite and colour data, a text goes through Parse and
 * a list of Field readers into plain arrays, which the template's fill step later copies into the
 * component it makes. A bad array element does not stop the reading: it is noted as a problem, and
 * the registering functions log the notes. RegisterScreenResourceTemplates runs the steps, and a
 * template or asset found already held is left as it is.
 */
#include "client/root/ScreenResources.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/root/GlobalResources.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteAssetResourceComponent.h"
#include "assets/resources/ThreeDModelResources.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace tavor {

namespace {

using json = nlohmann::json;

// Pictures larger than this on a side are refused as data errors.
constexpr int kMaxPictureSide = 16384;
// Textures whose pixels the data fills are small pictures (cells of the
// mini-board); larger ones are refused.
constexpr int kMaxFilledSide = 256;

// Gathers faults as "field: what" lines in the caller's vector. Only a reference is held, so that
// vector must outlive this object.
class Problems {
public:
    explicit Problems(std::vector<std::string>& out) : _out(out) {}
    void Add(const std::string& field, const std::string& what) { _out.push_back(field + ": " + what); }

private:
    std::vector<std::string>& _out;
};

// On failure one problem is already noted under "(file)", so callers just stop and add nothing.
// Both exceptions end here, which lets the public readers report malformed text as a returned list
// instead of throwing.
std::optional<json> Parse(std::string_view text, Problems& problems) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        problems.Add("(file)", "not JSON at byte " + std::to_string(e.byte));
        return std::nullopt;
    } catch (const json::out_of_range&) {
        // A number beyond a double ("1e999") is refused this way, not as a
        // syntax error.
        problems.Add("(file)", "not JSON: a number beyond the range of a double");
        return std::nullopt;
    }
}

// ---- Values ----

std::optional<std::string> ReadName(const json& v) {
    if (!v.is_string()) return std::nullopt;
    std::string name = v.get<std::string>();
    // An empty text is refused like a value of another type, so a name that reads has at least one
    // character.
    if (name.empty()) return std::nullopt;
    return name;
}

// Gives 0 to 15, or -1 for a character that is no hex digit. Both cases of letter read: 'f' and
// 'F' give 15.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color32> ReadColor32(const json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the six-digit form, which fills only the first three bytes, comes
    // out opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Runs three times for 7 characters and four times for 9, so it stays within the four bytes.
    // "#FF8000" is read as the pairs FF, 80 and 00, giving 255, 128, 0 and the preset alpha of
    // 255.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]);
        const int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return engine::Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<engine::Color> ReadColor(const json& v) {
    auto c = ReadColor32(v);
    if (!c) return std::nullopt;
    return static_cast<engine::Color>(*c);
}

// An absent key gives 0, meaning that no size was stated; nullopt is kept for a bad value, with
// the reason in `why`. Callers must therefore test the optional itself and not the number.
std::optional<int> ReadSide(const json& object, const char* key, std::string& why) {
    if (!object.contains(key)) return 0;
    // On a const json, operator[] needs the key to exist, so the contains test has to come first.
    const json& v = object[key];
    // The type test comes before the conversions. 64.0 is refused, since the parser stores it as a
    // floating-point number, and an unsigned value beyond the int64 range turns negative in the
    // conversion and fails the test against 0.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > kMaxPictureSide) {
        why = std::string(key) + " is not a whole number from 0 to " + std::to_string(kMaxPictureSide);
        return std::nullopt;
    }
    return static_cast<int>(v.get<std::int64_t>());
}

// Takes either a bare name, which gives a 0 by 0 texture, or an object with a name, optional sides
// and an optional fill with a border. A nullopt comes with its reason in `why`, which the caller
// puts after the field's name.
std::optional<engine::Texture> ReadTexture(const json& v, std::string& why) {
    if (auto name = ReadName(v)) return engine::Texture::Create(*name, 0, 0);
    if (!v.is_object() || !v.contains("name") || !ReadName(v["name"])) {
        why = "not a texture (a name, or an object with a name)";
        return std::nullopt;
    }
    const auto width = ReadSide(v, "width", why);
    const auto height = ReadSide(v, "height", why);
    // Both sides are read before this test, so when both are bad `why` holds the reason for the
    // height.
    if (!width || !height) return std::nullopt;
    const std::string name = v["name"].get<std::string>();
    // Without a fill the texture gets just a name and a size. A border is painted into pixels, so
    // it is refused here instead of being dropped silently.
    if (!v.contains("fill")) {
        if (v.contains("border")) {
            why = "border needs a fill";
            return std::nullopt;
        }
        return engine::Texture::Create(name, *width, *height);
    }
    const auto fill = ReadColor32(v["fill"]);
    if (!fill) {
        why = "fill is not a colour (#RRGGBB or #RRGGBBAA)";
        return std::nullopt;
    }
    // Sides that were left out read as 0, so this test also makes both of them compulsory. The
    // upper limit keeps a filled texture to 256 * 256 = 65536 pixels.
    if (*width < 1 || *height < 1 || *width > kMaxFilledSide || *height > kMaxFilledSide) {
        why = "fill needs width and height from 1 to " + std::to_string(kMaxFilledSide);
        return std::nullopt;
    }
    std::optional<engine::Color32> border;
    if (v.contains("border")) {
        border = ReadColor32(v["border"]);
        if (!border) {
            why = "border is not a colour (#RRGGBB or #RRGGBBAA)";
            return std::nullopt;
        }
    }
    engine::Texture texture = engine::Texture::CreateWithPixels(name, *width, *height, *fill);
    if (border) {
        // Paints a frame one pixel wide along the four edges; the corners are set by both loops.
        // The sides are at least 1 here, so `*height - 1` and `*width - 1` are valid, and on a
        // side of 1 the two opposite edges are the same row or column.
        for (int x = 0; x < *width; ++x) {
            texture.SetPixel(x, 0, *border);
            texture.SetPixel(x, *height - 1, *border);
        }
        for (int y = 0; y < *height; ++y) {
            texture.SetPixel(0, y, *border);
            texture.SetPixel(*width - 1, y, *border);
        }
        // Called once after the whole frame is set, and only when a border changed pixels after
        // creation.
        texture.Apply();
    }
    return texture;
}

std::optional<float> ReadFinite(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The limit of 1e30 lies well below the largest float, about 3.4e38, so the cast below cannot
    // overflow. A value such as 1e35 is refused although a float could hold it.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return std::nullopt;
    return static_cast<float>(d);
}

// Takes a bare name or an object with a name, like ReadTexture. In the object form the pivot
// defaults to the centre and the scale to 100 pixels per unit, and a key that is present but bad
// rejects the sprite instead of falling back to the default.
std::optional<engine::Sprite> ReadSprite(const json& v, std::string& why) {
    if (auto name = ReadName(v)) return engine::Sprite::Create(*name);
    if (!v.is_object() || !v.contains("name") || !ReadName(v["name"])) {
        why = "not a sprite (a name, or an object with a name)";
        return std::nullopt;
    }
    const std::string name = v["name"].get<std::string>();
    const auto width = ReadSide(v, "width", why);
    const auto height = ReadSide(v, "height", why);
    if (!width || !height) return std::nullopt;
    engine::Vector2 pivot{0.5f, 0.5f};
    if (v.contains("pivot")) {
        const json& p = v["pivot"];
        // The array's size is checked before its elements are touched, and a pivot of the wrong
        // shape becomes nullopt, so one test below covers both a wrong shape and a wrong number.
        const auto x = p.is_array() && p.size() == 2 ? ReadFinite(p[0]) : std::nullopt;
        const auto y = p.is_array() && p.size() == 2 ? ReadFinite(p[1]) : std::nullopt;
        if (!x || !y) {
            why = "pivot is not two numbers";
            return std::nullopt;
        }
        pivot = {*x, *y};
    }
    float pixelsPerUnit = 100.0f;
    if (v.contains("pixelsPerUnit")) {
        const auto ppu = ReadFinite(v["pixelsPerUnit"]);
        if (!ppu || *ppu <= 0) {
            why = "pixelsPerUnit is not a positive number";
            return std::nullopt;
        }
        pixelsPerUnit = *ppu;
    }
    // One stated side is enough to make a texture: a width of 64 alone gives 64 by 0. With both
    // sides 0 or left out, the sprite carries an empty texture.
    engine::Texture texture = *width > 0 || *height > 0 ? engine::Texture::Create(name, *width, *height)
                                                        : engine::Texture();
    return engine::Sprite::Create(name, std::move(texture), {}, pivot, pixelsPerUnit);
}

// Reads the properties of `key` (an object of property -> value) into the material.
template <class Read, class Set>
bool ReadProperties(const json& v, const char* key, Read read, Set set, std::string& why) {
    // A missing group counts as success with nothing set. Reading stops at the first bad property;
    // those before it are already set on the material, which ReadMaterial then discards.
    if (!v.contains(key)) return true;
    const json& props = v[key];
    if (!props.is_object()) {
        why = std::string(key) + " is not an object";
        return false;
    }
    for (const auto& [property, value] : props.items()) {
        std::string inner;
        auto parsed = read(value, inner);
        // An empty property name fails even when its value reads. `inner` is empty in that case,
        // and the message falls back to "does not read".
        if (!parsed || property.empty()) {
            why = std::string(key) + "." + property + ": " + (inner.empty() ? "does not read" : inner);
            return false;
        }
        set(property, *parsed);
    }
    return true;
}

// Only the shader is compulsory. A missing name becomes `defaultName`: the last part of the
// asset's path for a material file, and an empty text for a material inside the sprite data. A
// name that is present but empty is an error and does not fall back.
std::optional<engine::Material> ReadMaterial(const json& v, const std::string& defaultName, std::string& why) {
    if (!v.is_object() || !v.contains("shader") || !ReadName(v["shader"])) {
        why = "not a material (an object with a shader)";
        return std::nullopt;
    }
    std::string name = defaultName;
    if (v.contains("name")) {
        auto given = ReadName(v["name"]);
        if (!given) {
            why = "name is not a text";
            return std::nullopt;
        }
        name = *given;
    }
    engine::Material material = engine::Material::Create(v["shader"].get<std::string>(), name);
    // ReadColor and ReadFinite give no reason of their own; these wrappers add one and give them
    // the (value, inner) form that ReadProperties calls.
    const auto color = [](const json& value, std::string& inner) {
        auto c = ReadColor(value);
        if (!c) inner = "not a colour";
        return c;
    };
    const auto number = [](const json& value, std::string& inner) {
        auto f = ReadFinite(value);
        if (!f) inner = "not a number";
        return f;
    };
    const auto texture = [](const json& value, std::string& inner) { return ReadTexture(value, inner); };
    // The groups are read in the order colours, floats, textures. The || stops at the first one
    // that fails, so `why` describes that one and no later group overwrites it.
    if (!ReadProperties(
            v, "colors", color, [&](const std::string& p, engine::Color c) { material.SetColor(p, c); }, why) ||
        !ReadProperties(
            v, "floats", number, [&](const std::string& p, float f) { material.SetFloat(p, f); }, why) ||
        !ReadProperties(
            v, "textures", texture, [&](const std::string& p, engine::Texture t) { material.SetTexture(p, t); },
            why)) {
        return std::nullopt;
    }
    return material;
}

// Reads an object of colour keys and "hp". Colours that are left out keep the texture a new
// MiniBlock has, while one bad entry or unknown key rejects the whole block, which ReadArray then
// replaces with its empty value.
std::optional<MiniBlock> ReadMiniBlock(const json& v, std::string& why) {
    if (!v.is_object()) {
        why = "not a mini block (an object of textures)";
        return std::nullopt;
    }
    MiniBlock block;
    // Ties each JSON key to the member it fills, so one loop serves all the colours. A colour
    // added to MiniBlock needs a row here, or its key is refused as unknown.
    const std::pair<const char*, engine::Texture MiniBlock::*> colours[] = {
        {"none", &MiniBlock::none},   {"red", &MiniBlock::red},       {"blue", &MiniBlock::blue},
        {"yellow", &MiniBlock::yellow}, {"green", &MiniBlock::green}, {"sky", &MiniBlock::sky},
        {"pink", &MiniBlock::pink},   {"purple", &MiniBlock::purple}, {"white", &MiniBlock::white},
        {"black", &MiniBlock::black}, {"rainbow", &MiniBlock::rainbow},
    };
    for (const auto& [key, value] : v.items()) {
        if (key == "hp") {
            if (!value.is_array()) {
                why = "hp is not an array";
                return std::nullopt;
            }
            // The position in the array is kept: a null entry adds an empty texture to hold its
            // slot. A bad entry gives up the whole block, and the index goes into the message, as
            // in "hp[2]: ...".
            for (std::size_t i = 0; i < value.size(); ++i) {
                std::string inner;
                auto t = value[i].is_null() ? std::optional<engine::Texture>(engine::Texture()) : ReadTexture(value[i], inner);
                if (!t) {
                    why = "hp[" + std::to_string(i) + "]: " + inner;
                    return std::nullopt;
                }
                block.hp.push_back(std::move(*t));
            }
            continue;
        }
        bool known = false;
        for (const auto& [name, member] : colours) {
            if (key != name) continue;
            known = true;
            std::string inner;
            // An explicit null is accepted and sets an empty texture, so it is not confused with a
            // value that does not read.
            auto t = value.is_null() ? std::optional<engine::Texture>(engine::Texture()) : ReadTexture(value, inner);
            if (!t) {
                why = key + ": " + inner;
                return std::nullopt;
            }
            block.*member = std::move(*t);
        }
        if (!known) {
            why = key + ": not a colour of a mini block";
            return std::nullopt;
        }
    }
    return block;
}

// ---- Arrays ----

// Reads `value` (an array) into `out` element by element; a null element
// is `empty`, a bad one is `empty` and logged, so later slots keep their index.
template <class T, class Read>
void ReadArray(const json& value, const std::string& field, std::vector<T>& out, Read read, const T& empty,
               Problems& problems) {
    // Cleared before the type test, so a field given something other than an array ends up empty
    // and does not keep its earlier content.
    out.clear();
    if (!value.is_array()) {
        problems.Add(field, "not an array");
        return;
    }
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i].is_null()) {
            out.push_back(empty);
            continue;
        }
        std::string why;
        std::optional<T> element = read(value[i], why);
        if (!element) {
            // For itemIcon given as ["a", 5, "b"], the problem is noted as "itemIcon[1]: ...",
            // slot 1 gets the empty value and "b" stays at index 2. Code that looks slots up by
            // number depends on this.
            problems.Add(field + "[" + std::to_string(i) + "]", why);
            out.push_back(empty);
            continue;
        }
        out.push_back(std::move(*element));
    }
}

// The arrays of one component by key, each with its reader.
using FieldReader = std::function<void(const json& value, const std::string& field, Problems& problems)>;

// Walks the keys of the file, not the list of fields. A misspelt key is therefore reported, while
// a field the file leaves out is not reported and its array stays as it was.
void ReadFields(std::string_view text, const std::vector<std::pair<std::string, FieldReader>>& fields,
                Problems& problems) {
    std::optional<json> root = Parse(text, problems);
    if (!root) return;
    if (!root->is_object()) {
        problems.Add("(file)", "not a JSON object");
        return;
    }
    for (const auto& [key, value] : root->items()) {
        bool known = false;
        for (const auto& [name, reader] : fields) {
            if (name != key) continue;
            known = true;
            reader(value, key, problems);
        }
        if (!known) problems.Add(key, "not a field of this resource");
    }
}

// Binds a key to the array it fills. `out` is captured by reference and must live until ReadFields
// has run; the reader and the empty value are copied into the closure. `empty` fills the slots
// that are null or bad, and colour fields pass white for it in place of T().
template <class T, class Read>
std::pair<std::string, FieldReader> Field(std::string name, std::vector<T>& out, Read read, T empty = T()) {
    return {std::move(name), [&out, read, empty](const json& value, const std::string& field, Problems& problems) {
                ReadArray(value, field, out, read, empty, problems);
            }};
}

// These wrappers bring the readers to the single (value, why) form that Field expects.
std::optional<engine::Sprite> SpriteOf(const json& v, std::string& why) { return ReadSprite(v, why); }
std::optional<engine::Texture> TextureOf(const json& v, std::string& why) { return ReadTexture(v, why); }
// An array element has no path to take a name from, so the default name is empty.
std::optional<engine::Material> MaterialOf(const json& v, std::string& why) { return ReadMaterial(v, "", why); }
std::optional<MiniBlock> MiniBlockOf(const json& v, std::string& why) { return ReadMiniBlock(v, why); }
std::optional<engine::Color> ColorOf(const json& v, std::string& why) {
    auto c = ReadColor(v);
    if (!c) why = "not a colour (#RRGGBB or #RRGGBBAA)";
    return c;
}
std::optional<engine::Color32> Color32Of(const json& v, std::string& why) {
    auto c = ReadColor32(v);
    if (!c) why = "not a colour (#RRGGBB or #RRGGBBAA)";
    return c;
}

// ---- Templates ----

void LogProblems(std::string_view resource, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        engine::Debug::LogError("resources: " + std::string(resource) + ": " + problem);
    }
}


// A template of `path`: an object named after its component carrying it,
// filled by `fill`.
template <class C>
void RegisterComponentTemplate(engine::Resources& resources, std::string_view path,
                               std::function<void(C&)> fill) {
    // Takes the part after the last slash, so "Prefabs/Common/X" gives "X". Without a slash, rfind
    // gives npos, adding 1 wraps it to 0, and the whole path becomes the name.
    const std::string name(path.substr(path.rfind('/') + 1));
    // The lambda is kept by the resources and runs after this call has returned, so it holds
    // copies of the name and of `fill`, and the path view is copied into a string.
    resources.RegisterTemplate(std::string(path), [name, fill](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        C* component = object->AddComponent<C>();
        // An empty `fill` is allowed and leaves the component as AddComponent made it.
        if (fill) fill(*component);
        return object;
    });
}

// Does nothing when the path already has a template. Without a text at the path, the template is
// still registered and its components get the arrays as SpriteResourceArrays starts them.
void RegisterSpriteResource(engine::Resources& resources) {
    const std::string_view path = GlobalResources::SpriteResourcePath;
    if (resources.HasTemplate(path)) return;
    // Shared with the template's lambda, which keeps the arrays alive after this function returns.
    // The text is read once here, and each object made later copies the result.
    auto arrays = std::make_shared<SpriteResourceArrays>();
    if (auto text = resources.LoadText(path)) LogProblems(path, ReadSpriteResourceData(*text, *arrays));
    RegisterComponentTemplate<SpriteResource>(resources, path, [arrays](SpriteResource& sprites) {
        // Assigns through the base type, so just the arrays are replaced and the rest of the
        // component is left alone. An array added to SpriteResourceArrays is carried over without
        // a change here.
        static_cast<SpriteResourceArrays&>(sprites) = *arrays;
    });
}

void RegisterColorResource(engine::Resources& resources) {
    const std::string_view path = GlobalResources::ColorResourcePath;
    if (resources.HasTemplate(path)) return;
    auto arrays = std::make_shared<ColorResourceArrays>();
    if (auto text = resources.LoadText(path)) LogProblems(path, ReadColorResourceData(*text, *arrays));
    RegisterComponentTemplate<ColorResource>(resources, path, [arrays](ColorResource& colors) {
        // Copied one by one, unlike the sprite arrays: an array added to ColorResourceArrays needs
        // a line here as well, or it is read but does not reach the component.
        colors.MainCharacterColor = arrays->MainCharacterColor;
        colors.SkillSlotStrokeColor = arrays->SkillSlotStrokeColor;
        colors.MultiSkillSlotColor = arrays->MultiSkillSlotColor;
        colors.MultiAttackLineColor = arrays->MultiAttackLineColor;
    });
}

// Makes a material asset from each text under the model material folder.
void RegisterModelMaterials(engine::Resources& resources) {
    std::string folder = ThreeDModelResources::kMaterialFolder;
    // The folder is passed to NamesUnder without its closing slash.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    for (const std::string& name : resources.NamesUnder(folder)) {
        // A material already held under this name takes precedence, and its text is not read.
        if (resources.LoadAsset<engine::Material>(name)) continue;
        std::optional<std::string> text = resources.LoadText(name);
        if (!text) continue;
        engine::Material material;
        const std::vector<std::string> problems = ReadMaterialData(*text, name.substr(name.rfind('/') + 1), material);
        LogProblems(name, problems);
        // ReadMaterialData assigns `material` only on success. After a failed read it is still the
        // empty one declared above, and this test keeps it from being added.
        if (material) resources.AddAsset(name, material);
    }
}

}  // namespace

// An empty result means that everything in the text was read. Arrays the text does not name keep
// what `out` held before the call, so a caller that wants only the file's data passes fresh
// arrays.
std::vector<std::string> ReadSpriteResourceData(std::string_view text, SpriteResourceArrays& out) {
    std::vector<std::string> found;
    Problems problems(found);
    const engine::Sprite noSprite;
    // The first text of each row is the exact key in the file, and the reader must suit the
    // element type of the array beside it. A key without a row is reported as not a field of this
    // resource.
    const std::vector<std::pair<std::string, FieldReader>> fields = {
        Field("missionVirusBlock", out.missionVirusBlock, SpriteOf),
        Field("missionStatusBlock", out.missionStatusBlock, SpriteOf),
        Field("missionGimmickBlock", out.missionGimmickBlock, SpriteOf),
        Field("missionHiddenCoinBlock", out.missionHiddenCoinBlock, SpriteOf),
        Field("itemIcon", out.itemIcon, SpriteOf),
        Field("itemGachaIcon", out.itemGachaIcon, SpriteOf),
        Field("itemOffIcon", out.itemOffIcon, SpriteOf),
        Field("goodsIcon", out.goodsIcon, SpriteOf),
        Field("propertyTypes", out.propertyTypes, SpriteOf),
        Field("lockOfLockedBlock", out.lockOfLockedBlock, SpriteOf),
        Field("lockGimmick", out.lockGimmick, SpriteOf),
        Field("colorBrickGimmick", out.colorBrickGimmick, SpriteOf),
        Field("pillEffectOfMurbelSkill", out.pillEffectOfMurbelSkill, SpriteOf),
        Field("lockDestroyEffect", out.lockDestroyEffect, MaterialOf),
        Field("lockDestroyCageEffect", out.lockDestroyCageEffect, MaterialOf),
        Field("lockGimmickDestroyEffect", out.lockGimmickDestroyEffect, MaterialOf),
        Field("lockGimmickDestroyFlareEffect", out.lockGimmickDestroyFlareEffect, ColorOf, engine::Color::white()),
        Field("miniBlocks_BlockType", out.miniBlocks_BlockType, MiniBlockOf),
        Field("miniBlocks_GimmickType", out.miniBlocks_GimmickType, MiniBlockOf),
        Field("miniBlocks_HelpType", out.miniBlocks_HelpType, MiniBlockOf),
        Field("miniBlocks_HelpRandomType", out.miniBlocks_HelpRandomType, MiniBlockOf),
        Field("miniBlockStatus", out.miniBlockStatus, TextureOf),
    };
    ReadFields(text, fields, problems);
    return found;
}

std::vector<std::string> ReadColorResourceData(std::string_view text, ColorResourceArrays& out) {
    std::vector<std::string> found;
    Problems problems(found);
    const engine::Color white = engine::Color::white();
    // A null or bad slot becomes white in all four arrays. MultiAttackLineColor holds Color32
    // elements, so it has its own reader and a fallback of that type.
    const std::vector<std::pair<std::string, FieldReader>> fields = {
        Field("MainCharacterColor", out.MainCharacterColor, ColorOf, white),
        Field("SkillSlotStrokeColor", out.SkillSlotStrokeColor, ColorOf, white),
        Field("MultiSkillSlotColor", out.MultiSkillSlotColor, ColorOf, white),
        Field("MultiAttackLineColor", out.MultiAttackLineColor, Color32Of, engine::Color32(255, 255, 255, 255)),
    };
    ReadFields(text, fields, problems);
    return found;
}

// `out` is assigned only when the whole material reads; otherwise it is left untouched and the
// list says why. `name` is used when the text gives none.
std::vector<std::string> ReadMaterialData(std::string_view text, const std::string& name, engine::Material& out) {
    std::vector<std::string> found;
    Problems problems(found);
    std::optional<json> root = Parse(text, problems);
    if (!root) return found;
    std::string why;
    if (auto material = ReadMaterial(*root, name, why)) {
        out = std::move(*material);
    } else {
        problems.Add("(file)", why);
    }
    return found;
}

// The stage backgrounds of the bonus and event stages and the friend-battle
// background, in the built-in bundle "textures" (a name already held is kept).
void RegisterStageBackgrounds(engine::Resources& resources) {
    constexpr std::string_view kBundle = "textures";
    for (const char* name : {"Background_bonusStage", "EventStage_bg_ingame_01"}) {
        const std::string path = BuiltInAssetPath(kBundle, name);
        if (resources.LoadAsset<engine::Sprite>(path)) continue;
        // Gives the picture its name and its size, 1080 by 1920, but no pixel data.
        engine::Texture texture = engine::Texture::Create(name, 1080, 1920);
        resources.AddAsset(path, engine::Sprite::Create(name, texture));
    }
    // The friend-battle popup's background.
    if (const std::string path = BuiltInAssetPath(kBundle, "bg_friendsbattle_512");
        !resources.LoadAsset<engine::Sprite>(path)) {
        resources.AddAsset(path, engine::Sprite::Create("bg_friendsbattle_512",
                                                        engine::Texture::Create("bg_friendsbattle_512", 512, 512)));
    }
    // Done on each call, even when all the backgrounds were already held and nothing was added.
    ListBuiltInBundles(resources, "textures\n");
}

void RegisterScreenResourceTemplates(engine::Resources& resources) {
    RegisterStageBackgrounds(resources);
    RegisterSpriteResource(resources);
    // The assistants' pictures the sprite store loads from its bundle.
    RegisterSpriteAssetResourceComponent();
    RegisterColorResource(resources);
    if (!resources.HasTemplate(GlobalResources::ThreeDModelResourcesPath)) {
        // No fill step is given: the component takes no data from a text here, and the materials
        // are registered on their own below.
        RegisterComponentTemplate<ThreeDModelResources>(resources, GlobalResources::ThreeDModelResourcesPath, {});
    }
    RegisterModelMaterials(resources);
}

}  // namespace tavor
