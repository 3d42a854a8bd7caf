/*
 * Draws the heart tab and runs a heart purchase from the tap to the reply. A list request fills
 * two stored products, and each row paints itself from its own. A tap on a row comes back to the
 * tab through a callback; single hearts are then checked against running unlimited hearts and the
 * heart limit, and both kinds against the service gate and the diamond balance. The confirm popup
 * hands back only a result, so the tab keeps the product and sends the purchase itself. Row state
 * depends on shared services, which is why the rows are checked again after a purchase succeeds.
 */
#include "shop/screens/PopupHeartShop.h"

#include <utility>

#include "engine/Debug.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/ReplyErrors.h"
#include "shop/screens/PopupShop.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

namespace {

void Enable(const engine::Ref<engine::Image>& image, bool on) {
    if (image) image->SetEnabled(on);
}
// Builds a box without a title: the title file is set to MAX, and callers that want a title
// replace `TitleFile` and `Title` afterwards.
PopupMsgBox::Args HeartShopBox(MS_FILE_TYPE file, std::string message, PopupMsgBox::Style style) {
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::MAX;
    box.MessageFile = file;
    box.Message = std::move(message);
    box.Style = style;
    return box;
}
std::string QuantityText(std::int32_t quantity, std::int32_t bonus) {
    // A bonus of zero or less selects the text without a bonus part: (5, 0) formats
    // "Heart_Quantity" with 5, while (5, 2) formats "Heart_Quantity_Bonus" with 5 and 2.
    if (bonus < 1) return FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_HeartShop, "Heart_Quantity"), quantity);
    return FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_HeartShop, "Heart_Quantity_Bonus"), quantity, bonus);
}

}  // namespace

// ---- ShopHeartItem ----

void ShopHeartItem::OnCopied(const engine::CopyMap& map) {
    // The copied references are passed through the copy map so that the copied row drives its own
    // widgets. A new reference field has to be added to one of these lists.
    MonoBehaviourUI::OnCopied(map);
    for (auto* text : {&txtItemQuantity, &txtItemUnlimited, &txtNormalCost, &txtOriginalCost, &txtSaleCost,
                       &txtDisablePrice, &txtDisableSaleOriginalPrice, &txtDisableSalePrice}) {
        *text = Remap(map, *text);
    }
    for (auto* image : {&imgLoop, &imgGold, &imgGoldOff, &imgDiamond, &imgDiamondOff}) *image = Remap(map, *image);
    for (auto* object : {&objSaleUnderline, &objGoldCurrency, &objDiamondCurrency, &objNormal, &objDisable,
                         &objDisableSale}) {
        *object = Remap(map, *object);
    }
    btnBuy = Remap(map, btnBuy);
    reddot = Remap(map, reddot);
}

void ShopHeartItem::Awake() {
    if (btnBuy) {
        btnBuy->onClick
            .Subscribe([this] {
                ShopServices().Sound("Click_1");
                // The callback is looked up at click time, so the tab may assign it before or
                // after this subscription is made. A row without one only plays the sound.
                if (onBuyHeartItem) onBuyHeartItem();
            })
            .AddTo(lifetime());
    }
}

// A missing hook counts as not free.
bool ShopHeartItem::IsHeartFree() { return ShopServices().isHeartFree && ShopServices().isHeartFree(); }

