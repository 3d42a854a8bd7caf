#include "client/popups/ShopPopupTemplates.h"

#include <string>

#include "client/popups/UiTemplateParts.h"
#include "engine/GameObject.h"
#include "shop/products/PopupDiamondBalance.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

engine::GameObject* BuildPaymentLimit(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupShopPaymentLimit>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupShopPaymentLimit>();
    popup->txtLimitComment = Label(*go, "LimitComment", 24);
    popup->btnPaymentTargetKid = ButtonOf(*go, "Under20");
    popup->btnPaymentTargetAdult = ButtonOf(*go, "Adult");
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildDiamondBalance(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupDiamondBalance>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupDiamondBalance>();
    popup->txtFreeBalance = Label(*go, "FreeBalance", 28);
    engine::GameObject* panel = Child(*go, "PaidPanel");
    popup->outerTransform = panel->GetComponent<engine::RectTransform>();
    popup->imbPaidBackground = Child(*panel, "Background")->AddComponent<engine::Image>();
    popup->spriteSingleRow = engine::Sprite::Create("shop_balance_single");
    popup->spriteMultipleRow = engine::Sprite::Create("shop_balance_multiple");
    engine::GameObject* cell = Child(*go, "CellTemplate");
    auto* slot = cell->AddComponent<DiamondBalanceSlotView>();
    slot->txtCurrency = Label(*cell, "Currency", 24);
    slot->txtQuantity = Label(*cell, "Quantity", 24);
    slot->imgDevide = Child(*cell, "Divider");
    cell->SetActive(false);
    popup->cellTemplate = cell;
    popup->scroller = Child(*panel, "List")->AddComponent<RecyclingList>();
    popup->okButton = ButtonOf(*go, "OK");
    go->SetActive(true);
    return go;
}

}  // namespace

void RegisterShopPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupShopPaymentLimit>(),
                               [](engine::Transform* parent) { return BuildPaymentLimit(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupDiamondBalance>(),
                               [](engine::Transform* parent) { return BuildDiamondBalance(parent); });
}

}  // namespace tavor
