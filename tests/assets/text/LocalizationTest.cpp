/*
 * Runs the text service against small message files built by the tests: lookup with its fallbacks,
 * the choice between the built-in and the downloaded set, the stored language and its listeners,
 * composed texts and the shared instance. The helpers turn plain strings into tagged texts, pack
 * those into a message file and place the bytes either in the engine's resources, for the built-in
 * set, or under a temporary folder, for the downloaded one. The fixture resets the state the
 * process shares around each test. Many checks count warnings in the engine's log, so a test that
 * expects a certain number depends on the log having been cleared first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/text/Localization.h"
#include "assets/text/TextFolders.h"
#include "assets/text/Utf16.h"
#include "assets/text/display/FontManager.h"
#include "assets/text/qir/QirProject.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/device/DeviceInfo.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/NonRegularFiles.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::kAllFolders;
// Named by region, then region and language. The built-in set has further folders, such as
// "KR/KRko(Dev)", that a downloaded set lacks.
const char* const kReleaseFolders[] = {"KR/KRko", "JP/JPja", "US/USen", "CN/CNzh", "TW/TWzh", "EU/EUfr",
                                       "EU/EUde", "EU/EUit", "US/USpt", "EU/EUes", "US/USes"};

// Writes characters only, no tags. Markup such as "<size=150%>" therefore goes in as ordinary text
// and is worked out when the rich text is asked for.
Bytes Tagged(std::string_view text) {
    qir::TaggedTextWriter w;
    w.Chars(qir::Utf8ToUtf16(text));
    return w.Finish();
}

// A message file of (label, tagged text) pairs, in order.
std::string MessageFile(const std::vector<std::pair<std::string, Bytes>>& texts) {
    qir::QirMessageContent content;
    for (const auto& [label, text] : texts) content.texts.push_back({label, text, -1, {}});
    const auto bytes = qir::WriteQirMessage(content);
    // Copied as a range, so zero bytes inside the file are kept.
    return {bytes->begin(), bytes->end()};
}

// Texts by folder, then label; a folder or label left out is empty.
using SetTexts = std::map<std::string, std::map<std::string, std::string>>;

// Writes an entry for every label, with an empty text where the folder has none. Lookup pairs the
// languages by index, so leaving an entry out would shift the ones after it: "DevOnly" has no
// English text but still takes index 1 in the English file.
std::string FileOf(const std::vector<std::string>& labels, const SetTexts& texts, const std::string& folder) {
    std::vector<std::pair<std::string, Bytes>> entries;
    const auto inFolder = texts.find(folder);
    for (const auto& label : labels) {
        std::string text;
        if (inFolder != texts.end()) {
            if (auto it = inFolder->second.find(label); it != inFolder->second.end()) text = it->second;
        }
        entries.emplace_back(label, Tagged(text));
    }
    return MessageFile(entries);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Creates the missing folders first, as opening a file for writing does not.
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends such as "\r\n" as given. The temporary stream closes at the end
    // of the statement, so the bytes are on disk when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The colour's name serves as a marker: looking it up later tells which set's project file was
// loaded.
std::string ProjectWithColour(const std::string& name) {
    qir::QirProject project;
    project.colors.push_back({name, {1, 2, 3, 255}});
    const auto bytes = qir::WriteQirProject(project);
    return {bytes->begin(), bytes->end()};
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The test's name is part of the path, so tests running side by side do not share a
        // folder.
        _persistent = fs::temp_directory_path() /
                      ("tavor-localization-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that broke off may have left.
        fs::remove_all(_persistent);
        // Has to follow Reset, because resetting the engine drops the path.
        engine::Engine::Instance().application().SetPersistentDataPath(_persistent);
        // A downloaded set has to carry a revision above this 3 to be used.
        AddBuiltIn("msRevisionNumber", "3");
        AddBuiltIn("tavor", ProjectWithColour("BuiltIn"));
    }
    void TearDown() override {
        Reset();
        fs::remove_all(_persistent);
    }
    // The service goes first, while the things it works with are still in place. The log is
    // cleared last, so nothing written during the reset is counted by a test.
    static void Reset() {
        Localization::Destroy();
        SetTextService(nullptr);
        platform::SetPreferences(nullptr);
        platform::SetDeviceInfo(nullptr);
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }

    // Adding a name again replaces its bytes. Tests use this to put one odd file into an otherwise
    // full set.
    static void AddBuiltIn(const std::string& name, std::string bytes) {
        engine::Engine::Instance().resources().AddText("Quirewright/" + name, std::move(bytes));
    }
    // The message file in all fourteen built-in folders.
    static void BuiltInSet(const std::string& name, const std::vector<std::string>& labels, const SetTexts& texts) {
        for (const char* folder : kAllFolders)
            AddBuiltIn(std::string(folder) + "/" + name, FileOf(labels, texts, folder));
    }
    // The message file in the eleven release folders of the downloaded set.
    void DownloadedSet(const std::string& name, const std::vector<std::string>& labels, const SetTexts& texts) const {
        for (const char* folder : kReleaseFolders) {
            // On disk a message file has the ".bytes" ending; the same file in the resources has
            // none.
            WriteFile(_persistent / "Quirewright" / folder / (name + ".bytes"), FileOf(labels, texts, folder));
        }
    }
    std::size_t Warnings(const std::string& part) const {
        std::size_t n = 0;
        for (const auto& e : engine::Debug::Entries()) {
            // The comparison adds 0 or 1. Callers expect exactly 1, which also shows that a
            // repeated lookup does not repeat the warning.
            n += e.kind == engine::LogKind::Warning && e.text.find(part) != std::string::npos;
        }
        return n;
    }

    fs::path _persistent;
};

// The order gives the indexes 0 to 3 in each folder's file. "Empty" has a text in no folder and
// "DevOnly" only in the Korean development folder, so between them they reach the later fallbacks.
const std::vector<std::string> kSettingLabels = {"Title", "DevOnly", "Empty", "Big"};
const SetTexts kSettingTexts = {
    {"US/USen", {{"Title", "Settings"}, {"Big", "<size=150%>Big</size>"}}},
    {"JP/JPja", {{"Title", "\xE8\xA8\xAD\xE5\xAE\x9A"}}},
    {"KR/KRko(Dev)", {{"Title", "dev title"}, {"DevOnly", "abc"}}},
};

// Follows one lookup down its steps: the text of the language asked for, then the Korean
// development text, then "$TEMPDATA$" and the label for a label whose texts are empty, and the
// bare label when the label, file or language is unknown.
TEST_F(LocalizationTest, LookupFallsBackToTheKoreanDevelopmentTextThenTempDataThenTheLabel) {
    BuiltInSet("Popup_Setting", kSettingLabels, kSettingTexts);
    Localization texts;
    struct Case {
        std::string_view file;
        std::string_view key;
        MS_LANG_TYPE language;
        std::string_view expected;
    };
    const auto english = MS_LANG_TYPE::English;
    // "DevOnly" is empty in English, so it yields "abc" from the development folder. "Empty" is a
    // known label without a text there either, hence the prefix, while "NoSuchLabel" is not in the
    // file and comes back as it is.
    const Case cases[] = {
        {"Popup_Setting", "Title", english, "Settings"},
        {"Popup_Setting", "Title", MS_LANG_TYPE::Japanese, "\xE8\xA8\xAD\xE5\xAE\x9A"},
        {"Popup_Setting", "DevOnly", english, "abc"},
        {"Popup_Setting", "Empty", english, "$TEMPDATA$Empty"},
        {"Popup_Setting", "NoSuchLabel", english, "NoSuchLabel"},
        {"Popup_Setting", "", english, ""},
        // Languages outside the table show the label.
        {"Popup_Setting", "Title", MS_LANG_TYPE::Max, "Title"},
        {"Popup_Setting", "Title", static_cast<MS_LANG_TYPE>(-1), "Title"},
        // No such message file, and names that would leave the text folder.
        {"Popup_Shop", "Title", english, "Title"},
        {"", "Title", english, "Title"},
        {"../Quirewright/Popup_Setting", "Title", english, "Title"},
        {"KR/KRko/Popup_Setting", "Title", english, "Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + "/" + std::string(c.key));
        EXPECT_EQ(texts.GetText(c.file, c.key, c.language).Text(), c.expected);
    }
    // The typed forms name the same files; without a language, the one in use.
    EXPECT_EQ(texts.GetText(MS_FILE_TYPE::Popup_Setting, "Title", english).Text(), "Settings");
    // No language is stored in this test, so English is in use; its empty text leads to the
    // development one.
    EXPECT_EQ(texts.GetText(MS_FILE_TYPE::Popup_Setting, "DevOnly").Text(), "abc");
    // None and MAX have an empty file name, so they behave like the "" file above and give the
    // label.
    EXPECT_EQ(texts.GetText(MS_FILE_TYPE::None, "Title").Text(), "Title");
    EXPECT_EQ(texts.GetText(MS_FILE_TYPE::MAX, "Title").Text(), "Title");
    // The size is a share of the font size given: 30 * 150 / 100 = 45.
    EXPECT_EQ(texts.GetRichText("Popup_Setting", "Big", 30), "<size=45>Big</size>");
}

// The names are used to find message files, so they have to match letter for letter, whatever
// their spelling.
TEST(MsFileTypeTest, MessageFileNamesAreTheMemberNames) {
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::Badge_GainRoot), "Badge_GainRoot");
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::Popup_SpecailOffer), "Popup_SpecailOffer");
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::Skill_Single), "Skill_Single");
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::Popup_CharacterVsmode), "Popup_CharacterVsmode");
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::None), "");
    EXPECT_EQ(MsFileTypeName(MS_FILE_TYPE::MAX), "");
    EXPECT_EQ(LanguageTypeName(MS_LANG_TYPE::SpanishMx), "SpanishMx");
    // A number that stands for no language gives an empty name rather than a failure.
    EXPECT_EQ(LanguageTypeName(static_cast<MS_LANG_TYPE>(12)), "");
}

TEST_F(LocalizationTest, TheKoreanFileDrivesTheLabelsAndTheLaterOfTwoLabelsWins) {
    // "A" stands at indexes 0 and 2, and the later one counts. Its Korean text there is empty, so
    // the answer is the development text at index 2, not "ko A1" from index 0.
    std::vector<std::pair<std::string, Bytes>> korean = {{"A", Tagged("ko A1")}, {"B", Tagged("")}, {"A", Tagged("")}};
    std::vector<std::pair<std::string, Bytes>> dev = {
        {"A", Tagged("")}, {"B", Tagged("dev B")}, {"A", Tagged("dev A2")}};
    // Shorter, and with a label the Korean file does not have.
    std::vector<std::pair<std::string, Bytes>> english = {{"X", Tagged("en X")}, {"B", Tagged("en B")}};
    // Every folder needs the file before the message file loads at all; the three that matter are
    // replaced just below.
    for (const char* folder : kAllFolders) AddBuiltIn(std::string(folder) + "/Base_Common", MessageFile({}));
    AddBuiltIn("KR/KRko/Base_Common", MessageFile(korean));
    AddBuiltIn("KR/KRko(Dev)/Base_Common", MessageFile(dev));
    AddBuiltIn("US/USen/Base_Common", MessageFile(english));
    Localization texts;
    const auto english_ = MS_LANG_TYPE::English;
    EXPECT_EQ(texts.GetText("Base_Common", "A", MS_LANG_TYPE::Korean).Text(), "dev A2");
    EXPECT_EQ(texts.GetText("Base_Common", "A", english_).Text(), "dev A2");
    // Index 1 of the English file, under the Korean label.
    EXPECT_EQ(texts.GetText("Base_Common", "B", english_).Text(), "en B");
    // "X" exists in the English file only. Labels come from the Korean file, so it is unknown and
    // is returned as it stands.
    EXPECT_EQ(texts.GetText("Base_Common", "X", english_).Text(), "X");
}

TEST_F(LocalizationTest, AMessageFileWithAFileMissingShowsLabelsAndLoadsOnceTheFileIsThere) {
    BuiltInSet("Popup_Setting", kSettingLabels, kSettingTexts);
    // Drops the full set just added, and the persistent path with it, so the path is set again
    // before the folders are refilled without US/USes.
    engine::Engine::ResetForTests();
    engine::Engine::Instance().application().SetPersistentDataPath(_persistent);
    for (const char* folder : kAllFolders) {
        if (std::string_view(folder) != "US/USes") {
            AddBuiltIn(std::string(folder) + "/Popup_Setting", FileOf(kSettingLabels, kSettingTexts, folder));
        }
    }
    Localization texts;
    // The request is for English, whose file is there, yet the label comes back: one folder's
    // missing file holds up the whole message file.
    EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English).Text(), "Title");
    // Asked a second time so that the count below can show the warning is not repeated.
    EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English).Text(), "Title");
    // Said once, with the file that is missing.
    EXPECT_EQ(Warnings("cannot load message file Popup_Setting: no resource Quirewright/US/USes/Popup_Setting"), 1u);

    // The earlier failure is not final. With the last file in place the next lookup loads the set,
    // without a call to Initialize.
    AddBuiltIn("US/USes/Popup_Setting", FileOf(kSettingLabels, kSettingTexts, "US/USes"));
    EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English).Text(), "Settings");
}

TEST_F(LocalizationTest, ADamagedFileCountsAsAFileWithoutTexts) {
    BuiltInSet("Popup_Setting", kSettingLabels, kSettingTexts);
    BuiltInSet("Popup_Login", kSettingLabels, kSettingTexts);
    // Damage to a language other than Korean costs only that language its texts. A damaged file
    // also differs from a missing one, which would keep the whole message file from loading.
    AddBuiltIn("US/USen/Popup_Setting", "TQMS garbage");
    // The Korean file supplies the labels, so losing it leaves nothing to look up in any language.
    AddBuiltIn("KR/KRko/Popup_Login", "");
    Localization texts;
    // English has no texts: the development text stands in.
    EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English).Text(), "dev title");
    EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::Japanese).Text(), "\xE8\xA8\xAD\xE5\xAE\x9A");
    // Without Korean labels the table is empty.
    EXPECT_EQ(texts.GetText("Popup_Login", "Title", MS_LANG_TYPE::English).Text(), "Title");
    EXPECT_EQ(Warnings("Popup_Setting (US/USen) has no texts"), 1u);
    EXPECT_EQ(Warnings("Popup_Login (KR/KRko) has no texts"), 1u);
}

TEST_F(LocalizationTest, TheDownloadedSetIsUsedOnlyWhenItsRevisionIsGreater) {
    BuiltInSet("Popup_Setting", kSettingLabels, kSettingTexts);
    DownloadedSet("Popup_Setting", kSettingLabels,
                  {{"US/USen", {{"Title", "Settings (new)"}}}, {"KR/KRko", {{"DevOnly", "ko release"}}}});
    WriteFile(_persistent / "Quirewright" / "tavor.bytes", ProjectWithColour("Downloaded"));
    const fs::path revisionFile = _persistent / "Quirewright" / "msRevisionNumber.txt";
    Localization texts;
    struct Case {
        const char* revision;  // the downloaded revision file; none when absent
        std::int32_t expectedRevision;
        bool builtIn;
    };
    // Only a whole number above the built-in 3 switches sets, and white space around it is
    // allowed. "4x" and the empty file are no numbers, and 99999999999 is beyond the 32-bit limit
    // of 2147483647; these count as no newer revision.
    const Case cases[] = {
        {nullptr, 3, true}, {"3", 3, true},  {"4", 4, false}, {" 5\r\n", 5, false},
        {"2", 3, true},     {"4x", 3, true}, {"", 3, true},   {"99999999999", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision ? c.revision : "no file");
        // Removed on each round, so the case without a file does not find the one from a round
        // before.
        fs::remove(revisionFile);
        if (c.revision) WriteFile(revisionFile, c.revision);
        // Each round starts from what the last one loaded.
        (void)texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English);
        // Chooses the set afresh and must let go of texts already loaded. The lookup just before
        // fills them from the previous round's set, so a stale text would show up below.
        texts.Initialize();
        // When the downloaded set is turned down, the number reported is the built-in one, not the
        // one read from disk.
        EXPECT_EQ(texts.RevisionNumber(), c.expectedRevision);
        EXPECT_EQ(texts.UsingBuiltInQuirewright(), c.builtIn);
        EXPECT_EQ(texts.GetText("Popup_Setting", "Title", MS_LANG_TYPE::English).Text(),
                  c.builtIn ? "Settings" : "Settings (new)");
        // The downloaded set's development slot is its Korean release text.
        EXPECT_EQ(texts.GetText("Popup_Setting", "DevOnly", MS_LANG_TYPE::English).Text(),
                  c.builtIn ? "abc" : "ko release");
        // An index of 0 or more means the colour exists, so the project file came from the same
        // set as the texts.
        EXPECT_GE(texts.ProjectFile().GetColorIndex(c.builtIn ? "BuiltIn" : "Downloaded"), 0);
    }
}

// Refusing without opening matters for a pipe: opening one to read would wait until something
// opens it for writing, and the game would hang.
TEST_F(LocalizationTest, ADownloadedFileThatIsAFolderOrAPipeIsRefusedUnopened) {
    const fs::path folder = _persistent / "Quirewright";
    for (const auto& kind : test::NonRegularFileCases()) {
        SCOPED_TRACE(kind.name);
        // The pipe has its own wording; the remaining kinds are reported as folders.
        const std::string says = std::string(kind.name) == "pipe" ? " is not a regular file" : " is a folder, not a file";
        // The revision file: the built-in set stays in use.
        fs::remove_all(folder);
        fs::create_directories(folder);
        kind.make(folder / "msRevisionNumber.txt");
        {
            // Lives in its own block, so this service is gone before the folder under it is
            // replaced.
            Localization texts;
            EXPECT_EQ(texts.RevisionNumber(), 3);
            EXPECT_TRUE(texts.UsingBuiltInQuirewright());
        }
        // The project file of a newer downloaded set: refused, by name.
        fs::remove_all(folder);
        // 4 is above the built-in 3, so the downloaded set is chosen and its project file is the
        // one looked for.
        WriteFile(folder / "msRevisionNumber.txt", "4");
        kind.make(folder / "tavor.bytes");
        // Clears the warnings of the first half and of earlier kinds, so the count covers only the
        // service made next.
        engine::Debug::Clear();
        Localization texts;  // reads the set as it is made
        // A refused project file does not send the service back to the built-in set.
        EXPECT_FALSE(texts.UsingBuiltInQuirewright());
        EXPECT_EQ(Warnings("project file: " + (folder / "tavor.bytes").string() + says), 1u);
    }
}

TEST_F(LocalizationTest, TheLanguageIsReadOnceFromThePreference) {
    struct Case {
        const char* stored;  // none: no preference yet
        MS_LANG_TYPE expected;
    };
    // A stored name must match a language exactly, capitals included. "Max" is a member but no
    // language, and "1" is a number, not a name; both give English, as does having nothing stored.
    const Case cases[] = {
        {nullptr, MS_LANG_TYPE::English},       {"Japanese", MS_LANG_TYPE::Japanese},
        {"SpanishMx", MS_LANG_TYPE::SpanishMx}, {"Max", MS_LANG_TYPE::English},
        {"japanese", MS_LANG_TYPE::English},    {"1", MS_LANG_TYPE::English},
        {"Klingon", MS_LANG_TYPE::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Drops the store of the round before, where "Korean" was written last.
        platform::SetPreferences(nullptr);
        if (c.stored) AdvancedPlayerPrefs::SetString("Language", c.stored);
        Localization texts;
        EXPECT_EQ(texts.language(), c.expected);
        // Changes the preference behind the service's back. The first read above settled the
        // language, so the second must still give the same answer.
        AdvancedPlayerPrefs::SetString("Language", "Korean");
        EXPECT_EQ(texts.language(), c.expected);
    }
}

TEST_F(LocalizationTest, ANewLanguageIsStoredAndItsFontsLoadedBeforeTheListenersRunInOrder) {
    Localization texts;
    // Settles the language as English first, so setting English again below counts as no change.
    ASSERT_EQ(texts.language(), MS_LANG_TYPE::English);
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the second one holds a reference to it and ends it
    // during a call.
    engine::Subscription victim;
    // Records the stored language and the loaded font type at the moment it is called. "first
    // Korean 1" can only come out if both were updated before the listeners ran.
    auto first = texts.AddLanguageChangeListener([&] {
        calls.push_back("first " + AdvancedPlayerPrefs::GetString("Language") + " " +
                        std::to_string(static_cast<int>(FontManager::Inst()->LoadedFontType())));
    });
    auto remover = texts.AddLanguageChangeListener([&] {
        calls.push_back("remover");
        victim.Dispose();
    });
    // Added after the remover, so it is still waiting its turn when it is taken away.
    victim = texts.AddLanguageChangeListener([&] { calls.push_back("victim"); });
    auto last = texts.AddLanguageChangeListener([&] { calls.push_back("last"); });

    // Setting the language already in use calls nobody and stores nothing.
    texts.SetLanguage(MS_LANG_TYPE::English);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey("Language"));

    // A listener removed by an earlier one is not called.
    texts.SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(texts.language(), MS_LANG_TYPE::Korean);
    EXPECT_EQ(calls, (std::vector<std::string>{"first Korean 1", "remover", "last"}));

    calls.clear();
    first.Dispose();
    // Still a change, so the listeners run, but the preference keeps "Korean".
    texts.SetLanguage(MS_LANG_TYPE::Max);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last"}));
    // `Max` is not stored: the next read takes the stored language again.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString("Language"), "Korean");
    EXPECT_EQ(texts.language(), MS_LANG_TYPE::Korean);

    // A handle that outlives its service ends harmlessly.
    engine::Subscription outliving;
    {
        // The inner service ends with the block while its subscription lives on outside.
        Localization other;
        outliving = other.AddLanguageChangeListener([&] { calls.push_back("other"); });
    }
    outliving.Dispose();
}

TEST_F(LocalizationTest, ComposedTexts) {
    BuiltInSet(
        "Popup_Setting",
        {"SpecificCommercialLaw", "Settings_AboutThisApp_08", "Settings_AboutThisApp_09", "Settings_AboutThisApp_10"},
        {{"US/USen",
          {{"SpecificCommercialLaw", "Act"},
           {"Settings_AboutThisApp_08", "TW"},
           {"Settings_AboutThisApp_09", "KR"},
           {"Settings_AboutThisApp_10", "Other"}}}});
    // {0} marks the place of the stage name.
    BuiltInSet("Badge_GainRoot", {"Route"}, {{"US/USen", {{"Route", "Clear {0}"}}}});
    Localization texts;
    // Codes are matched as spelled: "jpy" is not "JPY" and gets the general title, as an empty
    // code does.
    const std::pair<const char*, const char*> titles[] = {{"JPY", "Act"},   {"TWD", "TW"}, {"KRW", "KR"},
                                                          {"USD", "Other"}, {"", "Other"}, {"jpy", "Other"}};
    for (const auto& [currency, title] : titles)
        EXPECT_EQ(texts.GetSpecificCommercialLawTitle(currency), title) << currency;

    EXPECT_EQ(texts.GetBadgeGainRootText("Route", "stage 12"), "Clear stage 12");
    // An empty key gives an empty text, not a label with the stage name filled in.
    EXPECT_EQ(texts.GetBadgeGainRootText("", "stage 12"), "");

    EXPECT_EQ(Localization::ConvertToRichText("", 30), "");
    EXPECT_EQ(Localization::ConvertToRichText("<size=150%>a</size>", 30), "<size=45>a</size>");

    // 05:00 in Japan is 20:00 of the day before in UTC, 22:00 at UTC+2.
    platform::FixedDeviceInfo::Facts facts;
    facts.localOffsetSeconds = 2 * 3600;
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    using namespace std::chrono;
    const qir::LocalDateTime japan = local_days{year{2025} / 6 / 9} + hours(5);
    // Japan is nine hours ahead of UTC and the device two, so the clock goes back seven hours and
    // crosses midnight into the day before.
    EXPECT_EQ(Localization::GetLocalClock(japan), local_days{year{2025} / 6 / 8} + hours(22));
    qir::TaggedTextWriter w;
    w.Chars(u"Until ");
    // The first two bytes are the pattern's length in bytes, low byte first: five characters of
    // two bytes make 10. The characters follow in the same byte order.
    const std::uint8_t pattern[] = {10, 0, 'M', 0, 'M', 0, '/', 0, 'D', 0, 'D', 0};
    w.Tag(5, 0, pattern);
    MsgInfo until;
    ASSERT_TRUE(until.ProcessTag(qir::TaggedText(w.Finish())));
    engine::Text text;
    // The date is converted before it is written, so 9 June in Japan reads as 8 June on this
    // device.
    EXPECT_EQ(Localization::GetLocalDateText(until, japan, text), "Until 06/08");
    // Without a text there is nothing to put a date into, and the result is an empty string.
    EXPECT_EQ(Localization::GetLocalDateText(MsgInfo(), japan, text), "");
}

TEST_F(LocalizationTest, TheSharedServiceInstallsItselfAsTheTextService) {
    BuiltInSet("Popup_Setting", kSettingLabels, kSettingTexts);
    // GetInstance only looks; it is Inst that makes the shared service on its first call and
    // returns the same one afterwards.
    EXPECT_EQ(Localization::GetInstance(), nullptr);
    Localization& shared = Localization::Inst();
    EXPECT_EQ(&Localization::Inst(), &shared);
    // Compared by address, to show that the installed service is the shared one and not a second
    // object.
    ASSERT_EQ(TextService().get(), &shared);
    // English is in use and 150 % of 20 is 30.
    EXPECT_EQ(TextService()->GetRichText("Popup_Setting", "Big", 20), "<size=30>Big</size>");
    EXPECT_EQ(TextService()->RevisionNumber(), 3);
    // Has to withdraw the installed text service as well, or other code would go on reaching a
    // service that was ended.
    Localization::Destroy();
    EXPECT_EQ(TextService(), nullptr);
    EXPECT_EQ(Localization::GetInstance(), nullptr);
}

}  // namespace
}  // namespace tavor
