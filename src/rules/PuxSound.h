#pragma once
// Sound requests of the rules engine: the board's sound keys and the door to
// the sound manager. The rules only ask for a sound to be played; nothing is
// returned and nothing waits for it.
//
// The application derives from PuxSound and hands an instance to the board's
// PuxGameLogic (SetSound); the base plays nothing. RecordingPuxSound keeps
// every request in order for tests.
//
// Threading: main thread only, called synchronously from inside the logic's
// calls; an implementation must not call back into the same logic.
#include <cstdint>
#include <vector>

namespace tavor {

// Keys of the board's sounds, every member of the sound table's group in
// value order. `Max` is not the last member: the keys above it are valid.
enum class SOUND_GAME_PUX : std::int32_t {
    ChoiceBlock = 0,
    RotateBlock = 1,
    Combo_1 = 2,
    Combo_2 = 3,
    Combo_3 = 4,
    Combo_4 = 5,
    Combo_5 = 6,
    Combo_6 = 7,
    Combo_7 = 8,
    Combo_8 = 9,
    Combo_9 = 10,
    Combo_10 = 11,
    Break_Virus = 12,
    Break_Brick = 13,
    Break_BrickBonus = 14,
    Break_Stone = 15,
    Break_Bubble = 16,
    Break_Shell = 17,
    Break_Mushroom = 18,
    Break_QuestionMark = 19,
    Break_Cloud = 20,
    Break_HiddenCoin = 21,
    Gimmick_Bubble = 22,
    Gimmick_Ice = 23,
    Gimmick_OX_X = 24,
    Gimmick_OX_O = 25,
    Gimmick_Flower_Create = 26,
    Gimmick_Flower_Action = 27,
    Gimmick_Flower_Break = 28,
    Gimmick_Bat = 29,
    Gimmick_Bomb_1 = 30,
    Gimmick_Bomb_2 = 31,
    Gimmick_Bomb_3 = 32,
    Gimmick_Cloud_Hide = 33,
    Gimmick_Cloud_Show = 34,
    Help_Shell_Action = 35,
    Help_Shell_BreakBlock = 36,
    Help_Shell_Dir_Change = 37,
    Help_shell_Disappear = 38,
    Move_Virus_Plop = 39,
    Gimmick_Lock_Break = 40,
    Skill_Full = 41,
    Skill_Full_Noti = 42,
    Skill_DrQuillo_Animation = 43,
    Skill_DrQuillo_Active = 44,
    Skill_DrBrisa_Animation = 45,
    Skill_DrBrisa_Active = 46,
    Skill_Fennup_Animation = 47,
    Skill_Fennup_Active = 48,
    Skill_Fennup_Break = 49,
    Skill_DrPanvo_Animation = 50,
    Skill_DrPanvo_Active = 51,
    Skill_DrPanvo_Break = 52,
    Skill_KrelmotJr_Animation = 53,
    Skill_KrelmotJr_Active = 54,
    Skill_KrelmotJr_Break = 55,
    Skill_DrKrelmot_Animation = 56,
    Skill_DrKrelmot_Active = 57,
    Skill_DrKrelmot_Break = 58,
    Skill_Orsan_Animation = 59,
    Skill_Orsan_Break = 60,
    Skill_Murbel_Animation = 61,
    Skill_Murbel_Active = 62,
    Skill_Murbel_Break = 63,
    Skill_Sivrena_Animation = 64,
    Skill_Sivrena_Active = 65,
    Skill_Sivrena_Change = 66,
    Skill_Pellis_Animation = 67,
    Skill_Pellis_Active = 68,
    Skill_Pellis_Break = 69,
    Skill_Ithessa_Animation = 70,
    Skill_Ithessa_Break = 71,
    Skill_Pipsel_Animation = 72,
    Skill_Pipsel_Break = 73,
    Skill_Gorvath_Animation = 74,
    Skill_Gorvath_Break = 75,
    Skill_Gorvath_Aim = 76,
    Skill_Chimlo_Animation = 77,
    Skill_Chimlo_Break = 78,
    Skill_Supporter_Active = 79,
    Got_Skill_KrelmotJr = 80,
    Got_Skill_Orsan = 81,
    Got_Skill_Pellis = 82,
    Got_Skill_DrPanvo = 83,
    Got_Skill_DrPanvo_Active = 84,
    Got_Skill_DrPanvo_Deactive = 85,
    Gimmick_IceCube_Active = 86,
    Gimmick_IceCube_Freeze = 87,
    Gimmick_Flask_Up = 88,
    Gimmick_Flask_Up_Scatter = 89,
    Gimmick_Flask_Down = 90,
    Gimmick_Flask_Full = 91,
    Active_Item_Desc = 92,
    Active_Item_Bomb = 93,
    Active_Item_Boomerang = 94,
    Pill_Put = 95,
    Pill_In = 96,
    Skill_Gastrom_Animation = 97,
    Skill_Gastrom_Active = 98,
    Skill_Kobrin_Animation = 99,
    Skill_Kobrin_Active = 100,
    Skill_Velmira_Animation = 101,
    Skill_Velmira_Active = 102,
    Skill_BabyQuillo_Animation = 103,
    Skill_BabyQuillo_Active = 104,
    Skill_BabyPanvo_Animation = 105,
    Skill_BabyPanvo_Active = 106,
    Skill_BabyBrisa_Animation = 107,
    Skill_BabyBrisa_Active = 108,
    Skill_BabyVelmira_Animation = 109,
    Skill_BabyVelmira_Active = 110,
    Multi_Skill_Gastrom_Animation = 111,
    Multi_Skill_Kobrin_Animation = 112,
    Multi_Skill_Kobrin_Active = 113,
    Multi_Skill_Velmira_Animation = 114,
    Multi_Skill_BabyQuillo_Animation = 115,
    Multi_Skill_BabyPanvo_Animation = 116,
    Multi_Skill_BabyBrisa_Animation = 117,
    Multi_Skill_BabyVelmira_Animation = 118,
    Gimmick_Bulb_On = 119,
    Gimmick_Bulb_Off = 120,
    Active_Item_Break_All_Pills = 121,
    Break_Wooden_Box = 122,
    Break_Completely_Wooden_Box = 123,
    Pill_Matching_Chain = 124,
    Break_Bulb = 125,
    Break_ColorBrick = 126,
    Break_MissionKey = 127,
    Break_BonusCntBox_1 = 128,
    Break_BonusCntBox_2 = 129,
    Skill_Zorbisk_Active = 130,
    Skill_Zorbisk_Break = 131,
    Skill_DryKrelmot_Active = 132,
    Skill_DryKrelmot_Break = 133,
    Skill_FireQuillo_Active = 134,
    Skill_FireQuillo_Break = 135,
    Skill_FireBrisa_Active = 136,
    Skill_FireBrisa_Break = 137,
    Skill_BabyIthessa_Animation = 138,
    Skill_Zorbisk_Animation = 139,
    Skill_DryKrelmot_Animation = 140,
    Skill_FireQuillo_Animation = 141,
    Skill_FireBrisa_Animation = 142,
    Multi_Skill_BabyIthessa_Animation = 143,
    Multi_Skill_Zorbisk_Animation = 144,
    Multi_Skill_DryKrelmot_Animation = 145,
    Multi_Skill_FireQuillo_Animation = 146,
    Multi_Skill_FireBrisa_Animation = 147,
    Gimmick_OX_Switch_O = 148,
    Gimmick_OX_Switch_X = 149,
    Gimmick_OX_Break = 150,
    Break_Gimmick_Box_1 = 151,
    Break_Gimmick_Box_2 = 152,
    Break_Gimmick_Box_3 = 153,
    Skill_Hesk_Active = 154,
    Skill_Hesk_Break = 155,
    Skill_Tobbin_Active = 156,
    Skill_Tobbin_Break = 157,
    Skill_FirePanvo_Active = 158,
    Skill_FirePanvo_Break = 159,
    Skill_FireIthessa_Active = 160,
    Skill_FireIthessa_Break = 161,
    Skill_Hesk_Animation = 162,
    Skill_Tobbin_Animation = 163,
    Skill_FirePanvo_Animation = 164,
    Skill_FireIthessa_Animation = 165,
    Skill_Skivvel_Animation = 166,
    Multi_Skill_Hesk_Animation = 167,
    Multi_Skill_Tobbin_Animation = 168,
    Multi_Skill_FirePanvo_Animation = 169,
    Multi_Skill_FireIthessa_Animation = 170,
    Multi_Skill_Skivvel_Animation = 171,
    Gimmick_Bubble_Gun_Turn = 172,
    Gimmick_Bubble_Gun_Shot = 173,
    Max = 174,
    Skill_Cumbro = 175,
    Cloud_Create = 176,
    Skill_FungrelTower = 177,
    Fungrel_Break = 178,
    Skill_ShelvikMarchet = 179,
    Skill_ShelvikMarchet_Multi = 180,
    BlockBrick_Create = 181,
    Skill_Dolphin = 182,
};

// Effect takes a free effect channel; EffectSingle reuses the channel that
// already plays the key; EffectLoop plays on the one loop channel; BGM plays
// music.
enum class SOUND_DATA_TYPE : std::int32_t { BGM = 0, Effect = 1, EffectSingle = 2, EffectLoop = 3 };
enum class SOUND_PLAY_TYPE : std::int32_t { Once = 0, Loop = 1 };

class PuxSound {
public:
    virtual ~PuxSound() = default;
    virtual void PlaySound(SOUND_GAME_PUX /*key*/, SOUND_DATA_TYPE /*dataType*/, SOUND_PLAY_TYPE /*playType*/) {}
    virtual bool IsPlaying(SOUND_GAME_PUX /*key*/) const { return false; }
    // Stops what the channel of `dataType` plays (the loop channel for
    // EffectLoop).
    virtual void Stop(SOUND_DATA_TYPE /*dataType*/) {}
};

class RecordingPuxSound : public PuxSound {
public:
    struct Request {
        SOUND_GAME_PUX key;
        SOUND_DATA_TYPE dataType;
        SOUND_PLAY_TYPE playType;
        friend bool operator==(const Request&, const Request&) = default;
    };

    void PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType) override {
        requests.push_back({key, dataType, playType});
    }
    // A once-played sound counts as playing until the test clears the list.
    bool IsPlaying(SOUND_GAME_PUX key) const override {
        for (const auto& r : requests) {
            if (r.key == key) return true;
        }
        return false;
    }

    void Stop(SOUND_DATA_TYPE dataType) override { stops.push_back(dataType); }

    std::vector<Request> requests;
    std::vector<SOUND_DATA_TYPE> stops;
};

}  // namespace tavor
