/*
 * Fills a special offer's view from server data and the matching store product, runs its sale
 * timer and reacts to its purchase. SetData comes first: it stores the product, counts and items
 * that the setters, the buy and detail taps and the purchase results read later. A buy tap passes
 * through OnCheckClickBuyItem, which may ask about a character's rank before the base class's
 * OnClickBuyItem. The popup variant adds close and shop buttons and a remark on top of the same
 * path. Texts, sounds, clock and hooks come from one shared set of services, looked up at each
 * use.
 */
#include "shop/offers/BaseSpecialOfferView.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "foundation/ServicesSlot.h"
#include "foundation/values/TextFormat.h"
#include "proto/rules/OfferImages.h"

namespace tavor {

namespace {

ServicesSlot<BaseSpecialOfferView::Services>& OfferViewServicesSlot() {
    static ServicesSlot<BaseSpecialOfferView::Services> slot;
    return slot;
}

// Falls back to NoTexts() while no services are installed, so a label can be set at any time.
std::string OfferText(MS_FILE_TYPE file, std::string_view label) {
    const auto* s = BaseSpecialOfferView::GetServices();
    const Texts& texts = s ? s->texts : NoTexts();
    return texts.Text(file, label);
}

// Pads to at least two digits and does not cut longer values: 7 gives "07" and 123 gives "123".
// The buffer has room for any 64-bit value with its sign, and the cast makes the argument match
// the format.
std::string TwoDigits(std::int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

void OfferViewSound(std::string_view key) {
    if (const auto* s = BaseSpecialOfferView::GetServices()) s->sounds.Effect("SOUND_COMMON", key);
}

// Rank 4 itself buys without a question; the notice starts at rank 5.
constexpr std::int32_t kCharacterMaxRank = 4;

}  // namespace

// Accepts two forms of end time: a text of digits alone is read as epoch milliseconds, anything
// else as clock text using the given UTC offset. Empty text means no end.
std::optional<ServerTime> ReadOfferEnd(const std::string& text, std::chrono::seconds localUtcOffset) {
    if (text.empty()) return std::nullopt;
    std::int64_t ms = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, ms);
    // Three tests guard the numeric form. A number too large for 64 bits fails on ec, trailing
    // characters fail on p, and the digit test turns away "-5", which from_chars would accept; all
    // of these go on to ParseClockText.
    if (ec == std::errc() && p == end && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return ServerTimeFromEpochMilliseconds(ms);
    }
    return ParseClockText(text, localUtcOffset);
}

void BaseSpecialOfferView::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("product", product)


        .Need("savePurchaseItem", savePurchaseItem)
        .Need("ownedCharacterRank", ownedCharacterRank)
        .Need("showMessage", showMessage)
        .Need("showErrorBox", showErrorBox)
        .Need("forceCloseOfferPopup", forceCloseOfferPopup)
        .Need("refreshBadges", refreshBadges)
        .Need("setPopupClose", setPopupClose)
        .Need("openDetail", openDetail);
}

void BaseSpecialOfferView::SetServices(Services services) { OfferViewServicesSlot().Install(std::move(services)); }
void BaseSpecialOfferView::ClearServices() { OfferViewServicesSlot().Clear(); }
const BaseSpecialOfferView::Services* BaseSpecialOfferView::GetServices() { return OfferViewServicesSlot().Get(); }

// Adds the shared services' needs to those of the base class, so both are checked under this view.
void BaseSpecialOfferView::DeclareRequired(RequiredHooks& hooks) const {
    BasePurchaseItem::DeclareRequired(hooks);
    OfferViewServicesSlot().DeclareRequired(hooks, "offer view services");
}

