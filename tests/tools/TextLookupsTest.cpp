// Every text the client looks up by a constant (message file, label) is in
// the built text set, in English, Korean and Japanese, and every message file
// it looks up loads.
//
// The lookups come from the code itself: scripts/text-lookups scans src/ and
// tools/ at build time (TAVOR_TEXT_LOOKUPS; it says what it leaves out and
// why), and the labels built at run time from a fixed set are collected here
// by running the code over that set: the error values over every ErrorCode,
// the language names over GameLanguages' supported languages, the missions
// popup's type labels over every mission type. The texts are
// read the way the client host reads them: the build's resource folder as
// engine text resources, looked up through Localization.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characters/list/CharListScrollerData.h"
#include "TavorSourceDir.h"
#include "Result.pb.h"
#include "app/Error.h"
#include "assets/resources/CharacterAssetNames.h"
#include "app/root/GameLanguages.h"
#include "assets/text/Localization.h"
#include "popups/missions/MissionInfo.h"
#include "assets/text/MsFileType.h"
#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "events/counting/EventRewardCounting.h"
#include "platform/preferences/PreferenceStore.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "social/popups/profile/PopupUserProfile.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// Collects, test by test, a map from message file and label to the places that look them up, and
// hands it to ExpectTexts, which turns each problem found by Problems into a failure naming those
// places. The pairs come from the tab-separated scan, from recorders that stand in for the text
// services while client code runs, or from label functions called over a fixed set of values. The
// fixture resets the engine, Localization and the text service around each test, as they are
// shared by the whole process. Tests also check what they collected, since an empty map would pass
// ExpectTexts without testing anything.
struct Lookup {
    std::string kind;  // "text", "file", "unresolved", "stale"
    std::string file;
    // Read here only for rows of kind "text"; a "file" row counts by its file alone.
    std::string label;
    std::string where;
    // Printed as the reason when an "unresolved" or "stale" row fails the test.
    std::string note;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    // std::getline yields no field after a final tab, so a line of "a", tab, "b", tab would give
    // two fields; this adds the empty third.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

std::vector<Lookup> ScannedLookups() {
    // A scan file that cannot be opened gives an empty list, not an error. The callers therefore
    // assert that the list held something.
    std::ifstream in(TAVOR_TEXT_LOOKUPS);
    std::vector<Lookup> out;
    for (std::string line; std::getline(in, line);) {
        auto f = SplitTabs(line);
        // Makes the five indexes below valid: a short row is filled up with empty strings and
        // fields past the fifth are dropped.
        f.resize(5);
        out.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return out;
}

// The "{n}" placeholders of a text.
std::set<std::string> Placeholders(const std::string& text) {
    // Being a set, it ignores order and repetition, so a translation may move a placeholder or use
    // it twice. "{1} of {0}, {name}" gives {0} and {1}.
    std::set<std::string> out;
    // The search resumes one character after the brace, not after the closing one, so a doubled
    // brace is handled: "{{0}" fails at the first brace, whose inside is "{0", and gives {0} at
    // the second.
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        const std::size_t end = text.find('}', at);
        // With no closing brace after this point, no later opening brace can have one either.
        if (end == std::string::npos) break;
        const std::string inside = text.substr(at + 1, end - at - 1);
        // The check for emptiness is needed because all_of is true for an empty range, which would
        // let "{}" count as a placeholder.
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            out.insert(text.substr(at, end - at + 1));
        }
    }
    return out;
}

// The text lookups of the code that error values and the root make.
class RecordingLookup final : public ITextLookup {
public:
    // Records from construction to destruction. The destructor sets null and does not bring back
    // an earlier lookup, so the lifetimes of two recorders must not overlap.
    RecordingLookup() { Error::SetTextLookup(this); }
    ~RecordingLookup() override { Error::SetTextLookup(nullptr); }
    // A copy's destructor would clear the registration while the original was still recording.
    RecordingLookup(const RecordingLookup&) = delete;
    RecordingLookup& operator=(const RecordingLookup&) = delete;

    // The label itself, as without a text service: an error text's second
    // step looks the same label up again.
    std::string GetText(int msFileType, std::string_view label) override {
        // Stores the file by name rather than by number, so the pairs have the same form as those
        // of the scan. The set drops the repeated lookup of the second step.
        seen.emplace(std::string(MsFileTypeName(static_cast<MS_FILE_TYPE>(msFileType))), std::string(label));
        return std::string(label);
    }
    std::set<std::pair<std::string, std::string>> seen;
};

class TextLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops what an earlier test in the same process may have left behind, before anything is
        // set up.
        Reset();
        _persistent = fs::temp_directory_path() /
                      ("tavor-text-lookups-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and the test name can repeat from run to run, so a folder left by an
        // interrupted run is emptied first.
        fs::remove_all(_persistent);
        fs::create_directories(_persistent);
        // No downloaded text set: the built-in one is read.
        engine::Engine::Instance().application().SetPersistentDataPath(_persistent);
        ASSERT_TRUE(engine::Engine::Instance().resources().LoadTextFolder(TAVOR_BUILT_RESOURCE_DIR));
        // If another text set were in use, the tests would judge texts other than the built ones.
        // A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(Localization::Inst().UsingBuiltInQuirewright());
    }
    void TearDown() override {
        // Lets go of the engine and Localization before the folder they were pointed at is
        // deleted.
        Reset();
        fs::remove_all(_persistent);
    }
    // Clears the state that outlives a test object: the Localization instance, the installed text
    // service, the preferences, the engine and the log entries that one of the tests searches.
    static void Reset() {
        Localization::Destroy();
        SetTextService(nullptr);
        platform::SetPreferences(nullptr);
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }

    // What is wrong with the texts of one lookup; empty when nothing is.
    static std::vector<std::string> Problems(const std::string& file, const std::string& label) {
        static constexpr MS_LANG_TYPE kLanguages[] = {MS_LANG_TYPE::English, MS_LANG_TYPE::Korean,
                                                      MS_LANG_TYPE::Japanese};
        std::vector<std::string> problems;
        {
            // The Korean release file's labels make the client's table.
            qir::BinMsgFile korean;
            const std::string folder = std::string(Localization::kFolderName) + "/" +
                                       std::string(Localization::ReleaseFolder(MS_LANG_TYPE::Korean));
            // A missing file or label returns at once with a single problem, as the loop over the
            // languages would only repeat it for each of them.
            if (const auto loaded = korean.Load(folder, file); !loaded) {
                return {"no message file " + folder + "/" + file + " (" + loaded.Error().Describe() + ")"};
            }
            if (korean.GetTextIndex(label) < 0) return {"the set has no such label"};
        }
        std::map<std::string, std::set<std::string>> placeholders;
        // Korean is loaded again here, because its own text and placeholders are compared along
        // with the others. A language that fails is skipped with continue, so the remaining ones
        // are still checked.
        for (const MS_LANG_TYPE language : kLanguages) {
            const std::string languageName(LanguageTypeName(language));
            const std::string folder = std::string(Localization::kFolderName) + "/" +
                                       std::string(Localization::ReleaseFolder(language));
            qir::BinMsgFile messages;
            if (const auto loaded = messages.Load(folder, file); !loaded) {
                problems.push_back("no message file " + folder + "/" + file + " (" + loaded.Error().Describe() + ")");
                continue;
            }
            const std::int32_t index = messages.GetTextIndex(label);
            // The label is known to be in the Korean file by now, so this finds one that a single
            // language's file lacks.
            if (index < 0) {
                problems.push_back("no label in " + folder + "/" + file);
                continue;
            }
            const std::string own = MsgInfo(messages, index).Text();
            // An empty text is reported once: the continue keeps it out of the placeholder
            // comparison, where it could fail a second time.
            if (own.empty()) {
                problems.push_back("an empty " + languageName + " text");
                continue;
            }
            // What the client shows: the file read as a whole set of fourteen.
            const std::string shown = Localization::Inst().GetText(file, label, language).Text();
            // Compares two routes to the same text, the file read directly and the lookup through
            // Localization, so a wrong index or a fallback to another language shows up.
            if (shown != own) {
                problems.push_back("the client shows \"" + shown + "\" in " + languageName + ", not its text \"" + own +
                                   "\"");
            }
            placeholders[languageName] = Placeholders(own);
        }
        // Languages without a usable text are not in the map, and with fewer than two entries
        // there is nothing to compare.
        if (placeholders.size() > 1) {
            // The reference is the first entry in name order, so if English dropped out above, the
            // remaining languages are compared with one another. If the reference has {0} and {1}
            // and the Korean text only {0}, Korean is reported.
            const auto& english = placeholders.begin()->second;
            for (const auto& [languageName, found] : placeholders) {
                if (found != english) problems.push_back("the " + languageName + " text has other placeholders");
            }
        }
        return problems;
    }

    // Adds a failure for every problem of each (file, label), naming where
    // the code looks it up.
    static void ExpectTexts(const std::map<std::pair<std::string, std::string>, std::set<std::string>>& lookups) {
        // The failures are non-fatal, so one run lists every faulty lookup. A pair used in several
        // places is checked once, with its places joined by commas.
        for (const auto& [key, places] : lookups) {
            std::string where;
            for (const auto& place : places) where += (where.empty() ? "" : ", ") + place;
            for (const auto& problem : Problems(key.first, key.second)) {
                ADD_FAILURE() << key.first << " / " << key.second << ": " << problem << "; looked up at " << where;
            }
        }
    }

    // A scratch folder for the length of one test, created in SetUp and removed in TearDown.
    fs::path _persistent;
};

