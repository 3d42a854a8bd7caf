#pragma once
// What the stage-ready popup and the star popup need of the lobby's world
// library, which sits above them: the lobby controller that opened the
// popup and the box icons loaded into it. The world's classes implement
// these.
//
// Threading: main thread only.
#include <cstdint>
#include <string>

namespace tavor {

// The lobby controller (`LobbyWorld`).
class IStageReadyWorld {
public:
    virtual ~IStageReadyWorld() = default;
    virtual void ClearSelectedMapInfo() = 0;
};

// The question-box marker (`QuestionBoxIcon`).
class IStageReadyQuestionBoxIcon {
public:
    virtual ~IStageReadyQuestionBoxIcon() = default;
    virtual void SetTimer() = 0;
};

// The hidden-stage box (`HiddenBoxIcon`).
class IStageReadyHiddenBoxIcon {
public:
    virtual ~IStageReadyHiddenBoxIcon() = default;
    virtual void Init(const std::string& mapID, std::int32_t world) = 0;
};

// The hidden stage's reward icons (`HiddenRewardBubble_BoxIcon`).
class IHiddenStageRewardIcons {
public:
    virtual ~IHiddenStageRewardIcons() = default;
    virtual void SetReward(const std::string& mapID, std::int32_t worldNumber) = 0;
};

}  // namespace tavor
