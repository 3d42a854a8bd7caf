/*
 * Keeps factories, prototypes, texts and assets in separate maps, each looked up by resource name.
 * Instantiate tries the factories first and then copies a prototype through the engine; prototypes
 * are held as Ref, so one destroyed elsewhere simply reads as missing. LoadTextFolder walks a
 * directory tree and feeds AddText, and NamesUnder merges the names of the four maps.
 */
#include "engine/Resources.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

void Resources::RegisterTemplate(std::string name, TemplateFactory factory) {
    _factories[std::move(name)] = std::move(factory);
}

GameObject& Resources::CreatePrototype(const std::string& name) {
    auto it = _prototypes.find(name);
    if (it != _prototypes.end()) {
        if (GameObject* old = it->second.Get()) _engine.DestroyImmediate(old);
        // The old entry has to go, even if its object is already dead: emplace leaves an existing
        // key untouched.
        _prototypes.erase(it);
    }
    GameObject* proto = _engine.NewObject(name, nullptr, nullptr);
    _prototypes.emplace(name, Ref<GameObject>(proto));
    return *proto;
}

GameObject& Resources::CreateDetachedPrototype(std::string objectName) {
    return *_engine.NewObject(std::move(objectName), nullptr, nullptr);
}

GameObject* Resources::Load(std::string_view name) const {
    auto it = _prototypes.find(name);
    return it == _prototypes.end() ? nullptr : it->second.Get();
}

bool Resources::HasTemplate(std::string_view name) const {
    // A factory counts without being run, so true does not promise that Instantiate will succeed.
    return _factories.find(name) != _factories.end() || Load(name) != nullptr;
}

GameObject* Resources::Instantiate(std::string_view name, Transform* parent) {
    auto f = _factories.find(name);
    // Once a factory is found its result is final: if it throws or returns nullptr, a prototype of
    // the same name is not tried.
    if (f != _factories.end()) {
        // Registering the same name again from inside the factory would replace the function being
        // executed, hence the copy.
        auto factory = f->second;  // the factory may register templates
        GameObject* made = nullptr;
        try {
            made = factory(parent);
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        } catch (...) {
            Debug::LogException("unknown exception in the template factory of '" + std::string(name) + "'");
        }
        // Also reached after an exception, which therefore logs twice: the exception, then this
        // error.
        if (!made) Debug::LogError("Instantiate: the template '" + std::string(name) + "' made nothing");
        return made;
    }
    if (GameObject* proto = Load(name)) return _engine.Instantiate(*proto, parent);
    Debug::LogError("Instantiate: no template named '" + std::string(name) + "'");
    return nullptr;
}

std::vector<std::string> Resources::NamesUnder(std::string_view folder) const {
    const std::string prefix = std::string(folder) + "/";
    std::set<std::string> names;
    auto collect = [&](const auto& store) {
        // Keys sharing a prefix are adjacent in a sorted map, so the walk starts at the first
        // candidate and stops at the first mismatch. For folder "A/b" the prefix is "A/b/":
        // "A/b/c" and "A/b/c/d" match, "A/bc" does not.
        for (auto it = store.lower_bound(prefix); it != store.end() && it->first.starts_with(prefix); ++it) {
            names.insert(it->first);
        }
    };
    collect(_factories);
    collect(_prototypes);
    collect(_texts);
    collect(_assets);
    return {names.begin(), names.end()};
}

void Resources::AddText(std::string name, std::string text) { _texts[std::move(name)] = std::move(text); }

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    auto it = _texts.find(name);
    if (it == _texts.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> Resources::LoadTextFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Debug::LogError("LoadTextFolder: '" + folder.string() + "' is not a readable folder");
        return std::nullopt;
    }
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        Debug::LogError("LoadTextFolder: cannot read '" + folder.string() + "': " + ec.message());
        return std::nullopt;
    }
    std::size_t count = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            Debug::LogError("LoadTextFolder: error while reading '" + folder.string() + "': " + ec.message());
            break;
        }
        const fs::path& path = it->path();
        if (path.filename().string().starts_with('.')) {
            // Skipping the entry alone would still descend into a hidden folder and register the
            // files inside it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const auto size = it->file_size(ec);
        if (ec || size > kMaxTextFileBytes) {
            Debug::LogWarning("LoadTextFolder: skipped '" + path.string() + "' (unreadable or too large)");
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            Debug::LogWarning("LoadTextFolder: could not read '" + path.string() + "'");
            continue;
        }
        fs::path rel = path.lexically_relative(folder);
        // Removes the last extension only: "a.b.json" becomes "a.b". Files such as "en.txt" and
        // "en.json" in one folder share a name; the one visited later wins, and both are counted.
        rel.replace_extension();
        AddText(rel.generic_string(), std::move(text));
        ++count;
    }
    return count;
}

}  // namespace tavor::engine