void ShopHeartItem::SetData(const SingleItemProduct& product, std::int32_t hours) {
    const bool free = IsHeartFree();
    // Must be stored before `CheckDisable` runs below, because that method reads the type from the
    // field and not from the product.
    heartShopItemType = product.HeartShopType;
    const bool unlimited = heartShopItemType == HeartShopItemType::Unlimited;
    Enable(imgLoop, unlimited);
    SetObjectActive(objGoldCurrency, product.Currency == PurchasingCurrencyType::COIN);
    SetObjectActive(objDiamondCurrency, product.Currency == PurchasingCurrencyType::DIAMOND);
    // Passes the plain sale flag, since `CheckDisable` works out the free case itself.
    CheckDisable(product.OnSale());

    // The unused text is blanked in both branches because the same row can be filled again with
    // another product.
    if (unlimited) {
        UIHelper::SetText(txtItemQuantity, "");
        UIHelper::SetText(
            txtItemUnlimited,
            FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_HeartShop, "Heart_UnlimitedHeart_New"), hours));
    } else {
        UIHelper::SetText(txtItemUnlimited, "");
        // While hearts are free the bonus is left out: 5 hearts with a bonus of 2 read as 5 only.
        UIHelper::SetText(txtItemQuantity, QuantityText(product.ItemQuantity,
                                                        product.HasBonus() && !free ? product.ItemBonusQuantity : 0));
    }

    // Free hearts switch the sale layout off even for a product on sale. That matches
    // `CheckDisable`, which shows the plain disabled object in that case, so the price has to be
    // in `txtDisablePrice`.
    const bool sale = product.OnSale() && !free;
    UIHelper::SetText(txtNormalCost, sale ? "" : product.DisplayPrice());
    // Prices are written to the normal and the disabled texts alike, so `CheckDisable` can later
    // swap the visible object without needing the product again.
    UIHelper::SetText(txtDisablePrice, sale ? "" : product.DisplayPrice());
    UIHelper::SetText(txtOriginalCost, sale ? product.OriginalDisplayPrice() : "");
    UIHelper::SetText(txtDisableSaleOriginalPrice, sale ? product.OriginalDisplayPrice() : "");
    UIHelper::SetText(txtSaleCost, sale ? product.DisplayPrice() : "");
    UIHelper::SetText(txtDisableSalePrice, sale ? product.DisplayPrice() : "");
    SetObjectActive(objSaleUnderline, sale);

    // The interval event is considered for the unlimited row alone.
    const bool event =
        unlimited && !free && ShopServices().isHeartIntervalEventOpen && ShopServices().isHeartIntervalEventOpen();
    _tag.reset();
    // One tag at most is shown, in the order sale, bonus, event: a product that is on sale and
    // also has a bonus gets Sale. Free hearts get no tag.
    if (!free && (product.OnSale() || product.HasBonus() || event)) {
        _tag = product.OnSale()    ? ReddotBase::TAG_TYPE::Sale
               : product.HasBonus() ? ReddotBase::TAG_TYPE::Bonus
                                    : ReddotBase::TAG_TYPE::Event;
    }
    if (reddot) {
        if (_tag) {
            reddot->SetTag(*_tag);
            reddot->SetActive(true);
        } else {
            reddot->SetActive(false);
        }
    }
}

// Switches the pictures of both currencies together; which currency object is active was decided
// in `SetData`.
void ShopHeartItem::SetPictures(bool off) {
    Enable(imgGoldOff, off);
    Enable(imgDiamondOff, off);
    Enable(imgGold, !off);
    Enable(imgDiamond, !off);
}

// Can run on its own after a purchase, since it uses only the stored type, the argument and the
// current services. It leaves one of the normal, disabled and disabled-sale objects active.
void ShopHeartItem::CheckDisable(bool onSale) {
    const bool free = IsHeartFree();
    // Running unlimited hearts block the single row only; the unlimited row can still be bought
    // during a run.
    const bool blocked = !free && ShopServices().UnlimitedHeartsRun() && heartShopItemType == HeartShopItemType::Single;
    if (free || blocked) {
        SetObjectActive(objNormal, false);
        // Free wins over sale: free and on sale shows `objDisable`, blocked and on sale shows
        // `objDisableSale`, blocked without a sale shows `objDisable`.
        SetObjectActive(objDisable, free || !onSale);
        SetObjectActive(objDisableSale, !free && onSale);
        SetPictures(true);
        if (btnBuy) btnBuy->interactable = false;
        return;
    }
    SetObjectActive(objNormal, true);
    SetObjectActive(objDisable, false);
    SetObjectActive(objDisableSale, false);
    SetPictures(false);
    if (btnBuy) btnBuy->interactable = true;
}

