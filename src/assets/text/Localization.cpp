/*
 * Finds texts by message file and label and fills some of them with game values. Construction
 * picks one of two text sets by revision; a lookup then goes from GetText to GetDictionary, which
 * on a miss has LoadFile read the file in every language and LoadResource build the table that
 * later lookups reuse. The choice of set, the tables and the record of reported failures belong
 * together, so Initialize resets them as one. The current language is cached in a member shared by
 * lookup and SetLanguage. The skill, badge and law texts go through the same GetText and its
 * fallbacks.
 */
#include "assets/text/Localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/root/Global.h"
#include "app/root/PlayerDataAccess.h"
#include "assets/resources/CharacterAssetNames.h"
#include "assets/text/NumberExtensions.h"
#include "assets/text/display/FontManager.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/values/TextFormat.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/FileIo.h"

namespace tavor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLocalizationTag = "Localization: ";

// The text pack unpacks into the downloaded set's folder.
static_assert(LocalizationFileDownloader::kFolderName == Localization::kFolderName);

struct LanguageFolders {
    std::string_view release;
    std::string_view development;
};

// Rows are indexed by the enum's number, so their order must match it. LoadFile uses the
// development column only for the first three rows, Korean, Japanese and English; in the other
// rows both columns are equal.
constexpr std::array<LanguageFolders, kLanguageCount> kFolders = {{
    {"KR/KRko", "KR/KRko(Dev)"},
    {"JP/JPja", "JP/JPja(Rough)"},
    {"US/USen", "En/English(Dev)"},
    {"CN/CNzh", "CN/CNzh"},
    {"TW/TWzh", "TW/TWzh"},
    {"EU/EUfr", "EU/EUfr"},
    {"EU/EUde", "EU/EUde"},
    {"EU/EUit", "EU/EUit"},
    {"US/USpt", "US/USpt"},
    {"EU/EUes", "EU/EUes"},
    {"US/USes", "US/USes"},
}};

const LanguageFolders& FoldersOf(MS_LANG_TYPE language) {
    const auto i = static_cast<std::int32_t>(language);
    // Index 2 is the English row. The check keeps Max (11) and negative values from indexing
    // outside the eleven rows.
    return kFolders[static_cast<std::size_t>(i >= 0 && i < kLanguageCount ? i : 2)];
}

std::string Joined(std::string_view folder, std::string_view name) {
    // Without this a name in the root folder would become "/name", a different path.
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    out += '/';
    out += name;
    return out;
}

// A built-in text resource: "folder/name", or "name" for an empty folder.
std::optional<std::string> BuiltInText(std::string_view folder, std::string_view name) {
    return engine::Engine::Instance().resources().LoadText(Joined(folder, name));
}

