/*
 * Builds the league treasure box with its reward pick and wires both to the running client.
 * BuildTreasureBox makes the views first, then the server requests if everything they depend on is
 * there, and the services last. The box owns the requests and the pick borrows them, so the pick's
 * services can be made only after the box has its requests. The root, the play info, the master
 * data and the player data are taken once at build time, while the popup stack, the effect
 * manager, the network and the event registry are looked up at each call. The medal tip is
 * registered separately, as a popup template.
 */
#include "client/versus/VersusBoxParts.h"

#include <memory>
#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/PopupKeyboxReward.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "session/PopupSessionUi.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/PurchaseManager.h"
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/Reddot.h"
#include "ui/widgets/icons/UiResources.h"
#include "versus/league/PopupMultiMedalGainRootTip.h"
#include "versus/league/PuxmTreasureBox.h"
#include "versus/league/PuxmTreasureBoxReward.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// Analytics reasons of the box (our numbering of the analytics schema).
constexpr auto kItemReasonTreasureBox = UlmeterWrapper::ItemReason::G_TREASUREBOX;
constexpr auto kKeyReasonOpenTreasureBox = UlmeterWrapper::LeagueKeyChangeReason::U_OPEN_TREASUREBOX;
constexpr auto kDiamondReasonResetBoxCooltime = UlmeterWrapper::PropertyChangeReason::U_INITIALIZE_LEAGUE_BOX_CT;
constexpr int kPickPositions = 9;
constexpr int kLeagueBoxGrades = 9;

using root_parts::MyInfo;
using root_parts::ServerNow;

std::string MultiText(const std::string& label) {
    return Localization::Inst().GetText(MS_FILE_TYPE::Scene_Game_Multi, label).GetRichText(0);
}

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::ChildWith;

engine::Ref<engine::GameObject> Group(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::GameObject>(Child(parent, name));
}

// The text sits on a child of its own, and turning off the parent hides both, so a tag stays out
// of sight until a sale turns it on.
engine::Ref<ReddotBalloon> TagChild(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, name);
    auto* balloon = object->AddComponent<ReddotBalloon>();
    balloon->tagText = Child(*object, "Text")->AddComponent<engine::Text>();
    object->SetActive(false);
    return engine::Ref<ReddotBalloon>(balloon);
}

// ---- Services ----

LeagueBoxRequests::Services RequestServices() {
    LeagueBoxRequests::Services s{.clock = Roles().clock};
    // Judged by the server's time, not the device's clock. With no event registry the answer is no
    // discount.
    s.resetDiscountOpen = [] {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry != nullptr && registry->IsSaleLeagueBoxCooltime(ServerNow());
    };
    // Both numbers are ignored; the event carries only its reason.
    s.trackResetDiamonds = [](std::int32_t, std::int32_t) {
        UlmeterWrapper::Inst().TrackDiamondsEvent(kDiamondReasonResetBoxCooltime, "");
    };
    s.trackOpening = [](std::int32_t keys) {
        UlmeterWrapper::Inst().TrackLeagueKeyEvent(kKeyReasonOpenTreasureBox, keys, 0);
        UlmeterWrapper::Inst().FlushEvents();
    };
    // The tracker takes ItemData, so each reward is copied over field by field, and its numeric id
    // is cast to the item enum. One flush after the loop covers the whole list.
    s.trackRewards = [](const std::vector<proto::RewardData>& rewards) {
        for (const auto& reward : rewards) {
            proto::ItemData item;
            item.set_itemtype(reward.itemtype());
            item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
            item.set_quantity(reward.quantity());
            UlmeterWrapper::Inst().TrackRewardItem(item, kItemReasonTreasureBox, "");
        }
        UlmeterWrapper::Inst().FlushEvents();
    };
    return s;
}

