/*
 * Turns the JSON settings of two bundle components into live components on a game object. Each
 * builder parses its text, refuses members it doesn't know, resolves the node paths, and adds its
 * component only after the last check has passed. A settings error therefore comes back as a
 * message and leaves the object without a half-filled component, while an empty optional means
 * success. The registration function at the end ties each builder to the name the bundles use.
 */
#include "skills/characters/CharacterBundleComponents.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/bundle/BundleComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "skills/characters/Pux3DModelSkin.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor {

namespace {

using nlohmann::json;

// An empty path means the root itself and never reaches Find. Otherwise a null result means that
// no node has that path, which the callers turn into their error text.
engine::Transform* Node(engine::GameObject& root, const std::string& path) {
    return path.empty() ? &root.transform() : root.transform().Find(path);
}

// The objects a list of paths names; a problem names the first missing one.
std::optional<std::string> Objects(engine::GameObject& root, const json& list, const std::string& key,
                                   std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!list.is_array()) return "\"" + key + "\" is not a list of node paths";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = key + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) return where + " is not a node path";
        engine::Transform* node = Node(root, list[i].get<std::string>());
        if (!node) return where + " names no node \"" + list[i].get<std::string>() + "\"";
        // Nodes are appended in list order, one per entry, so after success index i of `out`
        // matches index i of the JSON list. After a problem `out` still holds the earlier entries,
        // and the callers drop it by returning.
        out.emplace_back(&node->gameObject());
    }
    return std::nullopt;
}

// Refusing unknown names makes a misspelt member an error, where it would otherwise be ignored:
// "part" instead of "parts" yields: unknown member "part".
std::optional<std::string> Unknown(const json& doc, std::initializer_list<std::string_view> members) {
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (std::string_view m : members) known = known || key == m;
        if (!known) return "unknown member \"" + key + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> BuildSkin(engine::GameObject& root, std::string_view settings, AssetBundle&) {
    // The `false` turns parse exceptions off, so malformed text yields a discarded value that the
    // next line tests. An absent member later on simply leaves its list empty.
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    if (auto bad = Unknown(doc, {"meshRenderers", "parts", "stageParts", "multiParts"})) return bad;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers;
    if (auto it = doc.find("meshRenderers"); it != doc.end()) {
        std::vector<engine::Ref<engine::GameObject>> nodes;
        if (auto problem = Objects(root, *it, "meshRenderers", nodes)) return problem;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            auto* renderer = nodes[i]->GetComponent<engine::SkinnedMeshRenderer>();
            // The index here is also the index in the JSON list, because Objects keeps the order.
            if (!renderer) return "meshRenderers[" + std::to_string(i) + "] has no skinned mesh renderer";
            renderers.emplace_back(renderer);
        }
    }
    std::vector<Pux3DModelSkin::PartsData> parts;
    if (auto it = doc.find("parts"); it != doc.end()) {
        if (!it->is_array()) return "\"parts\" is not a list per costume";
        for (std::size_t i = 0; i < it->size(); ++i) {
            Pux3DModelSkin::PartsData costume;
            // The key passed down already carries the costume's index, so a bad first path of the
            // second costume is reported as parts[1][0].
            if (auto problem = Objects(root, (*it)[i], "parts[" + std::to_string(i) + "]", costume.obj)) return problem;
            parts.push_back(std::move(costume));
        }
    }
    std::vector<engine::Ref<engine::GameObject>> stage;
    std::vector<engine::Ref<engine::GameObject>> multi;
    if (auto it = doc.find("stageParts"); it != doc.end()) {
        if (auto problem = Objects(root, *it, "stageParts", stage)) return problem;
    }
    if (auto it = doc.find("multiParts"); it != doc.end()) {
        if (auto problem = Objects(root, *it, "multiParts", multi)) return problem;
    }
    // Nothing after this point can return a problem, so the component is added here and filled at
    // once.
    auto* skin = root.AddComponent<Pux3DModelSkin>();
    skin->meshRenderers = std::move(renderers);
    skin->parts = std::move(parts);
    skin->stageParts = std::move(stage);
    skin->multiParts = std::move(multi);
    return std::nullopt;
}

// Accepts exactly seven or nine characters, starting with '#', with hex digits in either case;
// anything else gives no colour.
std::optional<engine::Color> Colour(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha keeps this 1 when the text has only three pairs, which makes "#RRGGBB" opaque.
    float channels[4] = {1, 1, 1, 1};
    // The index steps over the digit pairs at 1, 3, 5 and, in the long form, 7; halving it gives
    // channels 0 to 3. With "#FF8000" the pair at 3 is "80", so v becomes 8 * 16 + 0 = 128 and
    // channel 1 about 0.502.
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        int v = 0;
        for (char c : text.substr(i, 2)) {
            v *= 16;
            if (c >= '0' && c <= '9') v += c - '0';
            else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
            else return std::nullopt;
        }
        channels[i / 2] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<std::string> BuildImageSelector(engine::GameObject& node, std::string_view settings, AssetBundle&) {
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    if (auto bad = Unknown(doc, {"colors", "target"})) return bad;
    std::vector<engine::Color> colours;
    if (auto it = doc.find("colors"); it != doc.end()) {
        if (!it->is_array()) return "\"colors\" is not a list";
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto colour = Colour((*it)[i]);
            if (!colour) return "colors[" + std::to_string(i) + "] is not \"#RRGGBB\" or \"#RRGGBBAA\"";
            colours.push_back(*colour);
        }
    }
    // Stays empty when "target" is absent, which Node resolves to the component's own node.
    std::string path;
    if (auto it = doc.find("target"); it != doc.end()) {
        if (!it->is_string()) return "\"target\" is not a node path";
        path = it->get<std::string>();
    }
    engine::Transform* target = Node(node, path);
    if (!target) return "\"target\" names no node \"" + path + "\"";
    engine::Image* image = target->gameObject().GetComponent<engine::Image>();
    // The image is created only after all settings have been accepted, so a refused component
    // doesn't leave a stray image on the target.
    if (!image) image = target->gameObject().AddComponent<engine::Image>();
    auto* selector = node.AddComponent<ImageSelector>();
    selector->colors = std::move(colours);
    selector->targetImage = image;
    return std::nullopt;
}

}  // namespace

void RegisterCharacterBundleComponents() {
    RegisterBundleComponent("Pux3DModelSkin", BuildSkin);
    RegisterBundleComponent("ImageSelector", BuildImageSelector);
}

}  // namespace tavor