// ---- PopupHeartShop ----

PopupHeartShop::PopupHeartShop() : _watch(std::make_unique<ShopListWatch>()) {}
// Defined here and not in the header, because destroying the `unique_ptr` needs the complete
// `ShopListWatch`, which the header only declares.
PopupHeartShop::~PopupHeartShop() = default;

// Copies the widget references and nothing of the session. The copy gets its own watch, and
// `_alive`, the products and `showDiamondTab` take their member defaults, so a copy must be given
// its list and its diamond callback anew. Sharing `_alive` would let callbacks of a destroyed tab
// pass the check for as long as the copy lived.
PopupHeartShop::PopupHeartShop(const PopupHeartShop& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      objItem(other.objItem),
      btnHeart(other.btnHeart),
      btnUnlimitedHeart(other.btnUnlimitedHeart),
      btnReceiveHeart(other.btnReceiveHeart),
      btnGiveMeHeart(other.btnGiveMeHeart),
      btnClose(other.btnClose),
      _watch(std::make_unique<ShopListWatch>()) {}

void PopupHeartShop::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objItem = Remap(map, objItem);
    btnHeart = Remap(map, btnHeart);
    btnUnlimitedHeart = Remap(map, btnUnlimitedHeart);
    btnReceiveHeart = Remap(map, btnReceiveHeart);
    btnGiveMeHeart = Remap(map, btnGiveMeHeart);
    btnClose = Remap(map, btnClose);
}

void PopupHeartShop::DeclareRequired(RequiredHooks& hooks) const { ShopServices().DeclareRequired(hooks); }

bool PopupHeartShop::bReceivedShopRequest() const { return _watch->IsReceived(); }

void PopupHeartShop::Awake() {
    if (btnHeart) btnHeart->onBuyHeartItem = [this] { OnClickBuyHeart(); };
    if (btnUnlimitedHeart) btnUnlimitedHeart->onBuyHeartItem = [this] { OnClickBuyUnlimitedHeart(); };
    const std::pair<engine::Button*, void (PopupHeartShop::*)()> buttons[] = {
        {btnReceiveHeart.Get(), &PopupHeartShop::OnClickReceiveHeart},
        {btnGiveMeHeart.Get(), &PopupHeartShop::OnClickGiveMeHeart},
        {btnClose.Get(), &PopupHeartShop::OnClickClose}};
    for (const auto& [button, handler] : buttons) {
        // The handler is captured through an initializer because a structured binding cannot be
        // captured by name in C++17.
        if (button) button->onClick.Subscribe([this, h = handler] { (this->*h)(); }).AddTo(lifetime());
    }
    // Decided once, here; later refreshes of the tab do not look at the account again.
    if (btnGiveMeHeart && ShopServices().account.IsLegalRequestUser()) {
        btnGiveMeHeart->gameObject().SetActive(false);
    }
}

void PopupHeartShop::ResetUI() {
    // The rows stay hidden until a good reply with shop data arrives, so old prices are not on
    // screen during the request.
    SetObjectActive(objItem, false);
    ShopServices().indicator.Show(INDICATOR_TYPE::MINI);
    // Begins before the request goes out, because without a server the reply handler runs inside
    // this call and already marks the list as received.
    _watch->Begin();
    if (ShopServices().server) {
        ShopServices().server->Request<proto::HeartShopRes>(
            proto::HeartShopReq(),
            [this, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::HeartShopRes> res) {
                if (!alive.expired()) OnHeartShop(res);
            },
            true);
    } else {
        // An empty reply takes the same path as a failed one, so the indicator is hidden and the
        // error is shown in one place.
        OnHeartShop(std::nullopt);
    }
    _watch->Watch();
}