// Without a root, `play` and `master` keep their defaults, so the box must cope with a client that
// has none.
PuxmTreasureBox::Services BoxServices() {
    PuxmTreasureBox::Services s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .relogin = Roles().connection.Relogin()};
    Global* root = Global::GetInstance();
    if (root) {
        s.play = root->PlayInfo();
        s.master = &root->Master();
    }
    s.myInfo = MyInfo();
    // A connection alone is not enough: the session must also be logged in before the box counts
    // as online.
    s.isOnline = [] {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected() && net->IsLoggedIn;
    };
    s.openResetConfirm = [](const PuxmTreasureBox::ResetConfirmArgs& args, std::function<void(bool)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        stack->Open<PopupConfirmPurchase_MultiCooltime>(
            args,
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                // Only OK confirms the reset; every other way of closing the popup reports false.
                if (onClosed) onClosed(handle.ResultId() == POPUP_RESULT_ID::OK);
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    s.showTrail = [](Effect_Particle_Type type, engine::Vector3 from, engine::Vector3 to, float wait, float flight,
                     float slop, std::function<void()> arrived) {
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) {
            // The effect manager wants the callback before the slop, the reverse of this door's
            // own order.
            effects->ShowParticleTrail(type, from, to, wait, flight, std::move(arrived), slop);
        } else if (arrived) {
            // With no effect manager the trail counts as arrived at once, so the step that waits
            // for it still runs.
            arrived();
        }
    };
    s.showParticle = [](Effect_Particle_Type type, engine::Vector3 at) {
        // Nothing waits for a plain particle, so it is simply left out when there is no effect
        // manager.
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) effects->ShowParticleEffect(type, at);
    };
    s.openRewardList = [](std::int32_t rewardGroupId) {
        if (PopupManager* stack = PopupManager::Inst()) {
            PopupKeyboxReward::Args args;
            args.RewardGroupId = rewardGroupId;
            stack->Open<PopupKeyboxReward>(args, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    s.showError = [](ErrorCode code) { PopupSessionUi().ShowErrorBox(Error(code), kPopupDepthDefault, {}); };
    return s;
}

// `requests` is borrowed from the box and may be null when the box was built without a login. It
// must not be used after the box is gone.
PuxmTreasureBoxReward::Services RewardServices(LeagueBoxRequests* requests) {
    PuxmTreasureBoxReward::Services s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .player = Roles().player};
    Global* root = Global::GetInstance();
    if (root) {
        s.play = root->PlayInfo();
        s.master = &root->Master();
    }
    s.myInfo = MyInfo();
    s.requests = requests;
    // Uses the root found at build time. Without one the list keeps the order it came in, and the
    // same holds for the slots below.
    s.shuffleRewards = [root](std::vector<proto::RewardData>* list) {
        if (root) root->ShuffleList(list);
    };
    s.shuffleSlots = [root](std::vector<std::int32_t>* list) {
        if (root) root->ShuffleList(list);
    };
    // The localized label serves as the format string, so each language decides where the count
    // stands.
    s.selectText = [](const std::string& label, std::int32_t count) { return FormatText(MultiText(label), count); };
    s.medalTipOpen = [] {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack != nullptr && stack->GetActivePopup<PopupMultiMedalGainRootTip>() != nullptr;
    };
    s.openMedalTip = [] {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        // A tip that is already open is closed first, so asking twice never leaves two on the
        // stack.
        stack->ForceClose<PopupMultiMedalGainRootTip>();
        // The depth puts the tip above a running tutorial, which would otherwise cover a popup at
        // the default depth.
        stack->Open<PopupMultiMedalGainRootTip>({}, {}, true, POPUP_DEPTH::OVER_THE_TUTORIAL);
    };
    return s;
}

// ---- Views ----

PuxmTreasureBoxRewardItem* BuildSlotTemplate(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "RewardItem");
    // Turned off before any component goes on, so nothing in the slot can wake until its parts and
    // its services are set.
    object->SetActive(false);
    auto* slot = object->AddComponent<PuxmTreasureBoxRewardItem>();
    // The slot carries two views of a reward. This one shows it bare; `objBox` further down shows
    // it inside a box. Each has its own item picture, character picture, count and pair of
    // markers, so a change to one view usually needs its twin in the other.
    slot->objItem = Group("objItem", *object);
    slot->imgItem = ChildWith<engine::Image>(*slot->objItem, "imgItem");
    slot->imgCharacter = ChildWith<engine::Image>(*slot->objItem, "imgCharacter");
    slot->textItemCount = ChildWith<engine::Text>(*slot->objItem, "textItemCount");
    slot->getItem = Group("getItem", *slot->objItem);
    slot->getLosingItem = Group("getLosingItem", *slot->objItem);
    slot->HeartTimeHolder = engine::Ref<engine::Transform>(&Child(*slot->objItem, "HeartTimeHolder")->transform());
    slot->objBox = Group("objBox", *object);
    slot->btnBox = ButtonOf(*slot->objBox, "btnBox");
    slot->imgBox = ChildWith<LeagueBox>(*slot->objBox, "imgBox");
    // The image sits on the LeagueBox's own object, not on a child.
    slot->imgBox->gameObject().AddComponent<engine::Image>();
    slot->animBoxOpen = engine::Ref<engine::Animation>(slot->objBox->AddComponent<engine::Animation>());
    slot->objReward = Group("objReward", *slot->objBox);
    slot->imgBoxItem = ChildWith<engine::Image>(*slot->objReward, "imgBoxItem");
    slot->imgBoxCharacter = ChildWith<engine::Image>(*slot->objReward, "imgBoxCharacter");
    slot->textBoxItemCount = ChildWith<engine::Text>(*slot->objReward, "textBoxItemCount");
    slot->getItem_WithBox = Group("getItem_WithBox", *slot->objBox);
    slot->getLosingItem_WithBox = Group("getLosingItem_WithBox", *slot->objBox);
    // Above both groups: a revealed medal's tip button.
    slot->btnItemIcon = ButtonOf(*object, "btnItemIcon");
    // The master data is set only when there is a root; the player data may be null too.
    PuxmTreasureBoxRewardItem::Services services{.sounds = Roles().sounds};
    services.myInfo = MyInfo();
    if (Global* root = Global::GetInstance()) services.master = &root->Master();
    slot->SetServices(std::move(services));
    return slot;
}