// Names the widget references and saledDiamondQuantity. Offer state such as the title key and the
// expiry is not in this list, so a copy needs its own SetData.
BaseSpecialOfferView::BaseSpecialOfferView(const BaseSpecialOfferView& other)
    : BasePurchaseItem(other),
      BasePurchaseItem::PurchaseProcess(other),
      txtTitle(other.txtTitle),
      txtQuantity(other.txtQuantity),
      txtBonusQuantity(other.txtBonusQuantity),
      objSaledDate(other.objSaledDate),
      txtSaledDate(other.txtSaledDate),
      txtAvailableCount(other.txtAvailableCount),
      txtPrice(other.txtPrice),
      btnBuy(other.btnBuy),
      btnBuyFull(other.btnBuyFull),
      btnDetail(other.btnDetail),
      bonusParent(other.bonusParent),
      remoteBanner(other.remoteBanner),
      decoDiamonds(other.decoDiamonds),
      bonusIconTemplate(other.bonusIconTemplate),
      saledDiamondQuantity(other.saledDiamondQuantity) {}

// Exchanges the widget references through the copy map. A new reference belongs both here and in
// the copy constructor: missing there it is not carried over, missing here it still points at the
// source's widget.
void BaseSpecialOfferView::OnCopied(const engine::CopyMap& map) {
    BasePurchaseItem::OnCopied(map);
    txtTitle = Remap(map, txtTitle);
    txtQuantity = Remap(map, txtQuantity);
    txtBonusQuantity = Remap(map, txtBonusQuantity);
    objSaledDate = Remap(map, objSaledDate);
    txtSaledDate = Remap(map, txtSaledDate);
    txtAvailableCount = Remap(map, txtAvailableCount);
    txtPrice = Remap(map, txtPrice);
    btnBuy = Remap(map, btnBuy);
    btnBuyFull = Remap(map, btnBuyFull);
    btnDetail = Remap(map, btnDetail);
    bonusParent = Remap(map, bonusParent);
    remoteBanner = Remap(map, remoteBanner);
    decoDiamonds = Remap(map, decoDiamonds);
    bonusIconTemplate = Remap(map, bonusIconTemplate);
}

void BaseSpecialOfferView::Start() {
    BasePurchaseItem::Start();
    // Kept apart from Start so that a derived view can extend the wiring; SpecialOfferPopupView
    // overrides it and calls this version first.
    OnStart();
}

void BaseSpecialOfferView::OnStart() {
    // The two buy buttons share one handler, and either may be absent from a layout.
    for (engine::Button* buy : {btnBuy.Get(), btnBuyFull.Get()}) {
        if (buy) buy->onClick.Subscribe([this] { OnCheckClickBuyItem(); }).AddTo(lifetime());
    }
    if (btnDetail) btnDetail->onClick.Subscribe([this] { OnClickDetail(); }).AddTo(lifetime());
    // The view is its own PurchaseProcess, so the base class is given this object.
    SetPurchaseProcess(this);
}

// Stores the offer and redraws the whole view. The product is looked up first, because amounts and
// price come from it and not from the offer data. If it is not found, the callback, id and round
// are already replaced while counts, items and texts remain as they were.
void BaseSpecialOfferView::SetData(EBannerType bannerType, const SpeicalOfferProductData& data,
                                   OnPurchasedSpeicalOfferItem callback) {
    const Services* s = GetServices();
    onPurchasedSpeicalOfferItem = std::move(callback);
    productId = data.ProductId;
    saleRound = data.SaleRound;
    itemProduct = s && s->product ? s->product(productId) : std::nullopt;
    if (!itemProduct) {
        // Only the popup reports a missing product; a banner returns silently. The box's answer
        // fetches the services again, as they may have changed while it was open.
        if (bannerType == EBannerType::Popup && s && s->showErrorBox) {
            s->showErrorBox(Error(ErrorCode::IAP_PRODUCT_NOT_FOUND), [] {
                const Services* now = GetServices();
                if (now && now->forceCloseOfferPopup) now->forceCloseOfferPopup();
            });
        }
        return;
    }
    availableCount = data.AvailableCount;
    purchaseCount = data.PurchasedCount;
    isPackageProduct = true;
    // Has to precede IsCharacterItem and SetSaledItems, which both read itemList.
    itemList = data.Items;
    bContainsOnlyDiamond = itemList.empty();
    bCharacterSpecialOffer = IsCharacterItem();
    SetTitle(bannerType == EBannerType::Popup ? data.Title : data.BannerTitle);
    SetQuantity(itemProduct->Amount, itemProduct->ExtraAmount);
    SetPurchaseCount(availableCount, purchaseCount);
    // May deactivate the whole view at once when the offer has already ended.
    SetSaledDate(data.ExpiredAt);
    SetSaledItems();
    SetPrice(itemProduct->DisplayPrice);
    SetBanner(bannerType == EBannerType::Popup ? data.PopupImage : data.BannerImageUrl);
    if (decoDiamonds) decoDiamonds->SetDecorationDiamond(itemProduct->Amount + itemProduct->ExtraAmount);
}