void PopupHeartShop::OnHeartShop(const std::optional<proto::HeartShopRes>& res) {
    ShopServices().indicator.Hide();
    // Set for failed replies too: it records that an answer came, not that the list was good. The
    // watch then stays silent on a later relogin.
    _watch->Received();
    const proto::ErrorCode code = ReplyError(res);
    if (code != proto::NONE) {
        // Returns with the rows still hidden from `ResetUI`.
        ShopServices().ShowError(code);
        return;
    }
    // Reading `res` is allowed only past the error check, which relies on `ReplyError` reporting
    // an error for an empty reply.
    if (!res->has_heartshop()) {
        SetObjectActive(objItem, false);
        return;
    }
    SetObjectActive(objItem, true);
    engine::Debug::Log("shop: heart tab");
    const proto::HeartShopData& shop = res->heartshop();
    // `emplace` replaces the product of an earlier list. The heart type is given here, as the two
    // products come from separate message fields.
    _heartProduct.emplace(shop.heartproduct(), HeartShopItemType::Single);
    _unlimitedHeartProduct.emplace(shop.unlimitedheartproduct(), HeartShopItemType::Unlimited);
    // Minutes become whole hours and the rest is dropped: 120 gives 2, and 150 gives 2 as well.
    _unlimitedDurationHour = shop.unlimitedduration() / ONE_HOUR_TO_MINUTES;
    _isMaintenanceScheduled = res->ismaintenancescheduled();
    // The single row does not show hours, so it gets 0.
    if (btnHeart) btnHeart->SetData(*_heartProduct, 0);
    if (btnUnlimitedHeart) btnUnlimitedHeart->SetData(*_unlimitedHeartProduct, _unlimitedDurationHour);
}

void PopupHeartShop::OnClickBuyHeart() {
    // Nothing can be bought until a list has arrived.
    if (!_heartProduct) return;
    if (ShopServices().UnlimitedHeartsRun()) {
        ShopServices().boxes.OpenMessageBox(
            HeartShopBox(MS_FILE_TYPE::Popup_MailBox, "FullHeart", PopupMsgBox::Style::Ok));
        return;
    }
    const std::int32_t limit = ShopServices().userHeartLimit ? ShopServices().userHeartLimit() : 0;
    // Widened to 64 bits before adding, so the sum cannot overflow. Bonus hearts count towards the
    // limit.
    const std::int64_t after = static_cast<std::int64_t>(ShopServices().hearts ? ShopServices().hearts() : 0) +
                               _heartProduct->ItemQuantity + _heartProduct->ItemBonusQuantity;
    // Reaching the limit exactly is allowed. With a limit of 100 and a product of 5 plus 2,
    // holding 93 gives 100 and goes on, while holding 94 gives 101 and is refused. A missing limit
    // hook counts as 0.
    if (after > limit) {
        PopupMsgBox::Args box;
        box.TitleFile = MS_FILE_TYPE::MAX;
        box.MessageFile = MS_FILE_TYPE::None;
        box.Message = FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Base_Error, "LimitPurchaseHeart"), limit);
        ShopServices().boxes.OpenMessageBox(box);
        return;
    }
    CheckPurchaseHeart(*_heartProduct);
}

void PopupHeartShop::OnClickBuyUnlimitedHeart() {
    if (_unlimitedHeartProduct) CheckPurchaseHeart(*_unlimitedHeartProduct);
}

