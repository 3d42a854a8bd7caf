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

// Keys of the board's sounds.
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
    Got_Skill_DrPanvo_Active = 84,
    Gimmick_IceCube_Active = 86,
    Gimmick_IceCube_Freeze = 87,
    Gimmick_Flask_Up = 88,
    Gimmick_Flask_Up_Scatter = 89,
    Gimmick_Flask_Down = 90,
    Gimmick_Flask_Full = 91,
    Pill_Put = 95,
    Pill_In = 96,
    Gimmick_Bulb_On = 119,
    Gimmick_Bulb_Off = 120,
    Break_Wooden_Box = 122,
    Break_Completely_Wooden_Box = 123,
    Pill_Matching_Chain = 124,
    Break_Bulb = 125,
    Break_ColorBrick = 126,
    Break_MissionKey = 127,
    Break_BonusCntBox_1 = 128,
    Break_BonusCntBox_2 = 129,
    Gimmick_OX_Switch_O = 148,
    Gimmick_OX_Switch_X = 149,
    Break_Gimmick_Box_1 = 151,
    Break_Gimmick_Box_2 = 152,
    Break_Gimmick_Box_3 = 153,
    Gimmick_Bubble_Gun_Turn = 172,
    Gimmick_Bubble_Gun_Shot = 173,
    Max = 174,
};

// Effect takes a free effect channel; EffectSingle reuses the channel that
// already plays the key; BGM plays music.
enum class SOUND_DATA_TYPE : std::int32_t { BGM = 0, Effect = 1, EffectSingle = 2 };
enum class SOUND_PLAY_TYPE : std::int32_t { Once = 0, Loop = 1 };

class PuxSound {
public:
    virtual ~PuxSound() = default;
    virtual void PlaySound(SOUND_GAME_PUX /*key*/, SOUND_DATA_TYPE /*dataType*/, SOUND_PLAY_TYPE /*playType*/) {}
    virtual bool IsPlaying(SOUND_GAME_PUX /*key*/) const { return false; }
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

    std::vector<Request> requests;
};

}  // namespace tavor
