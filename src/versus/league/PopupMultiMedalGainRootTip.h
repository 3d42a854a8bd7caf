#pragma once
// The tip that tells where doctor medals come from, opened by the treasure
// box pick after the first medal (without arguments). Its medal picture is
// hidden until the first showing; every showing plays the medal sound and
// shows the doctor-medal picture. Its buttons and the back key close it as
// in every popup.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PopupMultiMedalGainRootTip : public PopupBase, public HookOwner {
public:
    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The medal's picture.
        Items& items;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    PopupMultiMedalGainRootTip() = default;
    PopupMultiMedalGainRootTip(const PopupMultiMedalGainRootTip& other) = default;

    engine::Ref<engine::Image> imgMedal;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }

    void OnShow(const PopupParam& param) override;

    std::string HookOwnerName() const override { return "PopupMultiMedalGainRootTip"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<Services> _services;
};

}  // namespace tavor
