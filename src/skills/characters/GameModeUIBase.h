#pragma once
// Game-mode widgets: a picture or a text on the character screens that
// changes its own look for a game mode (entry 0 for None, 1 for Single, 2
// for Multi of the configured lists). A screen either has the widget follow
// an observable game-mode property (`SetReact`: the value is checked once
// per frame in the widget's update, applied at the first check and at every
// check that finds it changed) or applies a mode once (`SetGameMode`).
//
// A widget follows at most one property: `SetReact` replaces the earlier
// one, and destroying the widget ends it. A widget without its picture or
// text (found on its own object when not configured), or a mode beyond its
// lists, leaves the element as it is. The base follows nothing and applies
// nothing.
//
// Threading: main thread only.
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameModeUIBase : public engine::Component {
public:
    using GameModeProperty = engine::ReadOnlyReactiveProperty<proto::GameMode>;

    // The base: ends the property followed now.
    virtual void SetReact(const GameModeProperty& gameMode);
    // The base: nothing.
    virtual void SetGameMode(proto::GameMode gameMode);

    bool IsFollowing() const { return _followed.has_value(); }

protected:
    GameModeUIBase() = default;
    // Copies follow nothing.
    GameModeUIBase(const GameModeUIBase& other) : Component(other) {}

    // Starts following (the derived widgets' SetReact).
    void Follow(const GameModeProperty& gameMode);
    void Update() override;

private:
    std::optional<GameModeProperty> _followed;
    std::optional<proto::GameMode> _applied;
};

class GameModeImage final : public GameModeUIBase {
public:
    engine::Ref<engine::Image> image;
    std::vector<engine::Color> colorData;
    std::vector<engine::Sprite> spriteData;

    void SetReact(const GameModeProperty& gameMode) override;
    void SetGameMode(proto::GameMode gameMode) override;

protected:
    void OnCopied(const engine::CopyMap& map) override { image = Remap(map, image); }
};

class GameModeText final : public GameModeUIBase {
public:
    engine::Ref<engine::Text> text;
    std::vector<engine::Color> colorData;

    void SetReact(const GameModeProperty& gameMode) override;
    void SetGameMode(proto::GameMode gameMode) override;

protected:
    void OnCopied(const engine::CopyMap& map) override { text = Remap(map, text); }
};

}  // namespace tavor
