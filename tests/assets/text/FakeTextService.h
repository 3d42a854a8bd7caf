#pragma once
// A text service for tests: a settable language whose changes call the
// listeners in order, rich texts from a table (the label itself when
// missing, as the real lookup shows it), a settable revision, and a count of
// reloads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/text/TextService.h"

namespace tavor::test {

class FakeTextService final : public ITextService {
public:
    MS_LANG_TYPE language() override { return _language; }
    std::string GetRichText(std::string_view fileName, std::string_view label, int fontSize) override {
        lookups.push_back(std::string(fileName) + "/" + std::string(label) + "@" + std::to_string(fontSize));
        auto it = texts.find({_language, std::string(fileName) + "/" + std::string(label)});
        return it == texts.end() ? std::string(label) : it->second;
    }
    engine::Subscription AddLanguageChangeListener(std::function<void()> listener) override {
        const int id = ++_state->nextId;
        _state->listeners.emplace_back(id, std::move(listener));
        return engine::Subscription([weak = std::weak_ptr<State>(_state), id] {
            if (auto s = weak.lock()) std::erase_if(s->listeners, [id](const auto& l) { return l.first == id; });
        });
    }
    std::int32_t RevisionNumber() override { return revision; }
    void Initialize() override { ++initializeCount; }

    // Sets the language and, when it changed, calls every listener.
    void SetLanguage(MS_LANG_TYPE language) {
        if (language == _language) return;
        _language = language;
        const auto listeners = _state->listeners;  // a listener may unregister
        for (const auto& [id, listener] : listeners) listener();
    }
    std::size_t ListenerCount() const { return _state->listeners.size(); }
    // The rich text of "file/label" in a language.
    void AddText(MS_LANG_TYPE language, std::string fileAndLabel, std::string text) {
        texts[{language, std::move(fileAndLabel)}] = std::move(text);
    }

    std::int32_t revision = 0;
    int initializeCount = 0;
    std::vector<std::string> lookups;  // "file/label@size"
    std::map<std::pair<MS_LANG_TYPE, std::string>, std::string> texts;

private:
    struct State {
        int nextId = 0;
        std::vector<std::pair<int, std::function<void()>>> listeners;
    };
    MS_LANG_TYPE _language = MS_LANG_TYPE::Max;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tavor::test
