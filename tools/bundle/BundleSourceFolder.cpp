/*
 * Reads a source folder into BundleSource values, one for each subfolder, and refuses the whole
 * input at the first problem. ReadBundleSources lists and sorts the bundle folders, ReadBundle
 * gathers the files of one, and ReadAsset picks a reader by file suffix, with plain text as the
 * fallback. The readers check the JSON strictly, unknown members included, and convert numbers to
 * the units the bundle types hold. Errors travel up as Result values and carry the path relative
 * to the source folder (`shown`), so that a message points at the file to edit.
 */
#include "BundleSourceFolder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "ToolFiles.h"
#include "assets/bundle/format/BundleName.h"
#include "platform/JsonSyntax.h"

namespace tavor::bundletool {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The suffix decides the kind of asset and is cut from its name. None of them ends with another,
// so the order in which ReadAsset tests them does not matter. The match is case-sensitive:
// "a.Sprite.json" becomes a text asset.
constexpr std::string_view kSpriteSuffix = ".sprite.json";
constexpr std::string_view kClipSuffix = ".clip.json";
constexpr std::string_view kTemplateSuffix = ".template.json";
constexpr std::string_view kMaterialSuffix = ".material.json";
constexpr std::string_view kBundleFile = "bundle.json";

// The code defaults to Malformed; callers pass another where the trouble is a missing item, a
// number out of range or a failed read.
ResultError Problem(const std::string& file, std::string text, ResultCode code = ResultCode::Malformed) {
    return MakeError(code, std::move(text), file);
}

// Keeps the code and text of the read error but puts `shown` in place of the path on disk.
Result<std::string> ReadText(const fs::path& path, const std::string& shown) {
    auto bytes = tools::ReadInputFile(path.string());
    if (!bytes) return Problem(shown, bytes.Error().text, bytes.Error().code);
    return std::string(bytes->begin(), bytes->end());
}

// Reads a file whose top level must be an object with no members besides `members`. Members that
// are absent pass here; each caller decides which ones it needs.
Result<json> ReadJsonObject(const fs::path& path, const std::string& shown, const std::set<std::string>& members) {
    auto text = ReadText(path, shown);
    if (!text) return text.Error();
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. That
    // value does not say what went wrong, so JsonSyntaxError is given the text again to describe
    // it.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Problem(shown, platform::JsonSyntaxError(*text).Describe());
    if (!doc.is_object()) return Problem(shown, "is not a JSON object");
    for (const auto& [key, value] : doc.items()) {
        if (!members.contains(key)) return Problem(shown, "has the unknown member \"" + key + "\"");
    }
    return doc;
}

// A number in [min, max], present or not.
Result<std::optional<double>> Number(const json& doc, const char* key, double min, double max,
                                     const std::string& shown) {
    auto it = doc.find(key);
    // There are two layers: a Result that holds an empty optional means the member is absent,
    // which is no error here. Callers therefore test the Result first and the optional after it.
    if (it == doc.end()) return std::optional<double>();
    if (!it->is_number()) return Problem(shown, std::string("\"") + key + "\" is not a number");
    const double v = it->get<double>();
    if (!(v >= min && v <= max)) {
        // The limits are cut to whole numbers for the message, so pass whole limits, as the
        // present callers do.
        return Problem(shown, std::string("\"") + key + "\" is outside " + std::to_string(static_cast<long long>(min)) +
                                  ".." + std::to_string(static_cast<long long>(max)),
                       ResultCode::OutOfRange);
    }
    return std::optional<double>(v);
}

// Unlike Number, this treats a missing member as an error.
Result<std::uint32_t> WholeNumber(const json& doc, const char* key, std::uint32_t max, const std::string& shown) {
    auto it = doc.find(key);
    if (it == doc.end()) return Problem(shown, std::string("needs \"") + key + "\"", ResultCode::NotFound);
    if (!it->is_number_integer()) return Problem(shown, std::string("\"") + key + "\" is not a whole number");
    // The parser stores a non-negative integer as unsigned and a negative one as signed, so -1
    // fails here as out of range. 64.0 is stored as a floating-point number and is already refused
    // above as not whole.
    const bool fits = it->is_number_unsigned() && it->get<std::uint64_t>() <= max;
    if (!fits) {
        return Problem(shown, std::string("\"") + key + "\" is outside 0.." + std::to_string(max), ResultCode::OutOfRange);
    }
    return static_cast<std::uint32_t>(it->get<std::uint64_t>());
}

// Width and height are required; pivot and pixelsPerUnit keep the defaults of BundleSprite when
// absent.
Result<BundleSprite> ReadSprite(const fs::path& path, const std::string& shown) {
    auto doc = ReadJsonObject(path, shown, {"width", "height", "pivot", "pixelsPerUnit"});
    if (!doc) return doc.Error();
    BundleSprite sprite;
    auto width = WholeNumber(*doc, "width", kMaxSpritePixels, shown);
    if (!width) return width.Error();
    auto height = WholeNumber(*doc, "height", kMaxSpritePixels, shown);
    if (!height) return height.Error();
    sprite.width = *width;
    sprite.height = *height;
    if (auto pivot = doc->find("pivot"); pivot != doc->end()) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number()) {
            return Problem(shown, "\"pivot\" is not two numbers");
        }
        const double x = (*pivot)[0].get<double>();
        const double y = (*pivot)[1].get<double>();
        if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return Problem(shown, "\"pivot\" is outside 0..1", ResultCode::OutOfRange);
        // The pivot is held in thousandths, so 0.5 becomes 500. The range check above must come
        // first, as it keeps the result within 0..1000 and so within 16 bits.
        sprite.pivotX = static_cast<std::uint16_t>(std::lround(x * 1000));
        sprite.pivotY = static_cast<std::uint16_t>(std::lround(y * 1000));
    }
    auto ppu = Number(*doc, "pixelsPerUnit", 1, 10000, shown);
    if (!ppu) return ppu.Error();
    // A fraction is rounded to the nearest whole number, so 99.6 becomes 100; the limit of 10000
    // fits in 16 bits.
    if (*ppu) sprite.pixelsPerUnit = static_cast<std::uint16_t>(std::lround(**ppu));
    return sprite;
}

