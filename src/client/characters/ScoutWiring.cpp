/*
 * Fills two bundles of callbacks through which the scout views and the special-offer popup reach
 * the running client. The sounds, texts and items roles are read once, when the scout bundle is
 * built. Sprites, the 3D character, analytics and the popup stack are looked up at each call, and
 * a lookup that gives null turns the call into a no-op. A view therefore can't count on an answer:
 * a completion callback may never run.
 */
#include "client/characters/ScoutWiring.h"

#include <string>
#include <utility>

#include "User.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "assets/resources/SpriteResource.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/login/ClientLogin.h"
#include "engine/ui/Text.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "sdk/LogReportHelper.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "session/user/ScoutRequests.h"
#include "shop/screens/PopupShop.h"
#include "skills/characters/PuxCharacterManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

using Ulmeter = UlmeterWrapper;

using root_parts::MyInfo;

// May be null. The analytics callbacks below test it at each call and drop their event then.
UlmeterWrapper* ExistingUlmeter() { return UlmeterWrapper::GetInstance(); }

// The lookup comes in as a member pointer, so one null test serves both kinds of picture. Without
// a sprite resource `done` is dropped and never runs.
void Sprite(void (SpriteResource::*lookup)(std::int32_t, SpriteResource::SpriteCallback), std::int32_t code,
            std::function<void(engine::Sprite)> done) {
    if (SpriteResource* sprites = UiResources::Sprites()) (sprites->*lookup)(code, std::move(done));
}

}  // namespace

// Keeps `root` by reference and `login` as a plain pointer, so a non-null login has to live as
// long as the returned services.
ScoutViewServices ScoutViewRootServices(Global& root, ClientLogin* login) {
    ScoutViewServices s{.sounds = Roles().sounds, .texts = Roles().texts, .items = Roles().items};
    s.myInfo = [&root] { return MyInfo(root); };
    // The address of a reference, so a view needs no null case here while the root lives.
    s.master = [&root]() -> const GlobalMaster* { return &root.Master(); };
    // Empty: the platform's language.
    s.languageCode = [] { return std::string(); };
    s.characterNormal = [](std::int32_t code, std::function<void(engine::Sprite)> done) {
        Sprite(&SpriteResource::GetCharacterNormal, code, std::move(done));
    };
    s.profileThumbnail = [](std::int32_t code, std::function<void(engine::Sprite)> done) {
        Sprite(&SpriteResource::GetProfileThumbnailIcon, code, std::move(done));
    };
    s.sizeProperty = [&root](proto::CharacterCode code) -> std::optional<CharacterSizePropertyData> {
        // `dynamic_cast` gives null both for no table and for a table of another class, and both
        // end as "no size property".
        const auto* table = dynamic_cast<const GlobalTable*>(root.ClientTable());
        if (!table) return std::nullopt;
        return table->GetResourceSizeProperty(code);
    };
    s.showMainCharacter = [](proto::CharacterCode code, proto::CharacterCostumeType costume) {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) {
            manager->ShowCharacter(PuxCharacterManager::ControllerType::Main, code, costume,
                                   Pux3DModelController::CharacterState::NONE, false, nullptr);
        }
    };
    s.deactivateMainCharacter = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) {
            manager->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
        }
    };
    s.trackGetItems = [](const std::vector<proto::ItemData>& items, ScoutViewServices::ItemPlayMode mode) {
        if (Ulmeter* a = ExistingUlmeter()) {
            a->GetItem(items, Ulmeter::ItemReason::NORMAL_GACHA,
                       mode == ScoutViewServices::ItemPlayMode::SINGLE ? Ulmeter::SinglePlayMode::SINGLE
                                                                       : Ulmeter::SinglePlayMode::NONE);
        }
    };
    s.trackCharacter = [](ScoutViewServices::CharacterTag tag, proto::CharacterCode code) {
        if (Ulmeter* a = ExistingUlmeter()) {
            // The tag crosses over by its number, so both enums have to keep the same values in
            // step.
            a->TrackCharacterEvent(static_cast<Ulmeter::CharacterTag>(tag), Ulmeter::CharacterReason::NORMAL_GACHA,
                                   code);
        }
    };
    s.updateUserCharacterInfo = [](proto::CharacterCode code, std::int32_t rank, std::int32_t owned,
                                   std::int32_t topRank) {
        if (Ulmeter* a = ExistingUlmeter()) {
            // The call takes a list, so the one changed character goes in as an array of length
            // one, with the two totals beside it.
            Ulmeter::Json list = Ulmeter::Json::array();
            list.push_back(Ulmeter::GetCharacterInfo(code, rank));
            a->UpdateUserCharacterInfo(list, owned, topRank);
        }
    };
    s.trackCostumeTicket = [](proto::CharacterCode code) {
        if (Ulmeter* a = ExistingUlmeter()) {
            a->TrackCostumeTicketEvent(Ulmeter::CostumeTicketChangeReason::U_CHAR, 1, 0,
                                       reward_looks::CharacterNameLabel(code));
        }
    };
    s.flush = [] {
        if (Ulmeter* a = ExistingUlmeter()) a->FlushEvents();
    };
    s.report = [](std::int32_t code, const std::string& message) {
        LogReportHelper::SendReportWithMessage(static_cast<ErrorCode>(code), message, false);
    };
    s.showErrorBox = [login](std::int32_t code) {
        // `login->ui` is read when the error happens, so boxes made after this bundle still work.
        // With no login or no `ui` the error is not shown.
        if (login && login->ui) login->ui->ShowErrorBox(Error(static_cast<ErrorCode>(code)), kPopupDepthDefault, {});
    };
    s.pickCostume = [&root](proto::CharacterCode code, std::function<void(bool)> onDone) {
        SendScoutCostumePick(root.Server(), code, std::move(onDone));
    };
    s.scoutIdle = [&root] {
        if (GlobalPlayInfo* play = root.PlayInfo()) play->scoutState = ScoutState::Idle;
    };
    s.skillText = [](proto::GameMode mode, proto::CharacterCode code) {
        // The lookup wants a text object. A default one is passed, so no view's own text component
        // is involved.
        const engine::Text sized;
        return Localization::Inst().GetSkillText(mode, code, sized);
    };
    return s;
}