void BaseSpecialOfferView::SetTitle(const std::string& label) {
    // The key is kept, not the translated text, because the detail view is handed the key.
    savedTitleKey = label;
    if (txtTitle) txtTitle->text = OfferText(MS_FILE_TYPE::Popup_SpecailOffer, label);
}

void BaseSpecialOfferView::SetQuantity(std::int32_t quantity, std::int32_t bonus) {
    // The main text shows the sum and the bonus text the two parts: an amount of 1000 with a bonus
    // of 200 shows 1200 here, then 1000 and 200 below. Without a bonus the second text is hidden.
    if (txtQuantity) txtQuantity->text = NumberExtensions::ToLocalizedString(quantity + bonus);
    if (!txtBonusQuantity) return;
    SetObjectActive(&txtBonusQuantity->gameObject(), bonus > 0);
    if (bonus > 0) {
        txtBonusQuantity->text = FormatText(OfferText(MS_FILE_TYPE::Popup_SpecailOffer, "Bonus_Banner"),
                                            NumberExtensions::ToLocalizedString(quantity),
                                            NumberExtensions::ToLocalizedString(bonus));
    }
}

void BaseSpecialOfferView::SetPurchaseCount(std::int32_t available, std::int32_t purchased) {
    if (!txtAvailableCount) return;
    // Zero or less means an offer without a purchase limit, so no count is shown.
    txtAvailableCount->SetEnabled(available > 0);
    if (available > 0) {
        txtAvailableCount->text = FormatText(OfferText(MS_FILE_TYPE::Popup_Shop, "Purchasable_Count"), purchased, available);
    }
}

void BaseSpecialOfferView::SetSaledDate(const std::string& text) {
    // The old end is dropped before anything else, so an offer without a date does not inherit the
    // timer of the one before.
    expiredAtStr.clear();
    expiredAt.reset();
    if (text.empty()) {
        SetObjectActive(objSaledDate, false);
        return;
    }
    SetObjectActive(objSaledDate, true);
    expiredAtStr = text;
    const auto* s = GetServices();
    // The offset matters only for clock text. If the text cannot be read, expiredAt stays empty
    // and the offer neither counts down nor expires here.
    expiredAt = ReadOfferEnd(text, s ? s->clock.LocalUtcOffset() : std::chrono::seconds(0));
    UpdateExpiredTimer();
}

void BaseSpecialOfferView::SetSaledItems() {
    SetObjectActive(bonusParent, !itemList.empty());
    // The icons are copies of the template, so both it and the parent are needed.
    if (!bonusParent || !bonusIconTemplate) return;
    for (const auto& item : itemList) {
        engine::GameObject* copy = engine::Instantiate(bonusIconTemplate->gameObject(), &bonusParent->transform());
        // The copy is switched on explicitly, so the template itself may stay inactive in the
        // layout.
        copy->SetActive(true);
        if (auto* icon = copy->GetComponent<CommonSpecialOfferItemIcon>()) icon->SetData(item);
    }
}

void BaseSpecialOfferView::SetBanner(const std::string& address) {
    if (!remoteBanner) return;
    // Only https addresses are fetched; anything else is a layout name.
    if (IsServerImageAddress(address)) {
        remoteBanner->LoadTexture(address, remoteBanner->textureSize, {});
    } else {
        // Clears the picture so that one from an earlier offer does not stay.
        remoteBanner->ClearTexture();
    }
}