Result<BundleAudioClip> ReadClip(const fs::path& path, const std::string& shown) {
    auto doc = ReadJsonObject(path, shown, {"length"});
    if (!doc) return doc.Error();
    auto length = Number(*doc, "length", 0, 86400, shown);
    if (!length) return length.Error();
    if (!*length) return Problem(shown, "needs \"length\"", ResultCode::NotFound);
    // Seconds become whole milliseconds: 2.5 gives 2500. The upper limit of 86400 s gives
    // 86400000, which fits in 32 bits. A length of 0 is accepted.
    return BundleAudioClip{static_cast<std::uint32_t>(std::llround(**length * 1000))};
}

// Reads one node and, by recursion, its children. `where` grows with each step down, as in "the
// root node.children[2].components[0]", so an error names the exact place in the file. Only the
// name is required.
Result<BundleTemplateNode> ReadNode(const json& node, const std::string& where, const std::string& shown,
                                    std::size_t depth) {
    if (!node.is_object()) return Problem(shown, where + " is not an object");
    for (const auto& [key, value] : node.items()) {
        static const std::set<std::string> kMembers{"name", "active", "sprite", "text", "children", "components"};
        if (!kMembers.contains(key)) return Problem(shown, where + " has the unknown member \"" + key + "\"");
    }
    // The root has depth 0, so a template may have exactly kMaxTemplateDepth levels. The test
    // comes before the children are read and so bounds the recursion too.
    if (depth >= kMaxTemplateDepth) {
        return Problem(shown, where + " is nested deeper than " + std::to_string(kMaxTemplateDepth) + " levels",
                       ResultCode::OutOfRange);
    }
    BundleTemplateNode out;
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) return Problem(shown, where + " needs a \"name\" text");
    out.name = name->get<std::string>();
    if (auto problem = AssetNameProblem(out.name)) return Problem(shown, where + " name " + *problem);
    if (auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) return Problem(shown, where + " \"active\" is not true or false");
        out.active = active->get<bool>();
    }
    if (auto sprite = node.find("sprite"); sprite != node.end()) {
        if (!sprite->is_string()) return Problem(shown, where + " \"sprite\" is not a text");
        out.sprite = sprite->get<std::string>();
    }
    if (auto text = node.find("text"); text != node.end()) {
        if (!text->is_string()) return Problem(shown, where + " \"text\" is not a text");
        out.text = text->get<std::string>();
    }
    if (auto components = node.find("components"); components != node.end()) {
        // An empty list is refused as well; a node without components leaves the member out.
        if (!components->is_array() || components->empty() || components->size() > kMaxNodeComponents) {
            return Problem(shown, where + " \"components\" is not a list of 1.." + std::to_string(kMaxNodeComponents) +
                                      " objects");
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            const json& c = (*components)[i];
            const std::string item = where + ".components[" + std::to_string(i) + "]";
            auto type = c.is_object() ? c.find("type") : c.end();
            // The object test has to come first: for anything else `type` is an end iterator and
            // must not be dereferenced.
            if (!c.is_object() || type == c.end() || !type->is_string()) {
                return Problem(shown, item + " is not an object with a \"type\" text");
            }
            BundleComponent component;
            component.type = type->get<std::string>();
            if (auto problem = AssetNameProblem(component.type)) return Problem(shown, item + " type " + *problem);
            // Whatever the component holds besides its type is kept as JSON text without being
            // checked here: {"type": "Button", "speed": 2} gives the type Button and the settings
            // {"speed":2}. The copy is needed because the parsed document is const here.
            json settings = c;
            settings.erase("type");
            component.settings = settings.dump();
            out.components.push_back(std::move(component));
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return Problem(shown, where + " \"children\" is not an array");
        for (std::size_t i = 0; i < children->size(); ++i) {
            auto child = ReadNode((*children)[i], where + ".children[" + std::to_string(i) + "]", shown, depth + 1);
            if (!child) return child.Error();
            out.children.push_back(std::move(*child));
        }
    }
    return out;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<BundleColor> ParseColour(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so "#RRGGBB" is opaque.
    std::uint8_t channels[4] = {255, 255, 255, 255};
    // Each turn reads the two digits after position i, which skips the '#'. "#FF8000" has 7
    // characters, so i takes 0, 2 and 4 and gives 255, 128, 0 with alpha left at 255; with 9
    // characters i also reaches 6 and sets alpha.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned v = 0;
        for (char c : text.substr(i + 1, 2)) {
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        channels[i / 2] = static_cast<std::uint8_t>(v);
    }
    return BundleColor{channels[0], channels[1], channels[2], channels[3]};
}

// {"shader", "colors": {property: colour}, "floats": {property: number},
// "textures": {property: {"name", "width", "height"}}}, as the built-in
// model materials are written.
Result<BundleMaterial> ReadMaterial(const fs::path& path, const std::string& shown) {
    auto doc = ReadJsonObject(path, shown, {"shader", "colors", "floats", "textures"});
    if (!doc) return doc.Error();
    BundleMaterial m;
    auto shader = doc->find("shader");
    if (shader == doc->end() || !shader->is_string()) return Problem(shown, "needs a \"shader\" text", ResultCode::NotFound);
    m.shader = shader->get<std::string>();
    // Tells three cases apart: an error for a member that is not an object, null for an absent
    // one, and otherwise a pointer into `doc`. The pointer holds only while `doc` lives unchanged.
    auto objectOf = [&](const char* key) -> Result<const json*> {
        auto it = doc->find(key);
        if (it == doc->end()) return static_cast<const json*>(nullptr);
        if (!it->is_object()) return Problem(shown, std::string("\"") + key + "\" is not an object");
        return &*it;
    };
    auto colours = objectOf("colors");
    if (!colours) return colours.Error();
    if (*colours) {
        // The JSON library keeps an object's members sorted by key, so properties are stored in
        // name order, whatever order the file has. The same goes for the floats and textures
        // below.
        for (const auto& [property, value] : (*colours)->items()) {
            auto colour = ParseColour(value);
            if (!colour) return Problem(shown, "colour \"" + property + "\" is not \"#RRGGBB\" or \"#RRGGBBAA\"");
            m.colors.emplace_back(property, *colour);
        }
    }
    auto floats = objectOf("floats");
    if (!floats) return floats.Error();
    if (*floats) {
        for (const auto& [property, value] : (*floats)->items()) {
            if (!value.is_number()) return Problem(shown, "float \"" + property + "\" is not a number");
            m.floats.emplace_back(property, value.get<float>());
        }
    }
    auto textures = objectOf("textures");
    if (!textures) return textures.Error();
    if (*textures) {
        for (const auto& [property, value] : (*textures)->items()) {
            const std::string where = "texture \"" + property + "\"";
            auto name = value.is_object() ? value.find("name") : value.end();
            if (!value.is_object() || name == value.end() || !name->is_string()) {
                return Problem(shown, where + " is not an object with a \"name\" text");
            }
            // Both sizes are required for a texture and have the same upper limit as a sprite's.
            auto width = WholeNumber(value, "width", kMaxSpritePixels, shown);
            if (!width) return width.Error();
            auto height = WholeNumber(value, "height", kMaxSpritePixels, shown);
            if (!height) return height.Error();
            m.textures.push_back({property, name->get<std::string>(), *width, *height});
        }
    }
    return m;
}

// Does not go through ReadJsonObject, because ReadNode makes the object and member checks itself
// for every node, the root included.
Result<BundleTemplateNode> ReadTemplate(const fs::path& path, const std::string& shown) {
    auto text = ReadText(path, shown);
    if (!text) return text.Error();
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Problem(shown, platform::JsonSyntaxError(*text).Describe());
    return ReadNode(doc, "the root node", shown, 0);
}

// Both a missing member and an empty array give no dependencies. The names are passed on in file
// order, without a check here that such bundles exist.
Result<std::vector<std::string>> ReadDependencies(const fs::path& path, const std::string& shown) {
    auto doc = ReadJsonObject(path, shown, {"dependencies"});
    if (!doc) return doc.Error();
    std::vector<std::string> deps;
    auto list = doc->find("dependencies");
    if (list == doc->end()) return deps;
    if (!list->is_array()) return Problem(shown, "\"dependencies\" is not an array");
    for (const auto& d : *list) {
        if (!d.is_string()) return Problem(shown, "a dependency is not a text");
        deps.push_back(d.get<std::string>());
    }
    return deps;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The text must be longer than the suffix, so cutting the suffix off never leaves an empty
    // name.
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One file of a bundle folder as an asset.
Result<BundleAsset> ReadAsset(const fs::path& path, const std::string& relative, const std::string& shown) {
    auto named = [&](std::string_view suffix) { return relative.substr(0, relative.size() - suffix.size()); };
    if (EndsWith(relative, kSpriteSuffix)) {
        auto sprite = ReadSprite(path, shown);
        if (!sprite) return sprite.Error();
        return BundleAsset{named(kSpriteSuffix), *sprite};
    }
    if (EndsWith(relative, kClipSuffix)) {
        auto clip = ReadClip(path, shown);
        if (!clip) return clip.Error();
        return BundleAsset{named(kClipSuffix), *clip};
    }
    if (EndsWith(relative, kMaterialSuffix)) {
        auto material = ReadMaterial(path, shown);
        if (!material) return material.Error();
        return BundleAsset{named(kMaterialSuffix), std::move(*material)};
    }
    if (EndsWith(relative, kTemplateSuffix)) {
        auto node = ReadTemplate(path, shown);
        if (!node) return node.Error();
        return BundleAsset{named(kTemplateSuffix), std::move(*node)};
    }
    // Any other file becomes a text asset, other JSON files included: "logo.json" makes the text
    // "logo".
    auto text = ReadText(path, shown);
    if (!text) return text.Error();
    const auto slash = relative.rfind('/');
    const auto dot = relative.rfind('.');
    // A dot counts only inside the last path element and not as its first character.
    // "ui/readme.txt" has its slash at 2 and its dot at 9 and gives "ui/readme"; in "v1.2/readme"
    // the dot at 2 lies before the slash at 4, so the name stays whole. Only the last extension
    // goes: "a.tar.gz" gives "a.tar".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return BundleAsset{hasExtension ? relative.substr(0, dot) : relative, BundleText{std::move(*text)}};
}

// Regular files below `folder` (hidden ones skipped), by relative path.
Result<std::vector<std::pair<std::string, fs::path>>> FilesBelow(const fs::path& folder, const std::string& shown) {
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) return Problem(shown, "cannot be read: " + ec.message(), ResultCode::IoFailed);
    for (; it != end; it.increment(ec)) {
        if (ec) return Problem(shown, "cannot be read: " + ec.message(), ResultCode::IoFailed);
        const fs::path& path = it->path();
        // generic_string writes '/' on every platform. Asset names are made from this text, and
        // ReadAsset looks for '/' in it.
        const std::string relative = path.lexically_relative(folder).generic_string();
        if (path.filename().string().starts_with(".")) {
            // Skipping the entry alone would still walk into a hidden folder and pick up files in
            // it whose own names have no leading dot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // symlink_status looks at the link itself. A status that follows links would report the
        // target's type, and the refusal below would never apply.
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) return Problem(shown + "/" + relative, "is a symbolic link");
        if (fs::is_directory(st)) continue;
        if (!fs::is_regular_file(st)) return Problem(shown + "/" + relative, "is not a regular file");
        files.emplace_back(relative, path);
    }
    // A directory is walked in no fixed order; sorting makes the asset order, and which of two
    // clashing files is reported, the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

Result<BundleSource> ReadBundle(const fs::path& folder, const std::string& name) {
    BundleSource bundle{name, {}, {}};
    auto files = FilesBelow(folder, name);
    if (!files) return files.Error();
    // Maps each asset's kind and name to the file that made it, so that a clash can name both
    // files.
    std::map<std::pair<BundleAssetKind, std::string>, std::string> madeBy;
    for (const auto& [relative, path] : *files) {
        const std::string shown = name + "/" + relative;
        // Only the bundle.json directly in the bundle folder is the settings file. One in a
        // subfolder has a longer relative path and becomes a text asset such as "sub/bundle".
        if (relative == kBundleFile) {
            auto deps = ReadDependencies(path, shown);
            if (!deps) return deps.Error();
            bundle.dependencies = std::move(*deps);
            continue;
        }
        auto asset = ReadAsset(path, relative, shown);
        if (!asset) return asset.Error();
        if (auto problem = AssetNameProblem(asset->name)) return Problem(shown, "asset name " + *problem);
        // Names must be unique within a kind, not across kinds: "a.txt" and "a.md" both make the
        // text 'a' and clash, while "a.sprite.json" can stand beside "a.txt".
        auto [it, fresh] = madeBy.emplace(std::pair(asset->kind(), asset->name), shown);
        if (!fresh) {
            return Problem(shown, std::string("makes the ") + BundleAssetKindName(asset->kind()) + " '" + asset->name +
                                      "', as " + it->second + " does");
        }
        bundle.content.assets.push_back(std::move(*asset));
    }
    return bundle;
}

}  // namespace

// Gives the bundles in name order, or the first problem and no bundles at all. A folder without
// bundle folders gives an empty list, not an error.
Result<std::vector<BundleSource>> ReadBundleSources(const fs::path& folder) {
    const std::string top = folder.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Problem(top, "is not a folder", ResultCode::NotFound);
    std::vector<std::pair<std::string, fs::path>> entries;
    for (fs::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Hidden entries are passed over before the type checks, so a hidden file or link here
        // does not fail the build.
        if (name.starts_with(".")) continue;
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) return Problem(top + "/" + name, "is a symbolic link");
        if (!fs::is_directory(st)) return Problem(top + "/" + name, "is not a bundle folder; only bundle folders belong here");
        if (auto problem = BundleNameProblem(name)) return Problem(top + "/" + name, "bundle name " + *problem);
        entries.emplace_back(name, it->path());
    }
    // If the folder cannot be opened or a step fails, the iterator becomes the end iterator and
    // the loop stops as if it were done. Without this test a partial list would pass for the whole
    // one.
    if (ec) return Problem(top, "cannot be read: " + ec.message(), ResultCode::IoFailed);
    // Listing order is not fixed, so sorting keeps the bundle order, and with it the first error
    // reported, the same on each run.
    std::sort(entries.begin(), entries.end());
    std::vector<BundleSource> bundles;
    for (const auto& [name, path] : entries) {
        auto bundle = ReadBundle(path, name);
        if (!bundle) return bundle.Error();
        bundles.push_back(std::move(*bundle));
    }
    return bundles;
}

}  // namespace tavor::bundletool
