#pragma once
// The client tables: five small comma-separated tables that ship with the
// application as text resources (per character: reward-screen arrow
// placement, effect timings and skill sounds; per effect kind: its object
// name and the game modes that use it). Loaded once when the store wakes and
// never changed afterwards.
//
// Loading a table: the resource is read row by row (CsvReader); reading stops
// at the end of the text, at a row without cells (an empty line) or at a row
// that does not read; a row whose first cell is empty is skipped (a header
// row may use this). Cells convert by column: floats in the invariant format
// (surrounding spaces, a sign, digit-group commas and an exponent allowed),
// flags as true or false in any case, effect kinds by exact member name. A
// missing or empty cell takes the column's default (empty text, 0, false). A
// row with a cell that does not convert is left out; every row left out, and
// a table that stops early, is kept as a problem and logged, and the other
// rows load. A missing resource leaves its table empty.
//
// Lookups scan the rows in resource order, take the first match and return
// a copy; without a match they return the empty row (texts empty, numbers 0,
// flags false, an effect kind of value 0).
//
// Main thread only; the resource source runs inside `OnAwake`.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "app/master/CsvReader.h"
#include "app/EffectTypes.h"
#include "app/root/GlobalBase.h"
#include "foundation/Result.h"
#include "rules/PuxSound.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Which of a character's skill sounds.
enum class SKILL_SOUND_TYPE : std::int32_t {
    Single_Animation = 0,
    Single_Active = 1,
    Single_Break = 2,
    Multi_Active = 3,
    Multi_Break = 4,
};

class GlobalTableBase {
public:
    // The built-in text resource of a name, or none when there is none.
    using ResourceSource = std::function<std::optional<std::string>(std::string_view name)>;

    // The resource's bytes through the source, or none (also without a source).
    static std::optional<std::string> GetResourceLoad(const ResourceSource& source, std::string_view name);

protected:
    // Reads the rows of a resource into `rows` with `parse`; problems are
    // appended to `problems` as "resource line N: what".
    template <class Data, class Parse>
    static void LoadRows(const ResourceSource& source, std::string_view resource, Parse&& parse,
                         std::vector<Data>& rows, std::vector<std::string>& problems);
};

// A table of rows of `RowData` read from the resource `Derived::ResourceName`
// with `Derived::ParseRow`.
template <class Derived, class RowData>
class GlobalRowTable : public GlobalTableBase {
public:
    using Data = RowData;
    // Appends the resource's rows to `listData`; what is left out goes to
    // `problems`.
    void Load(const ResourceSource& source, std::vector<std::string>& problems);
    std::vector<Data> listData;
};

// The flag of the game mode among an effect's three; false for other modes.
inline bool UsedInMode(proto::GameMode mode, bool common, bool single, bool multi) {
    switch (mode) {
        case proto::GAME_MODE_NONE: return common;
        case proto::GAME_MODE_SINGLE: return single;
        case proto::GAME_MODE_MULTI: return multi;
        default: return false;
    }
}

struct CharacterSizePropertyData {
    std::string KEY;  // CharacterCode member name, matched exactly
    float EF_RankUp_Arrow_Y = 0;
    float IMG_Arrow_01_X = 0;
    float IMG_Arrow_02_X = 0;
    float IMG_Arrow_03_X = 0;
    float Scout_Scale = 0;

    friend bool operator==(const CharacterSizePropertyData&, const CharacterSizePropertyData&) = default;
};

struct CharacterSettingData {
    std::string KEY;  // CharacterCode member name, matched without regard to case
    float OffSet_X = 0;
    float OffSet_Y = 0;
    float OffSet_Z = 0;
    float Attack_Shot_Effect_Delay = 0;  // seconds before the versus attack trail starts
    float Skill_Shot_Effect_Delay = 0;   // seconds the skill shot effect lasts
    float Skill_Active_Effect_Scale = 0;
    // SOUND_GAME_PUX member names.
    std::string S_Skill_Animation_Sound;
    std::string S_Skill_Active_Sound;
    std::string S_Skill_Break_Sound;
    std::string M_Skill_Active_Sound;
    std::string M_Skill_Break_Sound;

    friend bool operator==(const CharacterSettingData&, const CharacterSettingData&) = default;
};

// One effect kind and the modes that use it.
struct EffectParticleData {
    Effect_Particle_Type KEY = static_cast<Effect_Particle_Type>(0);
    bool Common = false;  // GAME_MODE_NONE
    bool Single = false;  // GAME_MODE_SINGLE
    bool Multi = false;   // GAME_MODE_MULTI
    std::string EFFECT_FILE_NAME;