// The loader handed to the message-file classes. It copies the text's characters one to one into
// bytes, zero bytes included, and turns a missing resource into NotFound with the full resource
// path.
Result<std::vector<std::uint8_t>> LoadBuiltInResource(std::string_view folder, std::string_view name) {
    auto text = BuiltInText(folder, name);
    if (!text) return MakeError(ResultCode::NotFound, "no resource " + Joined(folder, name));
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

// A regular file only: a folder or a pipe at the name is refused unopened.
Result<std::string> ReadFile(const fs::path& path) {
    auto bytes = platform::ReadWholeFile(path, engine::Resources::kMaxTextFileBytes);
    // Only NotFound is reworded so that the log names the path; other errors pass on as they came.
    if (!bytes && bytes.Error().code == ResultCode::NotFound) {
        return MakeError(ResultCode::NotFound, "no file " + path.string());
    }
    return bytes;
}

// A decimal integer, optionally signed, with blanks around it.
std::optional<std::int32_t> ParseRevision(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // from_chars accepts a minus sign but no plus, so the plus is dropped here: " +12\r\n" becomes
    // "12" and gives 12.
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must reach the last character, which refuses "12a"; a lone sign or a number beyond
    // 32 bits is refused through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Message-file names become file and resource paths: letters, digits and
// '_' only, so no name reaches outside the text folders.
bool IsPlainName(std::string_view name) {
    // The empty name needs its own test, because all_of is true for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Wraps the fallbacks of GetText, a bare label or a prefixed one, in the same type as a loaded
// text, so callers need no separate path for a missing text.
MsgInfo PlainMessage(std::string_view text) {
    MsgInfo message;
    message.ProcessTag(text);
    return message;
}

// The one slot behind Inst, GetInstance and Destroy. It is null before the first Inst and after
// Destroy; a later Inst then creates a new service.
std::shared_ptr<Localization>& SharedSlot() {
    static std::shared_ptr<Localization> shared;
    return shared;
}

}  // namespace

// ---- Instance ---------------------------------------------------------------

Localization& Localization::Inst() {
    auto& shared = SharedSlot();
    if (!shared) {
        // The slot is filled only after the constructor, and with it Initialize, has finished, so
        // GetInstance still gives null during construction.
        shared = std::make_shared<Localization>();
        SetTextService(shared);
    }
    return *shared;
}

Localization* Localization::GetInstance() { return SharedSlot().get(); }

void Localization::Destroy() {
    auto& shared = SharedSlot();
    if (!shared) return;
    // Another service may have been installed since; only this one's own installation is removed.
    if (TextService() == shared) SetTextService(nullptr);
    shared.reset();
}

Localization::Localization() {
    // Captures nothing, so it stays valid whichever service installed it.
    qir::BinLibqirFileBase::SetLoadResourceFunc(LoadBuiltInResource);
    // Comes after the loader is installed, since the built-in project file is loaded by folder and
    // name rather than from bytes.
    Initialize();
}

std::string_view Localization::ReleaseFolder(MS_LANG_TYPE language) { return FoldersOf(language).release; }

std::string_view Localization::DevelopmentFolder(MS_LANG_TYPE language) { return FoldersOf(language).development; }

fs::path Localization::DownloadedFolder() const {
    return engine::Engine::Instance().application().persistentDataPath() / kFolderName;
}

// ---- Text sets --------------------------------------------------------------

void Localization::Initialize() {
    // The loaded tables belong to the set chosen before, so they go first, and pointers from
    // GetDictionary end here. CheckRevisionNumber must run before InitPrjFile, which reads the
    // choice it makes. The language and the listeners are kept.
    msDictionary.clear();
    _reportedFailures.clear();
    CheckRevisionNumber();
    InitPrjFile();
}

void Localization::CheckRevisionNumber() {
    // Each check starts over, so the built-in set is used unless a downloaded
    // set is strictly newer, whatever an earlier check found.
    _revisionNumber = 0;
    _usingBuiltInQuirewright = true;
    if (const auto text = BuiltInText(kFolderName, kRevisionName)) {
        if (const auto revision = ParseRevision(*text)) {
            _revisionNumber = *revision;
        } else {
            engine::Debug::LogWarning(std::string(kLocalizationTag) + "the built-in revision is not a decimal integer");
        }
    }
    const fs::path file = DownloadedFolder() / (std::string(kRevisionName) + ".txt");
    const auto text = ReadFile(file);
    // A downloaded revision that is absent or cannot be read keeps the built-in set without a
    // warning; only text that was read but does not parse is logged.
    if (!text) return;
    const auto revision = ParseRevision(*text);
    if (!revision) {
        engine::Debug::LogWarning(std::string(kLocalizationTag) + file.string() + " is not a decimal integer");
        return;
    }
    // With built-in revision 120, a downloaded 121 switches sets and a downloaded 120 does not.
    // Without a usable built-in revision the comparison is against 0, so a downloaded 1 is enough.
    if (*revision > _revisionNumber) {
        _revisionNumber = *revision;
        _usingBuiltInQuirewright = false;
    }
}

void Localization::InitPrjFile() {
    Result<void> loaded = MakeError(ResultCode::NotFound, "not loaded");
    if (_usingBuiltInQuirewright) {
        loaded = _prjFile.Load(kFolderName, kProjectName);
    } else {
        const auto bytes = ReadFile(DownloadedFolder() / (std::string(kProjectName) + ".bytes"));
        loaded = bytes ? _prjFile.Load(*bytes) : Result<void>(bytes.Error());
        // Load does not run without bytes, so the project file of an earlier Initialize would stay
        // in place beside the newly chosen set.
        if (!bytes) _prjFile.Dispose();
    }
    // A failed project file is only logged; the choice of text set stands and message files still
    // load.
    if (!loaded) {
        engine::Debug::LogWarning(std::string(kLocalizationTag) + "project file: " + loaded.Error().Describe());
    }
}

// ---- Message files ----------------------------------------------------------

const Localization::Data* Localization::GetDictionary(std::string_view fileName) {
    // The returned pointer survives the loading of other message files, because map nodes do not
    // move; it ends at the next Initialize.
    if (auto it = msDictionary.find(fileName); it != msDictionary.end()) return &it->second;
    if (!LoadFile(fileName)) return nullptr;
    auto it = msDictionary.find(fileName);
    return it == msDictionary.end() ? nullptr : &it->second;
}

// Works in two stages: all fourteen files are read into memory first, and only when each read
// succeeded are they parsed and entered in the table. A failed read therefore never leaves a
// partly filled table behind.
bool Localization::LoadFile(std::string_view fileName) {
    std::string failure;
    // The failure text doubles as the stop flag. A refused name sets it before the first read, so
    // no path is ever opened for that name.
    if (!IsPlainName(fileName)) failure = "not a message-file name";
    std::array<std::string, kLanguageCount> texts;
    std::array<std::string, kTempSlotCount> tempTexts;
    // The bytes of one file of the set in use, or why there are none.
    auto read = [&](std::string_view folder, std::string& out) {
        // The first failure wins: later reads are skipped, and the one message logged names the
        // file that stopped the load.
        if (!failure.empty()) return;
        if (_usingBuiltInQuirewright) {
            const std::string resourceFolder = Joined(kFolderName, folder);
            auto text = BuiltInText(resourceFolder, fileName);
            if (text) {
                out = std::move(*text);
            } else {
                failure = "no resource " + Joined(resourceFolder, fileName);
            }
        } else {
            auto bytes = ReadFile(DownloadedFolder() / folder / (std::string(fileName) + ".bytes"));
            if (bytes) {
                out = std::move(*bytes);
            } else {
                failure = bytes.Error().Describe();
            }
        }
    };
    for (std::int32_t l = 0; l < kLanguageCount; ++l) read(ReleaseFolder(static_cast<MS_LANG_TYPE>(l)), texts[l]);
    for (std::int32_t d = 0; d < kTempSlotCount; ++d) {
        // The downloaded set carries no development folders: its release
        // texts stand in.
        const auto language = static_cast<MS_LANG_TYPE>(d);
        read(_usingBuiltInQuirewright ? DevelopmentFolder(language) : ReleaseFolder(language), tempTexts[d]);
    }
    if (!failure.empty()) {
        // Reported once per Initialize; tried again at every lookup.
        if (_reportedFailures.emplace(fileName).second) {
            engine::Debug::LogWarning(std::string(kLocalizationTag) + "cannot load message file " +
                                      std::string(fileName) + ": " + failure);
        }
        return false;
    }

    auto open = [&](const std::string& bytes, qir::BinMsgFile& file, std::string_view slot) {
        // A parse error is logged but does not fail the load. The table is still built and
        // LoadFile returns true, so a damaged file is not read again until Initialize.
        const auto r = file.Load(bytes);
        if (!r) {
            engine::Debug::LogWarning(std::string(kLocalizationTag) + std::string(fileName) + " (" + std::string(slot) +
                                      ") has no texts: " + r.Error().Describe());
        }
    };
    std::array<qir::BinMsgFile, kLanguageCount> files;
    std::array<qir::BinMsgFile, kTempSlotCount> tempFiles;
    for (std::int32_t l = 0; l < kLanguageCount; ++l) {
        open(texts[l], files[l], ReleaseFolder(static_cast<MS_LANG_TYPE>(l)));
    }
    for (std::int32_t d = 0; d < kTempSlotCount; ++d) {
        open(tempTexts[d], tempFiles[d], DevelopmentFolder(static_cast<MS_LANG_TYPE>(d)));
    }
    LoadResource(fileName, files, tempFiles);
    return true;
}

void Localization::LoadResource(std::string_view fileName, const std::array<qir::BinMsgFile, kLanguageCount>& files,
                                const std::array<qir::BinMsgFile, kTempSlotCount>& tempFiles) {
    // MsgInfo keeps its processed text, so the files go when this returns.
    Data& table = msDictionary.insert_or_assign(std::string(fileName), Data{}).first->second;
    // The Korean file decides which labels exist and how many rows are taken; a text found only in
    // another language's file cannot be looked up.
    const qir::BinMsgFile& korean = files[static_cast<std::size_t>(MS_LANG_TYPE::Korean)];
    for (std::int32_t i = 0; i < korean.GetTextNum(); ++i) {
        const std::string label = korean.GetLabel(i).value_or(std::string());
        std::array<MsgInfo, kLanguageCount> byLanguage;
        // Texts are matched by position, not by label: row 7 of each file is stored under the
        // label of Korean row 7. The files of one message file must therefore list their texts in
        // the same order.
        for (std::int32_t l = 0; l < kLanguageCount; ++l) byLanguage[l] = MsgInfo(files[l], i);
        std::array<MsgInfo, kTempSlotCount> bySlot;
        for (std::int32_t d = 0; d < kTempSlotCount; ++d) bySlot[d] = MsgInfo(tempFiles[d], i);
        // A repeated label: the later text wins.
        table.data.insert_or_assign(label, std::move(byLanguage));
        // Both maps are filled under the same labels, so a label found in data is also present in
        // tempData.
        table.tempData.insert_or_assign(label, std::move(bySlot));
    }
}

// ---- Lookup -----------------------------------------------------------------

MsgInfo Localization::GetText(MS_FILE_TYPE type, std::string_view key) { return GetText(type, key, language()); }

MsgInfo Localization::GetText(MS_FILE_TYPE type, std::string_view key, MS_LANG_TYPE lang) {
    // None and MAX have an empty file name, which LoadFile refuses, so the caller gets the label
    // back.
    return GetText(MsFileTypeName(type), key, lang);
}

MsgInfo Localization::GetText(std::string_view fileName, std::string_view key) {
    return GetText(fileName, key, language());
}

MsgInfo Localization::GetText(std::string_view fileName, std::string_view key, MS_LANG_TYPE lang) {
    const Data* table = GetDictionary(fileName);
    const MsgInfo* candidate = nullptr;
    const auto slot = static_cast<std::int32_t>(lang);
    // Max (11) has no slot in the arrays, so passing it explicitly gives the label itself, not the
    // default language.
    if (table != nullptr && slot >= 0 && slot < kLanguageCount) {
        if (auto it = table->data.find(key); it != table->data.end()) candidate = &it->second[slot];
    }
    // Past this line the table is known to exist, which the tempData lookup below relies on.
    if (candidate == nullptr) return PlainMessage(key);
    if (!candidate->Text().empty()) return *candidate;
    // Only slot 0, Korean, serves as a fallback, whatever language was asked for. If label "A_01"
    // is empty both in French and there, the result is built from "$TEMPDATA$A_01".
    if (auto it = table->tempData.find(key); it != table->tempData.end() && !it->second[0].Text().empty()) {
        return it->second[0];
    }
    return PlainMessage(std::string(kTempDataPrefix) + std::string(key));
}

std::string Localization::GetRichText(std::string_view fileName, std::string_view label, int fontSize) {
    return GetText(fileName, label).GetRichText(fontSize);
}

// ---- Language ---------------------------------------------------------------

MS_LANG_TYPE Localization::language() {
    // Max marks the preference as not read yet. Once a language is cached, the preference is not
    // read again unless SetLanguage puts Max back.
    if (mLanguage != MS_LANG_TYPE::Max) return mLanguage;
    const std::string stored = AdvancedPlayerPrefs::GetString(kLanguageKey, LanguageTypeName(LANG_DEFAULT_TYPE));
    const auto parsed = ParseLanguageType(stored);
    // A stored "Max" parses successfully, so it has to be filtered out; cached as it is, it would
    // make lookups return bare labels.
    mLanguage = !parsed || *parsed == MS_LANG_TYPE::Max ? LANG_DEFAULT_TYPE : *parsed;
    return mLanguage;
}

void Localization::SetLanguage(MS_LANG_TYPE value) {
    // Compares with the cached value, not the preference. Before the first read the cache is Max,
    // so setting the language already stored still writes it, loads fonts and notifies, while
    // setting Max does nothing.
    if (value == mLanguage) return;
    // The name table doubles as the range check. Max has a name and passes; 12 or -1 is refused
    // and changes nothing.
    if (LanguageTypeName(value).empty()) {
        engine::Debug::LogWarning(std::string(kLocalizationTag) + "no language has the value " +
                                  std::to_string(static_cast<std::int32_t>(value)));
        return;
    }
    if (value != MS_LANG_TYPE::Max) {
        AdvancedPlayerPrefs::SetString(kLanguageKey, LanguageTypeName(value));
        if (FontManager* fonts = FontManager::Inst()) fonts->LoadFont(value);
    }
    // Assigned before the listeners run, so texts they fetch are already in the new language.
    mLanguage = value;
    // Ids, not the functions: a listener removed by an earlier one is skipped.
    std::vector<int> ids;
    for (const auto& entry : _listeners->entries) ids.push_back(entry.first);
    // Holds the list for the whole loop, which from here on touches no member of the service, so a
    // listener may even destroy the service.
    const std::shared_ptr<Listeners> listeners = _listeners;
    for (const int id : ids) {
        // Searched again by id at each step, because a listener may add or remove entries and so
        // move the others or invalidate iterators.
        auto it = std::find_if(listeners->entries.begin(), listeners->entries.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == listeners->entries.end()) continue;
        // A copy: the listener may remove itself while it runs.
        const std::function<void()> call = it->second;
        call();
    }
}

engine::Subscription Localization::AddLanguageChangeListener(std::function<void()> listener) {
    // Ids start at 1 and are not reused, so an old handle cannot remove a newer listener.
    const int id = ++_listeners->nextId;
    _listeners->entries.emplace_back(id, std::move(listener));
    // The handle holds the list weakly and does not keep it alive. Running it after the entry is
    // gone erases nothing.
    return engine::Subscription([weak = std::weak_ptr<Listeners>(_listeners), id] {
        if (auto listeners = weak.lock()) {
            std::erase_if(listeners->entries, [id](const auto& entry) { return entry.first == id; });
        }
    });
}

// ---- Composed texts ---------------------------------------------------------

namespace {

// In versus mode, character codes up to this one have a separate skill text for each rank; higher
// codes share one text.
constexpr std::int32_t kLastDoctorCode = 35;
// The character whose single-player skill text takes one further value, the reward time.
constexpr std::int32_t kRewardTimeSkillCharacter = 12;

// A whole value as an integer text, anything else with at most two decimals.
std::string SkillValueText(float value) {
    const double v = value;
    // The range is checked before the cast, because converting a float outside int's range is
    // undefined. 5.0 takes the integer overload and 2.5 the double one; infinity and NaN also go
    // to the latter.
    if (std::isfinite(v) && v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
        v <= std::numeric_limits<int>::max()) {
        return NumberExtensions::ToLocalizedString(static_cast<int>(v));
    }
    return NumberExtensions::ToLocalizedString(v);
}

}  // namespace

std::string Localization::GetSkillText(proto::GameMode gameType, proto::CharacterCode character,
                                       const engine::Text& text) {
    const Global* root = Global::GetInstance();
    if (root == nullptr || root->MyInfoData() == nullptr) return {};
    return GetSkillText(root->Master(), *root->MyInfoData(), gameType, character, text.fontSize);
}

std::string Localization::GetSkillText(proto::GameMode gameType, proto::CharacterCode character,
                                       const engine::Text& text, int rank) {
    const Global* root = Global::GetInstance();
    if (root == nullptr || root->MyInfoData() == nullptr) return {};
    return GetSkillText(root->Master(), *root->MyInfoData(), gameType, character, text.fontSize, rank);
}

std::string Localization::GetSkillText(const GlobalMaster& master, const PlayerDataAccess& player,
                                       proto::GameMode gameType, proto::CharacterCode character, int fontSize) {
    const std::int32_t rank = player.GetCharacterRank(character);
    // Rank 0 means not owned, so no skill rows are requested for it.
    if (rank < 1) return {};
    return GetSkillText(master, player, gameType, character, fontSize, rank);
}

std::string Localization::GetSkillText(const GlobalMaster& master, const PlayerDataAccess& player,
                                       proto::GameMode gameType, proto::CharacterCode character, int fontSize,
                                       int rank) {
    // Ownership is checked here too, since this form can be called directly. The rank shown may
    // differ from the owned one: a character owned at rank 2 can be described at rank 5.
    if (player.GetCharacterRank(character) < 1) return {};
    const auto skills = master.GetSkillDataList(gameType, character, rank);
    if (!skills || skills->empty()) return {};
    std::string label = CharacterMemberName(character);
    MS_FILE_TYPE file = MS_FILE_TYPE::Skill_Single;
    if (gameType == proto::GAME_MODE_MULTI) {
        file = MS_FILE_TYPE::Skill_Multi;
        // Code 20 at rank 3 uses its member name followed by "_3"; code 36 uses the name alone.
        // Single-player labels carry no rank.
        if (static_cast<std::int32_t>(character) <= kLastDoctorCode) label += "_" + std::to_string(rank);
    } else if (gameType != proto::GAME_MODE_SINGLE) {
        return {};
    }

    std::string format;
    std::vector<FormatArg> values;
    for (const auto* skill : *skills) {
        // Rows without a reward add no values. If no row has one, the format stays empty and so
        // does the text.
        if (skill->rewardtype() == 0) continue;
        const MsgInfo message = GetText(file, label);
        // Each row fetches the same message, so the format does not change between rows; only the
        // values pile up, in row order.
        format = message.GetRichText(fontSize);
        // The condition goes before the reward. Two rows with conditions fill {0} and {1} from the
        // first row, {2} and {3} from the second.
        if (message.SkillConditionData()) {
            values.emplace_back(NumberExtensions::ToLocalizedString(static_cast<int>(skill->conditionvalue())));
        }
        // A reward value of 0 means that the row's reward time is shown in its place.
        values.emplace_back(SkillValueText(skill->rewardvalue() != 0 ? skill->rewardvalue() : skill->rewardtime()));
    }
    if (gameType == proto::GAME_MODE_SINGLE && character == kRewardTimeSkillCharacter) {
        // Added after the values of all rows, so with one row and a condition it becomes {2}. The
        // early return for empty lists makes front() valid.
        values.emplace_back(NumberExtensions::ToLocalizedString(static_cast<double>(skills->front()->rewardtime())));
    }
    return FormatTextArgs(format, values);
}

std::string Localization::GetBadgeGainRootText(std::string_view key, std::string_view optional) {
    if (key.empty()) return {};
    // A key without a text comes back as the key itself, so the result then shows the key.
    return FormatText(GetText(MS_FILE_TYPE::Badge_GainRoot, key).Text(), optional);
}

std::string Localization::GetSpecificCommercialLawTitle(std::string_view currencyCode) {
    // Kept for every currency code other than the three below, the empty one included.
    std::string_view key = "Settings_AboutThisApp_10";
    if (currencyCode == "JPY") {
        key = "SpecificCommercialLaw";
    } else if (currencyCode == "TWD") {
        key = "Settings_AboutThisApp_08";
    } else if (currencyCode == "KRW") {
        key = "Settings_AboutThisApp_09";
    }
    return GetText(MS_FILE_TYPE::Popup_Setting, key).Text();
}

qir::LocalDateTime Localization::GetLocalClock(qir::LocalDateTime japanTime) {
    // Japan is nine hours ahead of UTC all year, so the subtraction gives UTC and the device's
    // offset gives local time: 12:00 in Japan is 03:00 UTC and 04:00 on a device at +3600 seconds.
    return japanTime - std::chrono::hours(9) + std::chrono::seconds(platform::DeviceInfo().LocalOffsetSeconds());
}

std::string Localization::GetLocalDateText(const MsgInfo& message, qir::LocalDateTime japanTime,
                                           const engine::Text& text) {
    return message.GetDateText(GetLocalClock(japanTime), text.fontSize).value_or(std::string());
}

std::string Localization::ConvertToRichText(std::string_view text, int fontSize) {
    // An empty text is returned at once, without running the tag processor.
    return text.empty() ? std::string() : qir::QirTagProcessor::ConvertToRichText(text, fontSize);
}

}  // namespace tavor
