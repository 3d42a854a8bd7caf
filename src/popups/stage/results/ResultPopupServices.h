#pragma once
// What the continue offer and the clear and fail results need of the stage
// and of the layers around it: the player and play stores, the request API,
// the connection, sounds, analytics, the timed events (continue sale and
// free continue), the play panel's mission and skill widgets, the result
// assets (background, overlay, figure) and the 3D models.
//
// The popups are made from templates by the popup stack, so their services
// are process-wide: the client assembly installs one `ResultPopupServices`
// (`ResultPopupLinks::Install`) for the stage scene, and each popup reads it
// when it opens. Popups of later subsystems (shop, purchase confirmation,
// badges, scout) are opened by name through the popup stack.
//
// Threading: main thread only. No hook calls back before it returns, except
// the asset loads, which may report at once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "app/Error.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Analytics.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class CharacterFigure;
class CharacterFigureModels;
class GlobalBonusStage;
class GameServerRequests;
class GlobalMaster;
class GlobalMyInfo;
class GlobalPlayInfo;
class PuxsGameField;
class SingleGameInfo;

// The continue-discount event open now (`PuxEventContinueDiscount`).
class IContinueDiscountEvent {
public:
    virtual ~IContinueDiscountEvent() = default;
    // The event's discount rows are loaded (`OnInit`).
    virtual bool OnInit() const = 0;
    // The first row whose item id is 11010, or none.
    virtual std::optional<proto::InReadyGameItemBaseData> ContinueRow() const = 0;
    // Clears and refills the rows (the first entry of a key kept); loaded.
    virtual void SetDiscountData(const std::map<std::int32_t, proto::InReadyGameItemBaseData>& rows) = 0;
};

// The stage's mission view shown inside a result popup.
struct ResultMissionView {
    // The first mission block's count (`_missionBlock`); none without one.
    std::optional<std::int32_t> firstBlockCount;
    // That block's count text and its reset to show 0 (SetMissionCount 0, 0).
    engine::Ref<engine::Text> firstBlockText;
    std::function<void()> resetFirstBlock;
};

struct ResultPopupServices {
    // ---- Roles ----
    // The results' effects, music and loops; the music and the loop effects
    // stopped by channel.
    Sounds& sounds;
    // The continue is bought only while the game-server socket is up.
    Connection& connection;
    // The continue's wallet and property events are sent with its flush.
    Analytics& analytics;

    // ---- Stores and the server (required); the hooks start empty ----
    GlobalPlayInfo* playInfo = nullptr;
    GlobalMyInfo* myInfo = nullptr;
    const GlobalMaster* master = nullptr;
    GameServerRequests* server = nullptr;
    // One blocking `CompleteTransactionReq`: the error and, on success, the
    // reported total and free diamonds.
    std::function<void(const std::vector<std::string>& ids,
                       std::function<void(const Error& error, std::int32_t total, std::int32_t free)> onDone)>
        completeTransaction{};
    // The play panel's mission set: every mission forced clear.
    std::function<void()> forceToClearAllMission{};

    // ---- Optional ----
    // The network-retry indicator (`BrisaNet.IsShowNetworkRetry`). Unset: never shown.
    engine::ReactiveProperty<bool>* networkRetryShown = nullptr;
    // The service gate; shows its own notice when it refuses. Unset: available.
    std::function<bool()> checkServiceAvailable{};
    // Analytics. Unset: nothing recorded.
    std::function<void(const std::string& reason, const std::string& detail)> trackDiamondsEvent{};
    std::function<void(proto::PropertyType type, std::int32_t amount, std::int32_t balance)> trackPropertyEvent{};
    // The top bar's coin figure gains coins. Unset: not shown.
    std::function<void(std::int32_t coins)> addCoinsToBar{};
    // Timed events. Unset: no sale, no free continue.
    std::function<IContinueDiscountEvent*()> continueDiscountEvent{};
    std::function<bool()> canFreeContinue{};
    // The event stage played is in its first round. Unset: no.
    std::function<bool()> isEventRoundOne{};
    // The play panel after a continue: the skill button made interactable
    // again when its gauge is full, and the limit's extra effect. Unset: skipped.
    std::function<void()> refreshSkillButton{};
    std::function<void()> showExtraCountOrTimeEffect{};
    // The stage's mission view under `holder`, initialised with the field
    // and the play panel's current mission blocks. Unset: no mission view.
    std::function<ResultMissionView(engine::Transform* holder, PuxsGameField* field)> showStageMissions{};
    // The question-box icon of the offer: shown and its timer started (true)
    // or hidden. Unset: no icon.
    std::function<void(bool shown)> showQuestionBoxIcon{};
    // The result assets of a map; each reports once (none: missing).
    std::function<void(const MapInfo&, std::function<void(std::optional<engine::Sprite>)>)> loadBackground{};
    std::function<void(const MapInfo&, engine::Transform* parent, std::function<void(engine::GameObject*)>)>
        loadBackgroundOverlay{};
    std::function<void(const MapInfo&, engine::Transform* parent, std::function<void(CharacterFigure*)>)>
        loadCharacterFigure{};
    // The bonus-stage store: whether the play is paid, its ratio and its
    // notice. Unset: a free play.
    GlobalBonusStage* bonusStage = nullptr;
    // The 3D models of the fail picture. Unset: no character shown.
    CharacterFigureModels* models = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo)
            .Need("myInfo", myInfo)
            .Need("master", master)
            .Need("server", server)
            .Need("completeTransaction", completeTransaction)
            .Need("forceToClearAllMission", forceToClearAllMission);
    }
};

struct ResultPopupLinks {
    // Installs the services the result popups read; disposing the handle
    // removes them (unless a later installation replaced them).
    [[nodiscard]] static engine::Subscription Install(ResultPopupServices services);
    // The installed services; null when none are.
    static const ResultPopupServices* Get();
};

// Helpers the result popups share; each does nothing without services.
namespace result_popups {

template <SoundKeyEnum E>
std::string KeyText(E key) {
    return SoundKeyText(key);
}
void PlaySound(const std::string& keyText, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect,
               SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once);
void Flush();

// Shows or hides the object; nothing without one.
inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace result_popups

}  // namespace tavor