PuxmTreasureBoxReward* BuildPick(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "TreasureBoxReward");
    auto* pick = object->AddComponent<PuxmTreasureBoxReward>();
    // Grades count from 1 but the lists from 0, so the pictures of grade g are at index g - 1:
    // grade 1 at 0, grade 9 at 8. The three lists grow together and must stay the same length,
    // since one index serves all of them.
    for (int grade = 1; grade <= kLeagueBoxGrades; ++grade) {
        const std::string box = LeagueBox::AssetName(static_cast<ELeagueBox>(grade));
        // One asset name is the stem of three pictures. The closed box uses it as it is, and the
        // other two add their suffix.
        pick->sprBox.push_back(engine::Sprite::Create(box));
        pick->sprShakeBox.push_back(engine::Sprite::Create(box + "_Shake"));
        pick->sprOpenBox.push_back(engine::Sprite::Create(box + "_Open"));
    }
    pick->imgBox = ChildWith<engine::Image>(*object, "imgBox");
    pick->imgShakeBox = ChildWith<engine::Image>(*object, "imgShakeBox");
    pick->imgOpenBox = ChildWith<engine::Image>(*object, "imgOpenBox");
    engine::GameObject* items = Child(*object, "Items");
    // Made after the items' parent, so the boxes lie over the items where the two overlap.
    engine::GameObject* boxes = Child(*object, "Boxes");
    // Makes trItem0 to trItem8 and trBoxItem0 to trBoxItem8. Position i in one list belongs with
    // position i in the other.
    for (int i = 0; i < kPickPositions; ++i) {
        const std::string n = std::to_string(i);
        pick->trItem.emplace_back(&Child(*items, ("trItem" + n).c_str())->transform());
        pick->trBoxItem.emplace_back(&Child(*boxes, ("trBoxItem" + n).c_str())->transform());
    }
    // The template is a child of the pick but stays inactive, so it does not show among the slots.
    pick->itemTemplate = engine::Ref<PuxmTreasureBoxRewardItem>(BuildSlotTemplate(*object));
    pick->animReward = engine::Ref<engine::Animator>(object->AddComponent<engine::Animator>());
    pick->objBtn = Group("objBtn", *object);
    pick->btnOk = ButtonOf(*pick->objBtn, "btnOk");
    pick->textSelect = ChildWith<engine::Text>(*object, "textSelect");
    // Made last, so that when shown it covers the slots and the OK button.
    pick->objNotouchPanel = Group("objNotouchPanel", *object);
    return pick;
}