// Catches the root pointer once, so call it after the root exists. Made earlier, the bundle keeps
// null: deletes do nothing and every item value reads 0.
PopupEventSpecialOffers::Services OfferPopupRootServices() {
    PopupEventSpecialOffers::Services s;
    // Set after the root is built and emptied before it ends.
    Global* root = Global::GetInstance();
    s.deleteSpecialOffers = [root](ESpecialOfferType slot) {
        // Only the concrete store class can delete offers. A null root, no store or a store of
        // another class leaves the offers as they are.
        if (auto* offers = root ? dynamic_cast<GlobalSpecialOffers*>(root->SpecialOffers()) : nullptr) {
            offers->DeleteSpecialOffers(slot);
        }
    };
    s.openDiamondShop = [](std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        // Without a popup stack no shop opens and `onClosed` never runs.
        if (!stack) return;
        // `onClosed` lives in the shop's close handler. A shop closed with no result id reports
        // NONE, so the caller gets a definite value.
        stack->Open<PopupShop>(PopupShop::Args{ShopType::Diamond}, [onClosed = std::move(onClosed)](PopupHandle& h) {
            if (onClosed) onClosed(h.ResultId().value_or(POPUP_RESULT_ID::NONE));
        });
    };
    s.readyItemValue = [root](std::int32_t itemId) {
        const auto* row = root ? root->Master().GetItemDataFromItemCode(static_cast<proto::ItemCode>(itemId)) : nullptr;
        // An unknown item gives 0, the same as a row whose value is 0.
        return row ? row->itemvalue() : 0;
    };
    return s;
}

}  // namespace tavor
