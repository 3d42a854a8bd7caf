/*
 * Loads five comma-separated tables from text resources into row lists and answers lookups on them
 * by scanning. A load runs from OnAwake through each table's Load into the shared LoadRows loop,
 * which passes every non-skipped row to that table's ParseRow; the cell helpers at the top do the
 * conversion. Errors travel back as Result values and become lines in one shared problem list,
 * logged once all five tables are through. The lookups work on whatever OnAwake left in the lists,
 * so before it has run they find only empty rows.
 */
#include "app/master/GlobalTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/AsciiCase.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "proto/messages/EnumNames.h"
#include "rules/PuxSoundNames.h"

namespace tavor {

namespace {

// ---- Cells ----

std::string_view Trimmed(std::string_view s) {
    // Only spaces and tabs count as space here. The result is a view into the caller's text, so
    // nothing is copied and it lives no longer than that text.
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A row shorter than the table reads as if its missing cells were empty, which is how short rows
// get the column defaults. The view points into `cells`.
std::string_view Cell(const CsvReader::Row& cells, std::size_t column) {
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
}

// Text cells are copied untrimmed, unlike numbers and flags: a space after a name stays in it and
// later keeps the name from matching.
std::string CellText(const CsvReader::Row& cells, std::size_t column) { return std::string(Cell(cells, column)); }

// Quotes the cell as it was read and attaches the column name, for example "abc" is not a number,
// so a problem line shows both what was found and where.
ResultError CellError(std::string_view field, std::string_view cell, std::string_view what) {
    return MakeError(ResultCode::Malformed, "\"" + std::string(cell) + "\" " + std::string(what), std::string(field));
}

// Trims the cell, strips one plus sign and the grouping commas into `digits`, then converts that
// copy. "1,234.5" becomes "1234.5" and "+2e1" becomes 20.
Result<float> Float(const CsvReader::Row& cells, std::size_t column, std::string_view field) {
    const std::string_view cell = Trimmed(Cell(cells, column));
    if (cell.empty()) return 0.0f;
    std::string digits;
    digits.reserve(cell.size());
    std::string_view rest = cell;
    // std::from_chars accepts a leading minus but no leading plus.
    if (rest.front() == '+') rest.remove_prefix(1);
    // Digit groups: a comma between two digits is dropped.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        // Only the two neighbours are looked at, not the size of the group, so "1,5" reads as 15.
        // A comma at either end, as in "5,", stays in the text and makes the conversion fail. The
        // casts are needed because std::isdigit is undefined for negative char values.
        const bool grouping = c == ',' && i > 0 && i + 1 < rest.size() &&
                              std::isdigit(static_cast<unsigned char>(rest[i - 1])) &&
                              std::isdigit(static_cast<unsigned char>(rest[i + 1]));
        if (!grouping) digits.push_back(c);
    }
    float value = 0;
    const char* end = digits.data() + digits.size();
    // std::from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // Three different rejections: no number or one out of range (`ec`), trailing text as in "3px"
    // (`ptr` short of `end`), and "inf" or "nan", which from_chars itself accepts.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return CellError(field, cell, "is not a number");
    return value;
}

// Lower-cases the trimmed cell, so "TRUE" and " True " both pass. Other spellings such as "1" or
// "yes" are errors and cost the whole row.
Result<bool> Flag(const CsvReader::Row& cells, std::size_t column, std::string_view field) {
    const std::string_view cell = Trimmed(Cell(cells, column));
    if (cell.empty()) return false;
    const std::string lower = AsciiLower(cell);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return CellError(field, cell, "is neither true nor false");
}

// The kind comes from `fromName`, which gets the first cell untrimmed. An unknown name is an error
// rather than a default, as kind 0 would otherwise stand in for it.
template <class Kind, class FromName>
Result<Kind> Key(const CsvReader::Row& cells, FromName&& fromName) {
    const std::string_view cell = Cell(cells, 0);
    if (const auto kind = fromName(cell)) return *kind;
    return CellError("KEY", cell, "names no effect kind");
}

// Reads floats into the fields of `data` from consecutive columns.
template <class Data>
std::optional<ResultError> Floats(const CsvReader::Row& cells, std::size_t firstColumn,
                                  std::initializer_list<std::pair<float Data::*, std::string_view>> fields,
                                  Data& data) {
    // The column moves on with each list entry, so the order of `fields` must be the column order
    // of the resource. The first bad cell ends the loop with `data` partly filled; callers return
    // the error and drop it.
    std::size_t column = firstColumn;
    for (const auto& [member, name] : fields) {
        const auto value = Float(cells, column++, name);
        if (!value) return value.Error();
        data.*member = *value;
    }
    return std::nullopt;
}

// An effect row: the kind by member name, then the three mode flags (the
// single-player one named `singleColumn` and kept in `single`) and the file
// name (columns 1 to 4).
template <class Data, class FromName>
Result<Data> EffectRow(const CsvReader::Row& cells, FromName&& fromName, bool Data::*single,
                       std::string_view singleColumn) {
    // The flags are converted first and stored only when all three are good. `data.KEY` supplies
    // the kind type, which lets one template serve the three effect tables.
    Data data;
    const auto key = Key<decltype(data.KEY)>(cells, fromName);
    if (!key) return key.Error();
    data.KEY = *key;
    const auto c = Flag(cells, 1, "Common");
    if (!c) return c.Error();
    // `singleColumn` only names the column in an error message; the position is 2 for each effect
    // table.
    const auto s = Flag(cells, 2, singleColumn);
    if (!s) return s.Error();
    const auto m = Flag(cells, 3, "Multi");
    if (!m) return m.Error();
    data.Common = *c;
    data.*single = *s;
    data.Multi = *m;
    data.EFFECT_FILE_NAME = CellText(cells, 4);
    return data;
}

// A value-initialized Row stands for "no match", so callers need no null check. For the two
// character tables an empty KEY tells the cases apart, because loading skips rows with an empty
// first cell.
template <class Row, class Pred>
Row FirstOrEmpty(const std::vector<Row>& rows, Pred&& pred) {
    const auto it = std::find_if(rows.begin(), rows.end(), pred);
    return it == rows.end() ? Row{} : *it;
}

}  // namespace

// ---- Loading ----

std::optional<std::string> GlobalTableBase::GetResourceLoad(const ResourceSource& source, std::string_view name) {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    return source ? source(name) : std::nullopt;
}

template <class Data, class Parse>
void GlobalTableBase::LoadRows(const ResourceSource& source, std::string_view resource, Parse&& parse,
                               std::vector<Data>& rows, std::vector<std::string>& problems) {
    // A missing resource ends the load without a problem entry; only text that was found can
    // produce one.
    const auto text = GetResourceLoad(source, resource);
    if (!text) return;
    const auto problem = [&](std::size_t line, const ResultError& error) {
        problems.push_back(std::string(resource) + " line " + std::to_string(line) + ": " + error.Describe());
    };
    CsvReader reader(*text);
    while (true) {
        // Taken before ReadRow moves the reader on, so a conversion problem is reported with the
        // position from ahead of its row.
        const std::size_t line = reader.Line();
        auto row = reader.ReadRow();
        if (!row) {
            // The reader's error names its own line.
            problems.push_back(std::string(resource) + " " + row.Error().Describe());
            return;
        }
        // Both the end of the text and an empty line stop the load here, and neither is recorded.
        // Rows placed after an empty line are therefore not loaded.
        if (!*row || (*row)->empty()) return;
        const CsvReader::Row& cells = **row;
        // Skipped before parsing, so a row without a key cannot raise a problem, whatever its
        // other cells hold.
        if (cells.front().empty()) continue;
        auto data = parse(cells);
        if (!data) {
            problem(line, data.Error());
            continue;
        }
        rows.push_back(std::move(*data));
    }
}

// Columns: 0 the key, 1 to 5 the floats in list order, so Scout_Scale is column 5. The key is not
// checked against the character codes; a misspelled one loads and is simply not found.
Result<CharacterSizePropertyData> GlobalTable_CharacterSizeProperty::ParseRow(const CsvReader::Row& cells) {
    Data data;
    data.KEY = CellText(cells, 0);
    if (auto error = Floats<Data>(cells, 1,
                                  {{&Data::EF_RankUp_Arrow_Y, "EF_RankUp_Arrow_Y"},
                                   {&Data::IMG_Arrow_01_X, "IMG_Arrow_01_X"},
                                   {&Data::IMG_Arrow_02_X, "IMG_Arrow_02_X"},
                                   {&Data::IMG_Arrow_03_X, "IMG_Arrow_03_X"},
                                   {&Data::Scout_Scale, "Scout_Scale"}},
                                  data)) {
        return *error;
    }
    return data;
}

// Columns: 0 the key, 1 to 6 the floats, 7 to 11 the sound names. Adding a float shifts the sound
// columns, which are numbered by hand. Sound names are stored unchecked and resolved only in
// GetSkillSound.
Result<CharacterSettingData> GlobalTable_CharacterSetting::ParseRow(const CsvReader::Row& cells) {
    Data data;
    data.KEY = CellText(cells, 0);
    if (auto error = Floats<Data>(cells, 1,
                                  {{&Data::OffSet_X, "OffSet_X"},
                                   {&Data::OffSet_Y, "OffSet_Y"},
                                   {&Data::OffSet_Z, "OffSet_Z"},
                                   {&Data::Attack_Shot_Effect_Delay, "Attack_Shot_Effect_Delay"},
                                   {&Data::Skill_Shot_Effect_Delay, "Skill_Shot_Effect_Delay"},
                                   {&Data::Skill_Active_Effect_Scale, "Skill_Active_Effect_Scale"}},
                                  data)) {
        return *error;
    }
    data.S_Skill_Animation_Sound = CellText(cells, 7);
    data.S_Skill_Active_Sound = CellText(cells, 8);
    data.S_Skill_Break_Sound = CellText(cells, 9);
    data.M_Skill_Active_Sound = CellText(cells, 10);
    data.M_Skill_Break_Sound = CellText(cells, 11);
    return data;
}

Result<EffectParticleData> GlobalTable_Effect_Particle::ParseRow(const CsvReader::Row& cells) {
    return EffectRow<Data>(cells, EffectParticleTypeFromName, &Data::Single, "Single");
}

// Same layout as the particle table, but column 2 is stored in `Adventure`.
Result<EffectAnimationData> GlobalTable_Effect_Animation::ParseRow(const CsvReader::Row& cells) {
    return EffectRow<Data>(cells, EffectAnimationTypeFromName, &Data::Adventure, "Adventure");
}

Result<EffectAnimatorData> GlobalTable_Effect_Animator::ParseRow(const CsvReader::Row& cells) {
    return EffectRow<Data>(cells, EffectAnimatorTypeFromName, &Data::Adventure, "Adventure");
}

// `Derived` supplies the resource name and the row parser as static members, so no virtual call is
// involved. Rows are appended; clearing the list first is up to the caller.
template <class Derived, class RowData>
void GlobalRowTable<Derived, RowData>::Load(const ResourceSource& source, std::vector<std::string>& problems) {
    LoadRows(source, Derived::ResourceName, Derived::ParseRow, listData, problems);
}

// The body of Load is visible only in this source file, so each table needs its instantiation
// here. A new table without one fails to link where its Load is called.
template class GlobalRowTable<GlobalTable_CharacterSizeProperty, CharacterSizePropertyData>;
template class GlobalRowTable<GlobalTable_CharacterSetting, CharacterSettingData>;
template class GlobalRowTable<GlobalTable_Effect_Particle, EffectParticleData>;
template class GlobalRowTable<GlobalTable_Effect_Animation, EffectAnimationData>;
template class GlobalRowTable<GlobalTable_Effect_Animator, EffectAnimatorData>;

// ---- The store ----

std::optional<std::string> GlobalTable::EngineResource(std::string_view name) {
    // Reaches for the engine singleton at the time of the call, which for a default-built store is
    // OnAwake, not construction.
    return engine::Engine::Instance().resources().LoadText(name);
}

// Keeps the source and loads nothing yet.
GlobalTable::GlobalTable(ResourceSource source) : _source(std::move(source)) {}

void GlobalTable::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    // Rows and problems are appended while loading, so everything is emptied first; a second wake
    // would otherwise double each table.
    _problems.clear();
    tableCharacterSizeProperty.listData.clear();
    tableCharacterSetting.listData.clear();
    tableEffectParticle.listData.clear();
    tableEffectAnimation.listData.clear();
    tableEffectAnimator.listData.clear();
    tableCharacterSizeProperty.Load(_source, _problems);
    tableCharacterSetting.Load(_source, _problems);
    tableEffectParticle.Load(_source, _problems);
    tableEffectAnimation.Load(_source, _problems);
    tableEffectAnimator.Load(_source, _problems);
    for (const auto& problem : _problems) CLog::WRN("[GlobalTable] ", problem);
}

