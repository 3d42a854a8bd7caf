#pragma once
// What the two game scenes (the stage and the versus game) share of the
// client around them: the realtime link over whichever game-server facade
// is live, the board's view of that link, the scene flow, the root's
// loading indicator, and the board objects as PuxPlayFieldLayout lays them
// out.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/root/GameServerRequests.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PuxBoardServices.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "rules/map/MapInfo.h"
#include "stage/field/PuxsStageLink.h"

namespace tavor {

class PuxGameBoard;
class PuxGameCellArea;
class PuxGameCharacterSkill;

// Requests with no game server behind them: nothing is sent, every request
// is answered with nothing, no push arrives.
class QuietRequests final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message&) override {}
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message&, std::string_view, ResponseCallback onResponse, bool) override {
        if (onResponse) onResponse(std::nullopt);
    }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view, PushHandler) override { return 0; }
    void Unsubscribe(SubscriptionId) override {}
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view) const override { return false; }
};

// The root's request API while the root lives (a scene may outlast it at
// the client's shutdown): afterwards nothing is sent, nothing is asked and
// an unsubscription goes nowhere.
class LiveRootRequests final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message& message) override { Target().Send(message); }
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType,
                 ResponseCallback onResponse, bool blocking) override {
        Target().Request(request, responseType, std::move(onResponse), blocking);
    }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override {
        return Target().Subscribe(messageType, std::move(handler));
    }
    void Unsubscribe(SubscriptionId id) override { Target().Unsubscribe(id); }
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override {
        return const_cast<LiveRootRequests*>(this)->Target().HasSubscriber(messageType);
    }

private:
    GameServerRequests& Target();
    QuietRequests _quiet;
};

// The stage link over whichever game-server facade is live at each call:
// the facade may end before the scene (the client's shutdown, a restart),
// and then the link is offline (no room is asked, requests go nowhere).
class LiveStageLink final : public PuxsStageLink {
public:
    bool IsConnected() const override;
    bool IsLoggedIn() const override;
    bool ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                          OnRoom onRoom) override;
    void LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) override;
    GameServerRequests& Requests() override;

private:
    QuietRequests _quiet;
};

// The board's realtime link: the stage link's state.
class StageBoardLink final : public PuxBoardLink {
public:
    explicit StageBoardLink(const PuxsStageLink& link) : _link(link) {}
    bool IsConnected() const override { return _link.IsConnected(); }
    bool IsLoggedIn() const override { return _link.IsLoggedIn(); }

private:
    const PuxsStageLink& _link;
};

class SceneFlowBoardScenes final : public PuxBoardScenes {
public:
    SCENE_TYPE CurrentMainScene() const override;
    void GoToScene(SCENE_TYPE type) override;
};

class RootIndicator final : public LoadingIndicator {
public:
    void Show(INDICATOR_TYPE type, bool showValue) override;
    void Hide() override;
    void SetValue(float progress) override;
    bool IsShow() const override;
};

// The rectangles a board scene sizes for each play's map.
struct BoardRects {
    engine::Ref<engine::RectTransform> boardRect;
    engine::Ref<engine::RectTransform> areaRect;
    engine::Ref<engine::RectTransform> spawnRect;
    int width = 0;
    int height = 0;
    // Set: a board too tall for the launcher to stay above the canvas's
    // lower edge is raised until it does (the versus board's 16 rows).
    bool liftTallBoards = false;
    // With the lift: boards of at most this many rows keep the centred
    // layout (0: every board that needs it is raised).
    std::int32_t liftRowsAbove = 0;
    // The board's centre on the canvas.
    float centreY = 500.0f;

    // Sizes the board's rectangles and the launcher anchor for the map.
    void SizeFor(const MapInfo& map);
    // The canvas point of a cell's centre, and where the launcher's pill
    // waits, for the board as sized.
    engine::Vector2 CellCentre(float column, float row) const;
    engine::Vector2 LauncherPoint() const;
};

engine::GameObject* SceneChild(const char* name, engine::GameObject& parent);

// The skill button's shared parts under its object: slot ring, gauge, the
// button, the gain and full particles (hidden) and the gauge edge. Lay them
// out while the object is inactive: the creation hook reads them.
void LayOutSkillButtonParts(PuxGameCharacterSkill& skill, engine::GameObject& holder);

// The board's object below `canvas` ("Board": cell area with its layers,
// the launcher anchor, the next-pill anchors, the pool); `board` is added
// to it by the caller's `addBoard`.
PuxGameBoard* BuildBoardObjects(engine::GameObject& canvas, BoardRects& rects,
                                const std::function<PuxGameBoard*(engine::GameObject&)>& addBoard);

}  // namespace tavor
