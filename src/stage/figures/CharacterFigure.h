#pragma once
// The main character as a 3D figure in a popup's character holder: the Main
// model controller placed at a screen location, the character shown in the
// player's costume in a given state (forced), the controller activated and
// its render picture shown in `_renderTexture` when set.
// `CharacterFigure_BonusStage` also lays the carpet under the figure: the
// free carpet (411 x 135 at the origin) for a free play, the paid one
// (448 x 168, 13 units lower) for any other status; a figure that is not
// `fixedUI` follows the bonus-stage store each time its notice turns true.
//
// Threading: main thread only. The notice subscription ends with the figure.
#include <cstdint>
#include <functional>

#include "Common.pb.h"
#include "app/play/UserData.h"
#include "app/stores/GlobalBonusStage.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "stage/figures/CharacterFigureModels.h"

namespace tavor {

struct CharacterFigureServices {
    // The character manager; null: the figure shows nothing.
    CharacterFigureModels* models = nullptr;
    // The player's data of a character; null when the player holds none.
    std::function<const proto::CharacterData*(proto::CharacterCode code)> characterInfo;
};

class CharacterFigure : public engine::Component {
public:
    using Location = CharacterFigureModels::Location;
    using CharacterState = CharacterFigureModels::CharacterState;

    engine::Ref<engine::RawImage> _renderTexture;
    bool fixedUI = false;

    void SetServices(CharacterFigureServices services) { _services = std::move(services); }

    virtual void Init(bool fixed);
    virtual void SetCharacter(proto::CharacterCode characterCode, Location location, CharacterState state);

protected:
    void OnCopied(const engine::CopyMap& map) override { _renderTexture = Remap(map, _renderTexture); }

    CharacterFigureServices _services;
};

class CharacterFigure_BonusStage final : public CharacterFigure {
public:
    struct CarpetLook {
        float width = 0.0f;
        float height = 0.0f;
        float y = 0.0f;
    };
    static constexpr CarpetLook kFreeCarpet{411.0f, 135.0f, 0.0f};
    static constexpr CarpetLook kPaidCarpet{448.0f, 168.0f, -13.0f};

    engine::Sprite _freeSprite;
    engine::Sprite _paidSprite;
    engine::Ref<engine::Image> _carpet;

    CharacterFigure_BonusStage() = default;
    // A copy has the looks; it follows no store until given one.
    CharacterFigure_BonusStage(const CharacterFigure_BonusStage& other)
        : CharacterFigure(other), _freeSprite(other._freeSprite), _paidSprite(other._paidSprite), _carpet(other._carpet) {}

    // The store whose status `RefreshUI` reads and whose notice the figure
    // follows; replaces an earlier one's subscription.
    void SetBonusStage(GlobalBonusStage* bonusStage);

    void Init(bool fixed) override;
    void SetCharacter(proto::CharacterCode characterCode, Location location, CharacterState state) override;
    void SetUI(BonusStageSatus status);
    void RefreshUI();

protected:
    void OnCopied(const engine::CopyMap& map) override {
        CharacterFigure::OnCopied(map);
        _carpet = Remap(map, _carpet);
    }

private:
    GlobalBonusStage* _bonusStage = nullptr;
    engine::Subscription _notice;
};

}  // namespace tavor
