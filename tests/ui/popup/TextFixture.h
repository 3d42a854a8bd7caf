/*
 * Feeds the text service from memory, so box tests need no asset files. AddBuiltInMessages encodes
 * label and text pairs into one binary message file and stores it once per language folder, while
 * InstallBuiltInTextSet adds the revision number and an empty project. Both write to the current
 * engine's resources, so they have to run after any engine reset. MapErrorTexts is independent of
 * these and answers lookups from a plain map.
 */
#pragma once
// Built-in message files for the box tests: the same texts in every
// language folder, a fresh text service, and an error-text lookup.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Error.h"
#include "assets/text/Localization.h"
#include "assets/text/TextService.h"
#include "assets/text/Utf16.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/qir/QirProject.h"
#include "assets/text/qir/TaggedText.h"
#include "engine/Engine.h"

namespace tavor::test {

inline void AddBuiltInMessages(const std::string& file, const std::vector<std::pair<std::string, std::string>>& texts) {
    static const char* const kFolders[] = {"KR/KRko",         "KR/KRko(Dev)", "JP/JPja", "JP/JPja(Rough)", "US/USen",
                                           "En/English(Dev)", "CN/CNzh",      "TW/TWzh", "EU/EUfr",        "EU/EUde",
                                           "EU/EUit",         "US/USpt",      "EU/EUes", "US/USes"};
    qir::QirMessageContent content;
    for (const auto& [label, text] : texts) {
        qir::TaggedTextWriter writer;
        // Message texts are stored as UTF-16 units, so the UTF-8 input is converted before the
        // writer takes it.
        writer.Chars(qir::Utf8ToUtf16(text));
        content.texts.push_back({label, writer.Finish(), -1, {}});
    }
    const auto bytes = qir::WriteQirMessage(content);
    const std::string data(bytes->begin(), bytes->end());
    for (const char* folder : kFolders) {
        // The folder becomes part of the resource path, as in "Quirewright/KR/KRko/" followed by
        // the file name.
        engine::Engine::Instance().resources().AddText("Quirewright/" + std::string(folder) + "/" + file, data);
    }
}

inline void InstallBuiltInTextSet() {
    auto& resources = engine::Engine::Instance().resources();
    resources.AddText("Quirewright/msRevisionNumber", "1");
    const auto project = qir::WriteQirProject(qir::QirProject{});
    resources.AddText("Quirewright/tavor", std::string(project->begin(), project->end()));
}

// Error texts by code; codes left out read "error <code>".
class MapErrorTexts final : public ITextLookup {
public:
    std::map<std::string, std::string> texts;
    // The file type is ignored, so a label reads the same for any type. A label without an entry,
    // say "2001", gives "text of 2001", which keeps a missing text visible in a failed check.
    std::string GetText(int msFileType, std::string_view label) override {
        (void)msFileType;
        auto it = texts.find(std::string(label));
        return it != texts.end() ? it->second : "text of " + std::string(label);
    }
};

}  // namespace tavor::test
