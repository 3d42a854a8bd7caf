#pragma once
// The root of an in-game scene: it holds the board, starts it, chooses the
// in-game music and offers the single-player result's coin total and its
// analytics outcome. The single-player and versus fields derive from it.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/scene/SceneBase.h"
#include "engine/Object.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class PuxGameBoard;

// The analytics outcome of a single play.
enum class SinglePlayResult { CLEAR, STAR1, STAR2, STAR3, TIME_OVER, CAPSULE_LACK, SPACE_LACK, GIVE_UP };

class PuxGameField : public SceneBase, public HookOwner {
public:
    PuxGameField() = default;
    PuxGameField(const PuxGameField& other) : SceneBase(other), HookOwner(other) {}

    // The play state the field and its board share; required before Start.
    void SetPlayInfo(GlobalPlayInfo* info) { _playInfo = info; }
    GlobalPlayInfo* PlayInfo() const { return _playInfo; }
    // Whether the event stage being played is in its first round; required.
    void SetEventRoundOne(std::function<bool()> query) { _eventRoundOne = std::move(query); }

    std::string HookOwnerName() const override { return "PuxGameField"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        hooks.Need("playInfo", _playInfo).Need("eventRoundOne", _eventRoundOne);
    }

    // The creation step: no state and no end yet.
    virtual void OnCreate();
    // The start step: the player's scores, the game time and the skill
    // points start at 0, then the board starts.
    virtual void OnStartField();

    // The in-game music's key text for the current play ("" when none is
    // to start: the tutorial's auto-play music plays, or the missions are
    // being checked).
    std::string IngameBGMKey(bool tutorialAutoPlayMusicPlays) const;
    // Plays that music looping as background music.
    void PlayIngameBGM();
    static std::int32_t GetClearGainTotalMoney(const proto::GameResult& result);
    SinglePlayResult GetPlayResult() const;

    PuxGameBoard* GameBoard() const { return gameBoard.Get(); }
    engine::Ref<PuxGameBoard> gameBoard;

protected:
    void Awake() override { OnCreate(); }
    void Start() override { OnStartField(); }

private:
    GlobalPlayInfo* _playInfo = nullptr;
    std::function<bool()> _eventRoundOne;
};

}  // namespace tavor