TEST_F(TextLookupsTest, EveryConstantLookupOfTheCodeHasItsTexts) {
    const auto scanned = ScannedLookups();
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    std::set<std::string> files;
    for (const auto& l : scanned) {
        if (l.kind == "text") {
            // The same pair found at several places becomes one entry with several places.
            texts[{l.file, l.label}].insert(l.where);
            files.insert(l.file);
        } else if (l.kind == "unresolved" || l.kind == "stale") {
            // A row the scan could not settle fails the test with the scan's own note, so a lookup
            // that was not resolved cannot go unnoticed.
            ADD_FAILURE() << l.where << ": " << l.note << " (scripts/text-lookups)";
        }
    }
    // A scan that finds nothing checks nothing: these are the message boxes'
    // own labels.
    ASSERT_TRUE(texts.contains({"Base_Common", "Notice"})) << "the scan of " << TAVOR_TEXT_LOOKUPS
                                                            << " found no message-box lookups";
    ASSERT_TRUE(texts.contains({"Base_Error", "ErrorCode_CodeFormat"}));
    // A lower bound against a scan that covered only part of the code; the two labels above could
    // still be found then.
    EXPECT_GE(files.size(), 10u);
    ExpectTexts(texts);
}

// Tests the checker itself: if ExpectTexts stopped reporting, the other tests here would pass
// whatever the texts were.
TEST_F(TextLookupsTest, ALabelTheTablesLackFailsWithWhereItIsLookedUp) {
    // The macro accepts exactly one failure, which holds because Problems returns after the first
    // problem when the Korean file lacks the label.
    EXPECT_NONFATAL_FAILURE(ExpectTexts({{{"Base_Common", "NoSuchLabel_L"}, {"src/x/Sample.cpp:3"}}}),
                            "Base_Common / NoSuchLabel_L: the set has no such label; looked up at src/x/Sample.cpp:3");
    // The misspelt file name is intended. Only the end of the message is compared, as its middle
    // holds the folder and the load error.
    EXPECT_NONFATAL_FAILURE(ExpectTexts({{{"Base_Comon", "Notice"}, {"src/x/Sample.cpp:4"}}}),
                            "looked up at src/x/Sample.cpp:4");
    // A label the set holds passes.
    ExpectTexts({{{"Base_Common", "Notice"}, {"src/x/Sample.cpp:5"}}});
}