CharacterSizePropertyData GlobalTable::GetResourceSizeProperty(proto::CharacterCode code) const {
    const std::string key = EnumName(code);
    return FirstOrEmpty(tableCharacterSizeProperty.listData,
                        [&](const CharacterSizePropertyData& row) { return row.KEY == key; });
}

// Both sides are lower-cased, the row's key anew for each row compared. The size table, by
// contrast, compares exactly.
CharacterSettingData GlobalTable::GetCharacterSetting(proto::CharacterCode code) const {
    const std::string key = AsciiLower(EnumName(code));
    return FirstOrEmpty(tableCharacterSetting.listData,
                        [&](const CharacterSettingData& row) { return AsciiLower(row.KEY) == key; });
}

SOUND_GAME_PUX GlobalTable::GetSkillSound(proto::CharacterCode code, SKILL_SOUND_TYPE type) const {
    const CharacterSettingData row = GetCharacterSetting(code);
    // Points into the local copy `row`, so it must not outlive this call. It stays null when
    // `type` is none of the five enumerators.
    const std::string* name = nullptr;
    switch (type) {
        case SKILL_SOUND_TYPE::Single_Animation: name = &row.S_Skill_Animation_Sound; break;
        case SKILL_SOUND_TYPE::Single_Active: name = &row.S_Skill_Active_Sound; break;
        case SKILL_SOUND_TYPE::Single_Break: name = &row.S_Skill_Break_Sound; break;
        case SKILL_SOUND_TYPE::Multi_Active: name = &row.M_Skill_Active_Sound; break;
        case SKILL_SOUND_TYPE::Multi_Break: name = &row.M_Skill_Break_Sound; break;
    }
    // A character without a setting row also ends here, since the empty row has empty sound names.
    if (name == nullptr || name->empty()) return SOUND_GAME_PUX::Max;
    return SoundGamePuxFromName(*name).value_or(SOUND_GAME_PUX::Max);
}

// For the kind of value 0, the returned KEY does not tell a match from the empty row, which
// carries the same value.
EffectParticleData GlobalTable::GetEffectParticleData(Effect_Particle_Type type) const {
    return FirstOrEmpty(tableEffectParticle.listData, [&](const EffectParticleData& row) { return row.KEY == type; });
}

EffectAnimationData GlobalTable::GetEffectAnimationData(Effect_Animation_Type type) const {
    return FirstOrEmpty(tableEffectAnimation.listData, [&](const EffectAnimationData& row) { return row.KEY == type; });
}

EffectAnimatorData GlobalTable::GetEffectAnimatorData(Effect_Animator_Type type) const {
    return FirstOrEmpty(tableEffectAnimator.listData, [&](const EffectAnimatorData& row) { return row.KEY == type; });
}

}  // namespace tavor