void PopupHeartShop::CheckPurchaseHeart(const SingleItemProduct& product) {
    if (!ShopServices().connection.PassServiceGate()) return;
    const std::int32_t diamonds = ShopServices().player.Diamonds();
    // An exact balance is enough: 30 diamonds at a price of 30 leave 0, and 100 leave 70. Both
    // figures go to the popup as plain numbers, so it does no arithmetic of its own.
    if (diamonds >= product.Price) {
        HeartPurchaseArgs args;
        args.heart = product.HeartShopType;
        args.itemQauntity = product.ItemQuantity;
        args.itemBonusQauntity = product.ItemBonusQuantity;
        args.price = product.Price;
        args.beforeBalance = diamonds;
        args.afterBalance = diamonds - product.Price;
        args.isMaintenanceScheduled = _isMaintenanceScheduled;
        if (!ShopServices().openHeartPurchase) return;
        ShopServices().openHeartPurchase(args,
                                         [this, alive = std::weak_ptr<bool>(_alive), product](POPUP_RESULT_ID result) {
                                             if (!alive.expired() && result == POPUP_RESULT_ID::OK)
                                                 PurchaseHeart(product);
                                         });
        return;
    }
    PopupMsgBox::Args box = HeartShopBox(MS_FILE_TYPE::Base_Error, "NotEnoughDiamonds", PopupMsgBox::Style::OkCancel);
    box.TitleFile = MS_FILE_TYPE::Base_Common;
    box.Title = "Notice";
    ShopServices().boxes.OpenMessageBox(box, [this, alive = std::weak_ptr<bool>(_alive)](POPUP_RESULT_ID result) {
        // The callback is filled in by the enclosing shop; without it, OK just ends the box.
        if (!alive.expired() && result == POPUP_RESULT_ID::OK && showDiamondTab) showDiamondTab();
    });
    ShopServices().Sound("SFX_Button_Pay_Fail01");
}

void PopupHeartShop::PurchaseHeart(const SingleItemProduct& product) {
    // The gate is passed a second time because the connection state may have changed while the
    // confirm popup was open.
    if (!ShopServices().connection.PassServiceGate()) return;
    // `OnPurchased` hides this again on each path, including the one without a server.
    ShopServices().indicator.Show(INDICATOR_TYPE::MINI);
    proto::PurchaseReq req;
    req.set_productid(product.ProductId);
    if (!ShopServices().server) {
        OnPurchased(std::nullopt);
        return;
    }
    ShopServices().server->Request<proto::PurchaseRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::PurchaseRes> res) {
            if (!alive.expired()) OnPurchased(res);
        },
        true);
}

void PopupHeartShop::OnPurchased(const std::optional<proto::PurchaseRes>& res) {
    ShopServices().indicator.Hide();
    const proto::ErrorCode code = ReplyError(res);
    if (code != proto::NONE) {
        ShopServices().ShowError(code);
        return;
    }
    const std::int32_t newHearts = res->propertydata().heartsdata().hearts();
    // Taken before the property data is applied, since the heart count may already be the new one
    // afterwards. Holding 12 with a reply of 17 gives a gain of 5.
    const std::int32_t gained = newHearts - (ShopServices().hearts ? ShopServices().hearts() : 0);
    if (ShopServices().applyPropertyData) ShopServices().applyPropertyData(res->propertydata());
    engine::Debug::Log("shop: hearts bought, " + std::to_string(newHearts) + " hearts");
    ShopServices().Sound("SFX_Button_Pay_Success01");
    ShopServices().boxes.OpenMessageBox(
        HeartShopBox(MS_FILE_TYPE::Popup_HeartShop, "HeartPurchaseSuccess", PopupMsgBox::Style::Ok));
    // Runs after the new property data is applied, so that an unlimited purchase can block the
    // single row at once.
    if (btnHeart && _heartProduct) btnHeart->CheckDisable(_heartProduct->OnSale());
    if (btnUnlimitedHeart && _unlimitedHeartProduct) btnUnlimitedHeart->CheckDisable(_unlimitedHeartProduct->OnSale());
    if (ShopServices().trackHeartPurchase) ShopServices().trackHeartPurchase(gained, newHearts);
}

void PopupHeartShop::OnClickReceiveHeart() {
    ShopServices().Sound("Click_1");
    if (ShopServices().openFriendMailbox) ShopServices().openFriendMailbox();
}

void PopupHeartShop::OnClickGiveMeHeart() {
    const ShopScreenServices& s = ShopServices();
    s.Sound("Click_1");
    // A linked account goes straight to the request. Otherwise the link popup comes first, and its
    // result leads back to the same check.
    if (s.MainSnsLinked()) {
        if (s.openHeartRequest) s.openHeartRequest();
        return;
    }
    if (!s.openLoginSns) return;
    s.openLoginSns([](POPUP_RESULT_ID result) {
        const ShopScreenServices& now = ShopServices();
        // The result alone does not prove a link, because the link popup also closes with OK after
        // an unlink; the account is therefore asked again. The lambda captures nothing of the tab,
        // so it needs no alive flag.
        if (result != POPUP_RESULT_ID::NONE && now.MainSnsLinked() && now.openHeartRequest) now.openHeartRequest();
    });
}