TEST_F(TextLookupsTest, EveryErrorValueHasItsText) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    const auto* codes = com::ostrum::brisa::kvend::common::model::protocol::ErrorCode_descriptor();
    // Walks the codes by their index in the descriptor, not by number, since the numbers of a
    // protobuf enum may have gaps.
    for (int i = 0; i < codes->value_count(); ++i) {
        // A new recorder for each code, so its set holds just the labels of this code and the
        // place below names the right one.
        RecordingLookup lookups;
        const int code = codes->value(i)->number();
        (void)Error(code);
        for (const auto& key : lookups.seen) {
            texts[key].insert("src/app/Error.cpp for Error(" + codes->value(i)->name() + " = " + std::to_string(code) +
                              ")");
        }
    }
    {
        // A code the protocol does not define is shown as UNKNOWN.
        RecordingLookup lookups;
        (void)Error(123456);
        for (const auto& key : lookups.seen) texts[key].insert("src/app/Error.cpp for Error(123456)");
    }
    // Every code but NONE has a text; the walk reached the codes' own labels.
    EXPECT_TRUE(texts.contains({"Base_Error", "ErrorCode_0001"}));
    EXPECT_TRUE(texts.contains({"Base_Error", "ErrorCode_Common"}));
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EveryMissionTypeHasItsLabel) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    // Max itself is included. Types that share a label fall into one entry, which then lists each
    // of them as a place.
    for (int type = 0; type <= static_cast<int>(EMissionType::Max); ++type) {
        texts[{"Popup_Mission", MissionTypeLabel(static_cast<EMissionType>(type))}].insert(
            "src/popups/missions/NormalMissionSlotView.cpp for mission type " + std::to_string(type));
    }
    // Counts distinct labels, not types, so a new type changes it only if it brings a label of its
    // own.
    EXPECT_EQ(texts.size(), 7u);
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EveryCountingEventLabelHasItsText) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    for (const CountingEventLooks* looks : {&kCollectStarsLooks, &kVirusRemovalLooks}) {
        const std::string where = "src/events/counting for " + std::string(looks->popupName);
        for (std::string_view label :
             {looks->countLabel, looks->runningDetail, looks->rewardPeriodDetail, looks->tooltipLabel}) {
            texts[{"Popup_Event", std::string(label)}].insert(where);
        }
    }
    // Two events with four labels each give 8 only if all the labels differ; one shared by both
    // events would lower the count.
    EXPECT_EQ(texts.size(), 8u);
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EveryLastAccessOfTheProfileHasItsText) {
    using namespace std::chrono_literals;
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    // One sample for each expected text: 0, 3600, 172800 and 2592000 seconds.
    for (const std::chrono::seconds elapsed : {0s, std::chrono::seconds(1h), std::chrono::seconds(48h),
                                               std::chrono::seconds(24h * 30)}) {
        texts[{"Popup_Friends", LastAccessTextOf(elapsed).key}].insert(
            "src/social/popups/profile/PopupUserProfile.cpp for a last access " + std::to_string(elapsed.count()) +
            " s ago");
    }
    // Fails if two of the samples fall into the same range and so share a key.
    EXPECT_EQ(texts.size(), 4u);
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EveryCharacterListSectionHasItsTitle) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    CharListScrollerData doctor;
    doctor.characterCode = proto::CHARACTER_CODE_DR_01;
    CharListScrollerData assistant;
    assistant.characterCode = proto::CHARACTER_CODE_SUB_01;
    // Three cases that must give three titles: an owned doctor, an owned assistant and a character
    // that is not owned.
    for (const auto& [row, owned] : {std::pair{&doctor, true}, std::pair{&assistant, true}, std::pair{&doctor, false}}) {
        texts[{"Scene_Buddy", CharListSectionLabel(row, owned)}].insert(
            "src/characters/list/CharListScrollerController.cpp for a section title");
    }
    EXPECT_EQ(texts.size(), 3u);
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EverySupportedLanguageHasItsName) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    // Has to exist before the languages object, as only lookups made while it is registered are
    // recorded.
    RecordingLookup lookups;
    GameLanguages languages{GameLanguages::Hooks{}};
    const auto& supported = languages.GetSupportedLanguages();
    for (const auto& key : lookups.seen) texts[key].insert("src/app/root/GameLanguages.cpp for its supported languages");
    // One distinct label for each language: two languages sharing a label, or one that looks up
    // none, would make the sizes differ.
    EXPECT_EQ(texts.size(), supported.size());
    ExpectTexts(texts);
}

// The text service's rich-text lookups, answered with the label.
class RecordingTextService final : public ITextService {
public:
    MS_LANG_TYPE language() override { return MS_LANG_TYPE::English; }
    // Answers with the label itself, so a test can tell from the shown text which label was asked
    // for. The last argument plays no part.
    std::string GetRichText(std::string_view fileName, std::string_view label, int) override {
        seen.emplace(std::string(fileName), std::string(label));
        return std::string(label);
    }
    // The language stays English for the recorder's whole life, so the listener is dropped and an
    // empty subscription returned.
    engine::Subscription AddLanguageChangeListener(std::function<void()>) override { return {}; }
    std::int32_t RevisionNumber() override { return 0; }
    void Initialize() override {}
    std::set<std::pair<std::string, std::string>> seen;
};