void BaseSpecialOfferView::SetPrice(const std::string& text) {
    if (txtPrice) txtPrice->text = text;
}

void BaseSpecialOfferView::UpdateExpiredTimer() {
    if (expiredAtStr.empty()) {
        if (txtSaledDate) txtSaledDate->text.clear();
        return;
    }
    // While this holds, the text stays as it is and the offer is not hidden, even past its end.
    // IsExpiredTimer makes the same exception, and the two have to agree.
    if (isRunningThisMonthPurchasedAmount()) return;
    const auto* s = GetServices();
    const auto now = s ? s->clock.ServerNow() : std::nullopt;
    // Without the server time or a readable end nothing is decided; the offer stays visible.
    if (!now || !expiredAt) return;
    // Rounds down, so half a second past the end gives -1 and counts as over, where truncation
    // would give 0. Exactly 0 is still on sale.
    const auto remaining = std::chrono::floor<std::chrono::seconds>(*expiredAt - *now);
    if (remaining.count() < 0) {
        if (txtSaledDate) txtSaledDate->text.clear();
        gameObject().SetActive(false);
        return;
    }
    // Tested only after the expiry, so that an offer without a timer text is still hidden at its
    // end.
    if (!txtSaledDate) return;
    const std::int64_t total = remaining.count();
    // Days, hours, minutes and seconds: 93784 seconds give "01", "02", "03" and "04", as 93784 /
    // 3600 is 26 and 26 % 24 is 2.
    txtSaledDate->text = FormatText(OfferText(MS_FILE_TYPE::Popup_Shop, "TimeLimit"), TwoDigits(total / 86400),
                                    TwoDigits(total / 3600 % 24), TwoDigits(total / 60 % 60), TwoDigits(total % 60));
}

bool BaseSpecialOfferView::IsExpiredTimer() const {
    if (expiredAtStr.empty() || isRunningThisMonthPurchasedAmount()) return false;
    const auto* s = GetServices();
    const auto now = s ? s->clock.ServerNow() : std::nullopt;
    if (!now || !expiredAt) return false;
    return std::chrono::floor<std::chrono::seconds>(*expiredAt - *now).count() < 0;
}

bool BaseSpecialOfferView::IsCharacterItem() const {
    // The first item alone decides; a character further down the list does not make this a
    // character offer.
    return !itemList.empty() && itemList.front().itemtype() == proto::ITEM_TYPE_CHARACTER;
}

void BaseSpecialOfferView::OnCheckClickBuyItem() {
    const Services* s = GetServices();
    // The question is asked only when the rank is known and above the limit. Without the hook, a
    // rank or a way to show the message, the purchase goes ahead directly.
    if (IsCharacterItem() && s && s->ownedCharacterRank) {
        const auto rank = s->ownedCharacterRank(itemList.front().itemid());
        if (rank && *rank > kCharacterMaxRank && s->showMessage) {
            OfferViewSound("Click_1");
            s->showMessage("Shop_Character_Max_Notice", true,
                          [ref = engine::Ref<BaseSpecialOfferView>(this)](POPUP_RESULT_ID result) {
                              if (result == POPUP_RESULT_ID::OK && ref) ref->OnClickBuyItem();
                          });
            return;
        }
    }
    OnClickBuyItem();
}

void BaseSpecialOfferView::OnClickDetail() {
    const Services* s = GetServices();
    OfferViewSound("Click_1");
    std::vector<proto::ShopItemData> contents;
    // The product's own diamonds go first as a made-up item with id 0, since itemList holds just
    // the additional items. Without a product the list starts with those.
    if (itemProduct) {
        proto::ShopItemData diamonds;
        diamonds.set_itemid(0);
        diamonds.set_itemtype(proto::ITEM_TYPE_DIAMOND);
        diamonds.set_quantity(itemProduct->Amount);
        diamonds.set_bonusquantity(itemProduct->ExtraAmount);
        contents.push_back(std::move(diamonds));
    }
    contents.insert(contents.end(), itemList.begin(), itemList.end());
    if (s && s->openDetail) s->openDetail(IsCharacterItem(), savedTitleKey, std::move(contents));
}