    // The flag of the mode; false for any other mode.
    bool UsedIn(proto::GameMode mode) const { return UsedInMode(mode, Common, Single, Multi); }
    friend bool operator==(const EffectParticleData&, const EffectParticleData&) = default;
};

template <class Kind>
struct EffectClipData {
    Kind KEY = static_cast<Kind>(0);
    bool Common = false;     // GAME_MODE_NONE
    bool Adventure = false;  // GAME_MODE_SINGLE
    bool Multi = false;      // GAME_MODE_MULTI
    std::string EFFECT_FILE_NAME;

    bool UsedIn(proto::GameMode mode) const { return UsedInMode(mode, Common, Adventure, Multi); }
    friend bool operator==(const EffectClipData&, const EffectClipData&) = default;
};
using EffectAnimationData = EffectClipData<Effect_Animation_Type>;
using EffectAnimatorData = EffectClipData<Effect_Animator_Type>;

class GlobalTable_CharacterSizeProperty : public GlobalRowTable<GlobalTable_CharacterSizeProperty, CharacterSizePropertyData> {
public:
    static constexpr std::string_view ResourceName = "Table/GlobalTable_CharacterSizeProperty";
    static Result<Data> ParseRow(const CsvReader::Row& cells);
};

class GlobalTable_CharacterSetting : public GlobalRowTable<GlobalTable_CharacterSetting, CharacterSettingData> {
public:
    static constexpr std::string_view ResourceName = "Table/GlobalTable_CharacterSetting";
    static Result<Data> ParseRow(const CsvReader::Row& cells);
};

class GlobalTable_Effect_Particle : public GlobalRowTable<GlobalTable_Effect_Particle, EffectParticleData> {
public:
    static constexpr std::string_view ResourceName = "Table/GlobalTable_Effect_Particle";
    static Result<Data> ParseRow(const CsvReader::Row& cells);
};

class GlobalTable_Effect_Animation : public GlobalRowTable<GlobalTable_Effect_Animation, EffectAnimationData> {
public:
    static constexpr std::string_view ResourceName = "Table/GlobalTable_Effect_Animation";
    static Result<Data> ParseRow(const CsvReader::Row& cells);
};

class GlobalTable_Effect_Animator : public GlobalRowTable<GlobalTable_Effect_Animator, EffectAnimatorData> {
public:
    static constexpr std::string_view ResourceName = "Table/GlobalTable_Effect_Animator";
    static Result<Data> ParseRow(const CsvReader::Row& cells);
};

class GlobalTable final : public GlobalBase {
public:
    using ResourceSource = GlobalTableBase::ResourceSource;

    // The engine's built-in text resources.
    static std::optional<std::string> EngineResource(std::string_view name);

    explicit GlobalTable(ResourceSource source = EngineResource);

    // Remembers the root, then loads the tables: character size, character
    // setting, particle, animation, animator.
    void OnAwake(Global* global) override;

    GlobalTable_CharacterSizeProperty tableCharacterSizeProperty;
    GlobalTable_CharacterSetting tableCharacterSetting;
    GlobalTable_Effect_Particle tableEffectParticle;
    GlobalTable_Effect_Animation tableEffectAnimation;
    GlobalTable_Effect_Animator tableEffectAnimator;

    // The first size row whose key is the character's member name (case counts).
    CharacterSizePropertyData GetResourceSizeProperty(proto::CharacterCode code) const;
    // The first setting row whose key is the character's member name in any case.
    CharacterSettingData GetCharacterSetting(proto::CharacterCode code) const;
    // The sound of that kind from the character's setting row; `Max` (no
    // sound) for another kind, an empty cell or a name that is no key.
    SOUND_GAME_PUX GetSkillSound(proto::CharacterCode code, SKILL_SOUND_TYPE type) const;
    EffectParticleData GetEffectParticleData(Effect_Particle_Type type) const;
    EffectAnimationData GetEffectAnimationData(Effect_Animation_Type type) const;
    EffectAnimatorData GetEffectAnimatorData(Effect_Animator_Type type) const;

    // What the last load left out, in load order.
    const std::vector<std::string>& LoadProblems() const { return _problems; }

private:
    ResourceSource _source;
    std::vector<std::string> _problems;
};

}  // namespace tavor