// Lays out four price groups inside the event group: normal and sale, each in a form with a button
// and an unable form with text alone. The groups and their parent all start hidden, so showing a
// price takes two steps: turning on the event group and turning on one of the four.
void BuildPrices(PuxmTreasureBox& box, engine::GameObject& object) {
    box.objEventCooltime = Group("objEventCooltime", object);
    engine::GameObject& event = *box.objEventCooltime;
    box.txtEventCooltime = ChildWith<engine::Text>(event, "txtEventCooltime");
    box.objNormalCost = Group("objNormalCost", event);
    box.btnNormalCost = ButtonOf(*box.objNormalCost, "btnNormalCost");
    // Hangs from the button itself, whereas the sale texts below hang from their group, beside the
    // button.
    box.txtNormalCost = ChildWith<engine::Text>(box.btnNormalCost->gameObject(), "txtNormalCost");
    box.objUnableCost = Group("objUnableCost", event);
    box.txtUnableCost = ChildWith<engine::Text>(*box.objUnableCost, "txtUnableCost");
    box.objSaleCost = Group("objSaleCost", event);
    box.btnSaleCost = ButtonOf(*box.objSaleCost, "btnSaleCost");
    box.txtSaleSaleCost = ChildWith<engine::Text>(*box.objSaleCost, "txtSaleSaleCost");
    box.txtSaleOriginalCost = ChildWith<engine::Text>(*box.objSaleCost, "txtSaleOriginalCost");
    box.dotSaleTag = TagChild("dotSaleTag", *box.objSaleCost);
    box.objUnableSaleCost = Group("objUnableSaleCost", event);
    box.txtUnableSaleCost = ChildWith<engine::Text>(*box.objUnableSaleCost, "txtUnableSaleCost");
    box.txtUnableOriginalCost = ChildWith<engine::Text>(*box.objUnableSaleCost, "txtUnableOriginalCost");
    box.dotUnableTag = TagChild("dotUnableTag", *box.objUnableSaleCost);
    // The list holds the addresses of the box's own members, so no references are copied just to
    // hide their groups.
    for (auto* group : {&box.objNormalCost, &box.objUnableCost, &box.objSaleCost, &box.objUnableSaleCost}) {
        (*group)->SetActive(false);
    }
    event.SetActive(false);
    // A sibling of the event group, not a part of it, so the plain cooldown can show while every
    // price is hidden.
    box.objNormalCooltime = Group("objNormalCooltime", object);
    box.txtNormalCooltime = ChildWith<engine::Text>(*box.objNormalCooltime, "txtNormalCooltime");
    box.objNormalCooltime->SetActive(false);
}

// ---- Popups ----

engine::GameObject* BuildMedalTip(engine::Transform* parent) {
    // The object's name comes from the same helper as the registered path, so the two cannot drift
    // apart.
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMultiMedalGainRootTip>(), parent);
    // Off while the parts go on and back on at the end, so the popup wakes with its buttons and
    // services in place.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupMultiMedalGainRootTip>();
    popup->okButton = ButtonOf(*go, "Ok");
    popup->exitButton = ButtonOf(*go, "Close");
    popup->imgMedal = ChildWith<engine::Image>(*go, "imgMedal");
    PopupMultiMedalGainRootTip::Services services{.sounds = Roles().sounds, .items = Roles().items};
    popup->SetServices(std::move(services));
    go->SetActive(true);
    return go;
}

}  // namespace

