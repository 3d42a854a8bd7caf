#pragma once
// The tutorial manager in the running client: made at login over the login's
// tutorial table, its services filled from the root, the game-server facade
// and the scene flow; the doors the screens report through; the controllers
// of each screen family, made by the factories registered here (the base
// controller for a family without one).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/game/PuxBoardServices.h"
#include "stage/hud/PuxsPanelPlayDoors.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

struct ClientLogin;
struct SystemServices;

// Makes the manager (once) and points it at the login's table. Safe to call
// again after a re-login.
void StartTutorialManager(ClientLogin& login);
// The manager's services as the client fills them (for the seam check).
TutorialManagerServices ClientTutorialManagerServices();
// The manager, or null before the login made it.
TutorialManager* LiveTutorialManager();
// The game server connected and its user agent logged in, as the manager's
// actions wait for.
bool TutorialSessionReady();

// A condition by its member name ("WorldMapStay"); none for an unknown name.
std::optional<std::int32_t> TutorialConditionByName(std::string_view name);
// Reports a condition by name to the manager (nothing before the login).
void ReportTutorialCondition(std::string_view name);

// Asks the game server for the practice versus map (`StartMultiTutorialReq`)
// over the login's requests, with the input blocker: `onMap` with the map's
// bytes, or the error box above the tutorial then `onFailed` (also before a
// login). The versus lobby's tutorial and its replay ask here.
void RequestPracticeMap(const std::string& mapId, std::function<void(const std::string& mapData)> onMap,
                        std::function<void()> onFailed);

// The controller of one screen family; the host's tutorial parts register
// theirs before the first tutorial runs.
using TutorialControllerFactory = std::function<TutorialControllerMade(engine::GameObject& canvas)>;
void RegisterTutorialController(TutorialContentType content, TutorialControllerFactory factory);

// The restart step of the system manager.
void AddTutorialResetStep(SystemServices& services);

// A need-action met at a point on the screen (the skill gauge full at its
// button), for the manager; nothing before the login.
void ReportNeedActionAt(std::int32_t kind, bool on, engine::Vector2 at);

// The board's effects door for what is not drawn: a need-action the board
// met (the combo rainbow pill in the preview) goes to the manager with its
// world point; the assistant skills go on to `others` (may be null).
class ManagerNeedActionEffects final : public PuxBoardEffects {
public:
    explicit ManagerNeedActionEffects(PuxBoardEffects* others) : _others(others) {}
    void NeedActionMet(std::int32_t condition, float worldX, float worldY) override;
    void FireAssistantSkills(std::int32_t rewardType) override;

private:
    PuxBoardEffects* _others;
};

// The board's and the stage panel's tutorial doors over the manager.
class ManagerBoardTutorial final : public PuxBoardTutorial {
public:
    bool OnTutorial() const override;
    void ResetOnValueOfNeedConditionData() override;
    void ClearEventCondition() override;
    void SetNeedConditionData(std::int32_t kind, bool on) override;
    void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) override;
    void SetNeedConditionData(std::int32_t kind, bool on, Point cell) override;
};

class ManagerPanelTutorial final : public PuxsPanelTutorial {
public:
    bool OnTutorial() const override;
    engine::Subscription SubscribeOnTutorial(std::function<void(bool)> onValue) override;
    PanelTutorialEvent CurEventConditionType() const override;
    void SetCurEventConditionType(PanelTutorialEvent type) override;
    void ResetClearValueOfTutorial(std::int32_t tutorialId, std::int32_t clearCount) override;
    void SetNeedActionData(std::int32_t action) override;
    void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) override;
    bool IsClearTutorial(std::int32_t tutorialId) const override;
};

}  // namespace tavor