void PopupHeartShop::OnClickClose() {
    ShopServices().Sound("SFX_Button_Out01");
    if (ShopServices().closeAllShops) ShopServices().closeAllShops();
}

// ---- PopupHeartPurchase ----

void PopupHeartPurchase::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // The copy needs its own flag. The implicit copy shares the source's pointer, and a callback
    // of one popup would then count as alive while the other still existed.
    _alive = std::make_shared<bool>(true);
    for (auto* text : {&txtTitle, &txtMessage, &txtPrice, &txtBeforeBalance, &txtAfterBalance, &txtItemQuantity,
                       &txtPurchase}) {
        *text = Remap(map, *text);
    }
    objSingle = Remap(map, objSingle);
    objUnlimited = Remap(map, objUnlimited);
    btnPurchase = Remap(map, btnPurchase);
}

void PopupHeartPurchase::OnAwake() {
    if (btnPurchase) btnPurchase->onClick.Subscribe([this] { OnClickPurchase(); }).AddTo(lifetime());
}

void PopupHeartPurchase::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without matching arguments the texts and cached values are left untouched.
    if (args == nullptr) return;
    const bool unlimited = args->heart == HeartShopItemType::Unlimited;
    UIHelper::SetText(txtTitle, ShopServices().RegionText(MS_FILE_TYPE::Popup_HeartShop, "HeartPurchase_Title"));
    UIHelper::SetText(txtMessage,
                      ShopServices().RegionText(MS_FILE_TYPE::Popup_HeartShop,
                                                unlimited ? "HeartPurchase_unlimited" : "HeartPurchase_Msg"));
    UIHelper::SetText(txtPurchase, ShopServices().RegionText(MS_FILE_TYPE::Popup_HeartShop, "HeartPurchase_Btn"));
    // Kept for `OnClickPurchase`, which runs later and has no access to the arguments.
    cachedHeartType = args->heart;
    cachedMaintenanceScheduled = args->isMaintenanceScheduled;
    SetObjectActive(objSingle, !unlimited);
    SetObjectActive(objUnlimited, unlimited);
    UIHelper::SetText(txtItemQuantity, QuantityText(args->itemQauntity, args->itemBonusQauntity));
    UIHelper::SetText(txtPrice, std::to_string(args->price));
    UIHelper::SetText(txtBeforeBalance, std::to_string(args->beforeBalance));
    UIHelper::SetText(txtAfterBalance, std::to_string(args->afterBalance));
}

void PopupHeartPurchase::OnClickPurchase() {
    // The extra warning needs both conditions: unlimited hearts and a scheduled maintenance.
    // Single hearts are confirmed at once even when maintenance is scheduled.
    if (!(cachedMaintenanceScheduled && cachedHeartType == HeartShopItemType::Unlimited)) {
        Close(POPUP_RESULT_ID::OK);
        return;
    }
    PopupMsgBox::Args box = HeartShopBox(MS_FILE_TYPE::Popup_Shop, "Shop_Maintenance", PopupMsgBox::Style::OkCancel);
    box.TitleFile = MS_FILE_TYPE::Base_Common;
    box.Title = "Notice";
    ShopServices().boxes.OpenMessageBox(box, [this, alive = std::weak_ptr<bool>(_alive)](POPUP_RESULT_ID result) {
        if (alive.expired()) return;
        if (result == POPUP_RESULT_ID::OK) Close(POPUP_RESULT_ID::OK);
        // OK and CANCEL are passed on to the opener as this popup's own result; a different result
        // closes only the warning and leaves this popup open.
        if (result == POPUP_RESULT_ID::CANCEL) Close(POPUP_RESULT_ID::CANCEL);
    });
}

}  // namespace tavor