bool BaseSpecialOfferView::GetIsAbailablePurchase(std::int32_t owningAmount) {
    // Reaching the limit is still allowed: the sum may equal kGuardianLimit but not exceed it.
    return owningAmount + saledDiamondQuantity < kGuardianLimit + 1;
}

void BaseSpecialOfferView::OnPostPurchase(bool isSuccess) {
    // Goes on only for the purchase that uses up a limited offer. The purchase being reported is
    // added here: with 3 available and 2 counted, 2 + 1 reaches 3 and the offer is sold out; with
    // 1 counted it is not.
    if (!isSuccess || availableCount <= 0 || purchaseCount + 1 < availableCount) return;
    const Services* s = GetServices();
    if (s && s->savePurchaseItem) s->savePurchaseItem(productId, saleRound);
    PubSubSystem::Publish(SpecialOfferSoldoutMessage(productId, saleRound));
}

void BaseSpecialOfferView::OnPurchasedResult(const std::string& boughtId, std::int32_t boughtRound) {
    const Services* s = GetServices();
    if (onPurchasedSpeicalOfferItem) onPurchasedSpeicalOfferItem(boughtId, boughtRound);
    // Capped at the limit, so a repeated result cannot show 4 of 3. The next line lifts a negative
    // limit back to zero.
    purchaseCount = std::min(purchaseCount + 1, availableCount);
    if (purchaseCount < 0) purchaseCount = 0;
    SetPurchaseCount(availableCount, purchaseCount);
    const char* label = bContainsOnlyDiamond ? "PurchaseComplete" : "PurchaseComplete_SpecialOffer";
    // Set last, so a character offer's message wins over the other two.
    if (bCharacterSpecialOffer) label = "Shop_Character_Package_Purchase";
    // The callback and the count above work without services; only the message and the popup's
    // closing need them.
    if (!s) return;
    if (s->showMessage) {
        s->showMessage(label, false, [](POPUP_RESULT_ID result) {
            const Services* now = GetServices();
            if (result != POPUP_RESULT_ID::NONE && now && now->refreshBadges) now->refreshBadges();
        });
    }
    // Called without waiting for the message's answer.
    if (s->setPopupClose) s->setPopupClose(boughtId, boughtRound);
}

// The base wiring runs first, so the popup keeps the buy and detail buttons; both added buttons
// tolerate a missing callback.
void SpecialOfferPopupView::OnStart() {
    BaseSpecialOfferView::OnStart();
    if (btnClose) {
        btnClose->onClick.Subscribe([this] {
            OfferViewSound("SFX_Button_Out01");
            if (onCloseCallback) onCloseCallback();
        }).AddTo(lifetime());
    }
    if (btnGotoShop) {
        btnGotoShop->onClick.Subscribe([this] {
            OfferViewSound("Click_1");
            if (onGotoShopCallback) onGotoShopCallback();
        }).AddTo(lifetime());
    }
}

void SpecialOfferPopupView::SetData(EBannerType bannerType, const SpeicalOfferProductData& data,
                                    OnPurchasedSpeicalOfferItem callback) {
    BaseSpecialOfferView::SetData(bannerType, data, std::move(callback));
    // The base call returns early when the product is missing, but the remark and the item area
    // are still set from the data.
    if (txtRemarkMessage) txtRemarkMessage->text = OfferText(MS_FILE_TYPE::Popup_SpecailOffer, data.Description);
    SetObjectActive(objDiamondBonusParent, !data.Items.empty());
}

void SpecialOfferPopupView::OnCopied(const engine::CopyMap& map) {
    BaseSpecialOfferView::OnCopied(map);
    txtRemarkMessage = Remap(map, txtRemarkMessage);
    objDiamondBonusParent = Remap(map, objDiamondBonusParent);
    btnClose = Remap(map, btnClose);
    btnGotoShop = Remap(map, btnGotoShop);
}

}  // namespace tavor