// `login` may be null. The views are built either way; only the requests depend on it.
VersusBoxParts BuildTreasureBox(engine::GameObject& parent, const ClientLogin* login) {
    engine::GameObject* object = Child(parent, "TreasureBox");
    auto* box = object->AddComponent<PuxmTreasureBox>();
    box->imgBox = ChildWith<LeagueBox>(*object, "imgBox");
    box->imgBox->gameObject().AddComponent<engine::Image>();
    box->animBox = engine::Ref<engine::Animator>(box->imgBox->gameObject().AddComponent<engine::Animator>());
    box->objGuageRoot = Group("objGuageRoot", *object);
    box->imgBoxGauge = ChildWith<engine::Image>(*box->objGuageRoot, "imgBoxGauge");
    box->imgKey = ChildWith<engine::Image>(*box->objGuageRoot, "imgKey");
    box->textKeyCount = ChildWith<engine::Text>(*box->objGuageRoot, "textKeyCount");
    box->objOpenState = Group("objOpenState", *object);
    box->objRunningState = Group("objRunningState", *object);
    box->btnOpenBox = ButtonOf(*object, "btnOpenBox");
    // Closed until the first box state arrives.
    box->btnOpenBox->interactable = false;
    box->btnBoxRewradInfo = ButtonOf(*object, "btnBoxRewradInfo");
    box->trEffctTrailStart = engine::Ref<engine::Transform>(&Child(*object, "trEffctTrailStart")->transform());
    BuildPrices(*box, *object);
    PuxmTreasureBoxReward* reward = BuildPick(*object);
    box->boxReward = engine::Ref<PuxmTreasureBoxReward>(reward);
    // Last: the blocker covers the box and its pick.
    box->objNoTouchPanel = Group("objNoTouchPanel", *object);
    box->objNoTouchPanel->SetActive(false);

    Global* root = Global::GetInstance();
    GlobalMyInfo* me = MyInfo();
    // The purchase manager and the boxes still belong to `login`, so it must outlive the box's
    // requests.
    PurchaseManager* purchases = login && login->transactions ? login->transactions.get() : nullptr;
    SessionUi* boxes = login ? login->ui.get() : nullptr;
    // All four are dereferenced below, so a single missing one leaves the box without requests.
    if (root && me && purchases && boxes) {
        LeagueBoxRequests::Services services = RequestServices();
        // The box puts its own hooks into `services` here. This must come before the requests are
        // made, since they are given the services at construction.
        box->BindRequestHooks(services);
        box->SetRequests(
            std::make_unique<LeagueBoxRequests>(root->Server(), *me, root->Master(), *purchases, *boxes, services));
    }
    box->SetServices(BoxServices());
    // Requests() is read only now, after SetRequests, so the pick gets the same object as the box.
    // Read any earlier, it would miss the new one.
    reward->SetServices(RewardServices(box->Requests()));
    // Only the pick's object is turned off; the box around it stays active.
    reward->gameObject().SetActive(false);
    return {box, reward};
}

void RegisterVersusBoxPopupTemplates(engine::Resources& resources) {
    const std::string folder = PopupManager::BuiltInPopupFolder;
    // The two strings are joined without a separator, so the folder must bring its own trailing
    // slash.
    const std::string tip = folder + PopupNameOf<PopupMultiMedalGainRootTip>();
    // A second call finds the path taken and leaves the first template in place. BuildMedalTip is
    // only handed over here, not run.
    if (!resources.HasTemplate(tip)) resources.RegisterTemplate(tip, BuildMedalTip);
}

}  // namespace tavor
