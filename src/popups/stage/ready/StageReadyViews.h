#pragma once
// The four view kinds the stage-ready popup loads per map type and drives
// through these bases: the background overlay, the title, the mission panel
// and the start button. The bases do nothing but keep what they are given.
//
// Threading: main thread only.
#include <functional>
#include <utility>

#include "foundation/MonoBehaviourUI.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PopupStageReady_Bg_Overlay_Base : public MonoBehaviourUI {
public:
    virtual void Init(bool fixedUI) { _fixedUI = fixedUI; }
    bool FixedUI() const { return _fixedUI; }

protected:
    bool _fixedUI = false;
};

class PopupStageReady_Title_Base : public MonoBehaviourUI {
public:
    virtual void SetStageInfo(const MapInfo& mapInfo) { (void)mapInfo; }
};

class PopupStageReady_Mission_Base : public MonoBehaviourUI {
public:
    virtual void SetStageInfo(const MapInfo& mapInfo) { (void)mapInfo; }
};

class PopupStageReady_StartButton_Base : public MonoBehaviourUI {
public:
    virtual void SetStageInfo(const MapInfo& mapInfo) { (void)mapInfo; }
    virtual void AddStartListener(std::function<void()> action) { (void)action; }
};

}  // namespace tavor