TEST_F(TextLookupsTest, EverySampleCharacterHasItsCardName) {
    // The characters of the development server's sample master.
    std::ifstream in(std::string(TAVOR_SOURCE_DIR) + "/resources/devserver/master/table-01.json");
    ASSERT_TRUE(in) << "no sample character table";
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches the raw text for the key instead of parsing the JSON, so a match counts wherever it
    // stands in the table.
    const std::regex code("\"characterCode\": *\"([A-Z0-9_]+)\"");
    std::vector<proto::CharacterCode> codes;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), code); it != std::sregex_iterator(); ++it) {
        proto::CharacterCode value{};
        // A name the protocol's enum does not know stops the test and is printed.
        ASSERT_TRUE(proto::CharacterCode_Parse((*it)[1].str(), &value)) << (*it)[1].str();
        codes.push_back(value);
    }
    ASSERT_FALSE(codes.empty());

    // Shared, because the test goes on reading the recorded pairs while the recorder is installed
    // as the text service.
    auto recording = std::make_shared<RecordingTextService>();
    SetTextService(recording);
    auto* card = engine::Engine::Instance().CreateObject("Card")->AddComponent<PuxGameCharacterCard>();
    // The name text is the one widget this test gives the card, and the one it reads back.
    card->txtBasicName = card->gameObject().AddComponent<engine::Text>();
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    for (const proto::CharacterCode c : codes) {
        // The recorder serves all the characters, so it is emptied before each one; otherwise
        // earlier labels would be credited to this character.
        recording->seen.clear();
        proto::CharacterData data;
        data.set_charactercode(c);
        card->SetCharacterCard(&data, false, proto::GAME_MODE_SINGLE, nullptr, false);
        // As the recorder echoes labels, the card's name must equal the recorded label, or be
        // empty if nothing was looked up.
        EXPECT_EQ(card->txtBasicName->text, recording->seen.empty() ? "" : recording->seen.begin()->second);
        for (const auto& key : recording->seen) {
            texts[key].insert("src/skills/characters/PuxGameCharacterCard.cpp for " + proto::CharacterCode_Name(c));
        }
    }
    SetTextService(nullptr);
    // Holds only if each character has a card label of its own. It must be checked before the loop
    // below adds two more entries for each character.
    EXPECT_EQ(texts.size(), codes.size());
    // The information popup names them in its stage and versus blocks.
    for (const proto::CharacterCode c : codes) {
        for (const char* file : {"Popup_CharacterSingle", "Popup_CharacterVsmode"}) {
            texts[{file, CharacterMemberName(c)}].insert("src/characters/info/PopupCharInfo.cpp for " +
                                                         proto::CharacterCode_Name(c));
        }
    }
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EverySampleEventStageRoundHasItsTexts) {
    // The rounds of the development server's sample events.
    std::ifstream in(std::string(TAVOR_SOURCE_DIR) + "/resources/devserver/events.json");
    ASSERT_TRUE(in) << "no sample events";
    const std::string events((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex round("\"Round\": *([0-9]+)");
    std::map<std::pair<std::string, std::string>, std::set<std::string>> texts;
    for (auto it = std::sregex_iterator(events.begin(), events.end(), round); it != std::sregex_iterator(); ++it) {
        const std::string n = (*it)[1].str();
        // Each round needs two labels built from its number: round 3 gives EventStage_Mission_3
        // and EventStage_Clear_Desc_3. A round that appears in several events is checked once.
        texts[{"Popup_EventStage", "EventStage_Mission_" + n}].insert(
            "src/events/stage/EventStageRoundInfoUI.cpp for round " + n);
        texts[{"Popup_EventStage", "EventStage_Clear_Desc_" + n}].insert(
            "src/events/stage/PopupEventStageRoundReward.cpp for round " + n);
    }
    // Two labels mean at least one round was found, so a pattern that no longer fits the file
    // fails here.
    EXPECT_GE(texts.size(), 2u);
    ExpectTexts(texts);
}

TEST_F(TextLookupsTest, EveryLookedUpMessageFileLoads) {
    std::map<std::string, std::set<std::string>> files;
    for (const auto& l : ScannedLookups()) {
        // Takes in the "file" rows as well, which name a message file without a constant label and
        // are not covered by the label test.
        if (l.kind == "text" || l.kind == "file") files[l.file].insert(l.where);
    }
    ASSERT_FALSE(files.empty());
    for (const auto& [file, places] : files) {
        // Emptied for each file, so the warnings read below were logged by this file's lookup.
        engine::Debug::Clear();
        // Any lookup loads all fourteen files of the message file.
        (void)Localization::Inst().GetText(file, "", MS_LANG_TYPE::English);
        for (const auto& entry : engine::Debug::Entries()) {
            // A failed load shows up as a logged warning, not in the returned text, which is why
            // the result above is discarded. Warnings that do not name the file are passed over.
            if (entry.kind == engine::LogKind::Warning && entry.text.find(file) != std::string::npos) {
                ADD_FAILURE() << entry.text << "; looked up at " << *places.begin();
            }
        }
    }
}

}  // namespace
}  // namespace tavor
