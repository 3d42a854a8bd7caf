#pragma once
// The process-wide text service: texts by message file and label in the
// player's language, as MsgInfo (tags processed into text, placeholders and
// markup).
//
// Text sets. There are two, each with a revision number, a project file and
// in every language folder one file per message file:
// - built-in: engine text resources below "Quirewright" ("msRevisionNumber",
//   "tavor", "Quirewright/<language folder>/<message file>");
// - downloaded (the text pack): files below "<persistent data>/Quirewright"
//   ("msRevisionNumber.txt", "tavor.bytes", "<language folder>/<name>.bytes").
// Initialize uses the downloaded set only when its revision is strictly
// greater than the built-in one; a revision that is not a decimal integer
// does not count.
//
// Message files load on first use, all fourteen files of one message file at
// once (eleven languages, three development slots), and stay loaded until
// Initialize. A load that fails (any of the fourteen files missing or
// unreadable, a name that is not a plain file name) is not remembered: the
// next lookup tries again. A file that reads but is damaged counts as a file
// without texts; the Korean release file's labels drive the table.
//
// Lookup (GetText): the text of the language; if it is empty, the Korean
// development text (with the downloaded set: the Korean release text); if
// that is empty too, "$TEMPDATA$" followed by the label. A label, message file
// or language that is not there gives the label itself.
//
// Language: read once from the preference "Language" (a member name of
// MS_LANG_TYPE; "Max" or anything else gives LANG_DEFAULT_TYPE). Setting a
// new language other than `Max` writes the preference and loads the
// language's fonts, then every listener runs.
//
// Skill texts: the skill description of one of the player's characters, the
// character's skill rows of the game mode at a rank filled into the message
// of its skill file ("Skill_Single", "Skill_Multi"). A character the player
// does not own (rank 0), a mode other than single-player and versus, or no
// skill rows give the empty text. The forms without stores read the root's
// master data and player data (empty text without a root).
//
// Threading: main thread only. Listeners run inside SetLanguage, in the order
// added; a listener may add or remove listeners (one added runs from the next
// change on, one removed is not called). A listener's handle unregisters when
// disposed or destroyed; outliving the service is harmless.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "assets/text/LanguageType.h"
#include "assets/text/MsFileType.h"
#include "assets/text/MsgInfo.h"
#include "assets/text/TextService.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class PlayerDataAccess;

class Localization final : public ITextService {
public:
    static constexpr std::string_view kFolderName = "Quirewright";
    static constexpr std::string_view kRevisionName = "msRevisionNumber";
    static constexpr std::string_view kProjectName = "tavor";
    static constexpr std::string_view kLanguageKey = "Language";
    static constexpr std::string_view kTempDataPrefix = "$TEMPDATA$";
    static constexpr std::int32_t kTempSlotCount = 3;

    // The service shared by the process, created on first use and installed
    // as the text service (SetTextService).
    static Localization& Inst();
    static Localization* GetInstance();
    // Ends the shared service and removes its installation.
    static void Destroy();

    // A service of its own (tests); Inst() is the shared one. Installs the
    // built-in resource loader of the message files, then runs Initialize.
    Localization();

    // The folders of a language below "Quirewright"; a value that names no
    // language gets the English ones.
    static std::string_view ReleaseFolder(MS_LANG_TYPE language);
    static std::string_view DevelopmentFolder(MS_LANG_TYPE language);

    MsgInfo GetText(MS_FILE_TYPE type, std::string_view key);
    MsgInfo GetText(MS_FILE_TYPE type, std::string_view key, MS_LANG_TYPE language);
    MsgInfo GetText(std::string_view fileName, std::string_view key);
    MsgInfo GetText(std::string_view fileName, std::string_view key, MS_LANG_TYPE language);

    MS_LANG_TYPE language() override;
    void SetLanguage(MS_LANG_TYPE language);
    engine::Subscription AddLanguageChangeListener(std::function<void()> listener) override;

    std::string GetRichText(std::string_view fileName, std::string_view label, int fontSize) override;

    std::int32_t RevisionNumber() override { return _revisionNumber; }
    bool UsingBuiltInQuirewright() const { return _usingBuiltInQuirewright; }
    // Forgets every loaded message file, chooses the text set again and
    // reloads the project file.
    void Initialize() override;
    const qir::BinPrjFile& ProjectFile() const { return _prjFile; }

    // The skill description at the player's own rank of the character.
    std::string GetSkillText(proto::GameMode gameType, proto::CharacterCode character, const engine::Text& text);
    std::string GetSkillText(proto::GameMode gameType, proto::CharacterCode character, const engine::Text& text,
                             int rank);
    // The same over given stores; only the font size of a text is used.
    std::string GetSkillText(const GlobalMaster& master, const PlayerDataAccess& player, proto::GameMode gameType,
                             proto::CharacterCode character, int fontSize);
    std::string GetSkillText(const GlobalMaster& master, const PlayerDataAccess& player, proto::GameMode gameType,
                             proto::CharacterCode character, int fontSize, int rank);

    // The plain text of `key` in "Badge_GainRoot" with `optional` in its
    // "{0}"; empty for an empty key.
    std::string GetBadgeGainRootText(std::string_view key, std::string_view optional);
    // The title of the commercial-law page for a store currency.
    std::string GetSpecificCommercialLawTitle(std::string_view currencyCode);
    // Japan time to the device's local time.
    static qir::LocalDateTime GetLocalClock(qir::LocalDateTime japanTime);
    // The message's date text for the local time of `japanTime`, at the
    // text's font size; empty when the message has no date text.
    static std::string GetLocalDateText(const MsgInfo& message, qir::LocalDateTime japanTime, const engine::Text& text);
    // An already processed text with relative sizes made absolute.
    static std::string ConvertToRichText(std::string_view text, int fontSize);

private:
    struct Data {
        std::map<std::string, std::array<MsgInfo, kLanguageCount>, std::less<>> data;
        std::map<std::string, std::array<MsgInfo, kTempSlotCount>, std::less<>> tempData;
    };
    struct Listeners {
        int nextId = 0;
        std::vector<std::pair<int, std::function<void()>>> entries;
    };

    void CheckRevisionNumber();
    void InitPrjFile();
    const Data* GetDictionary(std::string_view fileName);
    bool LoadFile(std::string_view fileName);
    void LoadResource(std::string_view fileName, const std::array<qir::BinMsgFile, kLanguageCount>& files,
                      const std::array<qir::BinMsgFile, kTempSlotCount>& tempFiles);
    std::filesystem::path DownloadedFolder() const;

    MS_LANG_TYPE mLanguage = MS_LANG_TYPE::Max;
    std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
    std::int32_t _revisionNumber = 0;
    bool _usingBuiltInQuirewright = true;
    std::map<std::string, Data, std::less<>> msDictionary;
    // Message files whose failed load was reported since the last Initialize.
    std::set<std::string, std::less<>> _reportedFailures;
    qir::BinPrjFile _prjFile;
};

}  // namespace tavor
