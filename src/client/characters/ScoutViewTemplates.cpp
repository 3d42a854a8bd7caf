/*
 * Builds the views that the scout and the special offers show: reward cards, draw results, the
 * costume picker, the rate list, detail pages and offer popups. Builders of whole popups get their
 * root object from PopupRoot through `go`, fill the component's fields and switch the object on
 * last, while parts meant to sit inside another screen are mostly left off for their owner to
 * show. Each list gets a RecyclingList plus switched-off rows that serve as its templates. No
 * state is kept here; the pointers set in the components lead into the trees just built.
 */
#include "client/characters/ScoutViewTemplates.h"

#include <string>

#include "characters/scout/info/PopupScoutInfo.h"
#include "client/UiTemplateParts.h"
#include "client/characters/CharacterCards.h"
#include "client/shop/ShopPopupTemplates.h"
#include "engine/Engine.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

constexpr float kRateRowHeight = 190.0f;
// The picker's viewport is 700 high, so three full rows fit at once (3 x 230 = 690).
constexpr float kCostumeRowHeight = 230.0f;

using ui_parts::PopupRoot;

// Makes a list row 720 wide that is switched off, because it is a template and must not show
// itself. The size is set without a check, so this relies on Child giving the new object a
// RectTransform.
engine::GameObject* Row(engine::GameObject& parent, const std::string& name, float height) {
    engine::GameObject* row = Child(parent, name);
    row->GetComponent<engine::RectTransform>()->sizeDelta = {720.0f, height};
    row->SetActive(false);
    return row;
}

using ui_parts::ChildWith;

}  // namespace

// Builds the card that presents a gained character or costume, with its rank gauges and effects.
// The tweens are disabled one by one and the whole card is switched off at the end, so nothing
// moves or shows until its owner starts it. Effect objects are left on inside the card, so showing
// the card shows them too unless they are switched off first.
RewardCharacter* BuildRewardCharacterView(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* view = go->AddComponent<RewardCharacter>();
    view->imgRank = ChildWith<engine::Image>(*go, "Rank");
    view->textRankValue = Label(*go, "RankValue", 30);
    // Fills two fields in one go: the image is returned and its fill tween comes back through the
    // reference. Each gauge gets its own tween of half a second, disabled so that it does not run
    // on being shown.
    const auto gauge = [&](const char* part, TweenImageFill*& tween) {
        auto* image = ChildWith<engine::Image>(*go, part);
        tween = image->gameObject().AddComponent<TweenImageFill>();
        tween->duration = 0.5;
        tween->SetEnabled(false);
        return image;
    };
    view->imgRankGauge = gauge("RankGauge", view->tifRankGauge);
    view->imgRankGaugeLight = gauge("RankGaugeLight", view->tifRankGaugeLight);
    view->imgRankGaugeMask = gauge("RankGaugeMask", view->tifRankGaugeMask);
    // This object now carries two tweens, one for the fill and one for the alpha, and each has to
    // be started separately.
    view->taRankGaugeLight = view->imgRankGaugeLight->gameObject().AddComponent<engine::TweenAlpha>();
    engine::GameObject* bar = Child(*go, "BarEffect");
    bar->AddComponent<engine::Image>();
    view->taBarEff = bar->AddComponent<engine::TweenAlpha>();
    view->tpBarEff = bar->AddComponent<engine::TweenPosition>();
    // The casts are needed because a braced list in a range-for must have a single element type,
    // and these are two different tween classes.
    for (engine::TweenComponent* tween : {static_cast<engine::TweenComponent*>(view->taRankGaugeLight),
                                          static_cast<engine::TweenComponent*>(view->taBarEff),
                                          static_cast<engine::TweenComponent*>(view->tpBarEff)}) {
        tween->SetEnabled(false);
    }
    view->particleRewardGaugeEff = Child(*go, "RewardGaugeEffect");
    view->tpRewardGaugeEff = view->particleRewardGaugeEff->AddComponent<engine::TweenPosition>();
    view->tpRewardGaugeEff->SetEnabled(false);
    view->particleRankUpGauge = Child(*go, "RankUpGaugeEffect");
    view->goBlurRankup = Child(*go, "BlurRankUp");
    view->goEfRankup = Child(*go, "RankUpEffect");
    view->goRankupArrow = Child(*go, "RankUpArrow");
    // This is the rect of the arrow group, so moving it moves all the arrows made below.
    view->rtEfRankUpArrow = view->goRankupArrow->GetComponent<engine::RectTransform>();
    // The array counts from 0 and the names from 1: rtImgArrow[0] is "Arrow1". The array's size
    // decides how many arrows are made.
    for (std::size_t i = 0; i < view->rtImgArrow.size(); ++i) {
        view->rtImgArrow[i] =
            Child(*view->goRankupArrow, "Arrow" + std::to_string(i + 1))->GetComponent<engine::RectTransform>();
    }
    // Keeps the label's object and not its text, despite the field's name; it serves to show or
    // hide the mark.
    view->textRankMax = &Label(*go, "RankMax", 26)->gameObject();
    view->textCharacterName = Label(*go, "Name", 32);
    engine::GameObject* anim = Child(*go, "Animator");
    view->animGetCharacter = anim->AddComponent<engine::Animator>();
    view->particleBgEff = Child(*go, "BackgroundEffect");
    view->goMainCharacterDeco = Child(*go, "MainDeco");
    view->mainCharacterRenderTexture = Child(*go, "Model");
    view->subCharacter = ChildWith<engine::Image>(*go, "SubCharacter");
    view->goNormalEffect = Child(*go, "NormalEffect");
    view->goRareEffect = Child(*go, "RareEffect");
    view->goRareMark = Child(*go, "RareMark");
    go->SetActive(false);
    return view;
}

// The frame image sits on the same object as the component, so the frame, the text and the stage
// info appear together. The object is left on, so its visibility follows that of its parent.
CharacterSkillInfo* BuildCharacterSkillInfo(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* skill = Child(parent, name);
    auto* info = skill->AddComponent<CharacterSkillInfo>();
    info->imgSkillFrame = skill->AddComponent<engine::Image>();
    info->textSkillDesc = Label(*skill, "Desc", 24);
    info->goCharacterStageInfo = Child(*skill, "StageInfo");
    return info;
}

namespace {

template <class View>
View* ResultView(engine::GameObject& parent, const std::string& name) {
    // Common start of the character, item and costume results: `View` must be a component with a
    // `btnOk` field. The object is still on when it is returned, so each caller has to switch it
    // off once it is filled.
    engine::GameObject* go = Child(parent, name);
    auto* view = go->AddComponent<View>();
    view->btnOk = ButtonOf(*go, "OK");
    return view;
}

// Used both in the scout's result and in the paid character popup. The result is off, and so is
// the reward card inside it, so showing a character takes switching on both.
ScoutResultCharacter* BuildCharacterResult(engine::GameObject& parent) {
    auto* view = ResultView<ScoutResultCharacter>(parent, "ScoutResultCharacter");
    engine::GameObject& go = view->gameObject();
    view->rewardCharacter = BuildRewardCharacterView(go, "RewardCharacter");
    view->characterSkillInfo = BuildCharacterSkillInfo(go, "SkillInfo");
    view->goTitle = Child(go, "Title");
    view->textGetInfo = Label(*view->goTitle, "Text", 30);
    go.SetActive(false);
    return view;
}

ScoutResultItem* BuildItemResult(engine::GameObject& parent) {
    auto* view = ResultView<ScoutResultItem>(parent, "ScoutResultItem");
    engine::GameObject& go = view->gameObject();
    // Ten places, "ItemPos0" to "ItemPos9", so the index in trItemPos equals the number in the
    // name.
    for (int i = 0; i < 10; ++i) view->trItemPos.push_back(&Child(go, "ItemPos" + std::to_string(i))->transform());
    // One icon serves as the pattern for all the items; it is switched off so that the pattern
    // itself does not show among them.
    engine::GameObject* icon = Child(go, "GetItem");
    auto* getItem = icon->AddComponent<ScoutResultItem_GetItem>();
    getItem->imgItemIcon = ChildWith<engine::Image>(*icon, "Icon");
    getItem->textItemCount = Label(*icon, "Count", 24);
    icon->SetActive(false);
    view->iconTemplate = icon;
    go.SetActive(false);
    return view;
}

// Builds the costume picker and, next to it, the result shown after a pick. Only the picker is
// returned; the result is reached through its `resultCostume` field.
ScoutCostumeTicket* BuildCostumeTicket(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ScoutCostumeTicket", parent);
    go->AddComponent<engine::RectTransform>();
    auto* picker = go->AddComponent<ScoutCostumeTicket>();
    engine::GameObject* listObj = Child(*go, "List");
    auto* list = listObj->AddComponent<ScoutCostumeTicketList>();
    list->scroller = listObj->AddComponent<RecyclingList>();
    list->scroller->viewportSize = 700.0f;
    engine::GameObject* row = Row(*listObj, "CostumeRow", kCostumeRowHeight);
    auto* slot = row->AddComponent<ScoutCostumeTicketSlotView>();
    auto& resources = engine::Engine::Instance().resources();
    for (int i = 0; i < list->numberOfCellsPerRow; ++i) {
        // The registered card template is preferred. Without it, or when instantiating gives null,
        // a bare card component takes its place, so each slot still gets an object and the indices
        // stay right.
        engine::GameObject* card = resources.HasTemplate(CharacterCardTemplate)
                                       ? resources.Instantiate(CharacterCardTemplate, &row->transform())
                                       : nullptr;
        if (!card) {
            card = Child(*row, "Card");
            card->AddComponent<PuxGameCharacterCard>();
        }
        // Both kinds of card end up with the same names, and are pushed from left to right, so
        // characterCard[0] is "Card0". The card component is looked up on the card's root object,
        // where a template must have it.
        card->SetName("Card" + std::to_string(i));
        slot->characterCard.push_back(card->GetComponent<PuxGameCharacterCard>());
    }
    list->rowTemplate = row;
    picker->costumeList = list;
    // Starts as a child of the picker only because ResultView needs a parent object; it is moved
    // beside the picker below.
    auto* costume = ResultView<ScoutResultCostume>(*go, "ScoutResultCostume");
    costume->costumeCharacter = BuildRewardCharacterView(costume->gameObject(), "CostumeCharacter");
    // The costume result shows over the picker, which hides on a pick.
    costume->gameObject().transform().SetParent(parent);
    // No longer a child of the picker, so switching the picker off does not hide it; it needs its
    // own switch.
    costume->gameObject().SetActive(false);
    picker->resultCostume = costume;
    go->SetActive(false);
    return picker;
}

// Builds the popup that lists the draw rates. The character and item areas are both left on here,
// and only the character area gets a list; choosing the area is up to the popup.
engine::GameObject* BuildScoutInfo(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupScoutInfo>(parent, go);
    popup->exitButton = ButtonOf(*go, "Close");
    popup->textCaution = Label(*go, "Title", 32);
    popup->textDesc = Label(*go, "Notice", 22);
    popup->detailButton = ButtonOf(*go, "Detail");
    popup->goCharacterInfo = Child(*go, "CharacterInfo");
    popup->goItemInfo = Child(*go, "ItemInfo");
    engine::GameObject* listObj = Child(*popup->goCharacterInfo, "List");
    auto* list = listObj->AddComponent<ScoutInfoList>();
    list->rt = listObj->GetComponent<engine::RectTransform>();
    list->scroller = listObj->AddComponent<RecyclingList>();
    // Taken from the list class, so the viewport and the list's own idea of its height cannot
    // drift apart.
    list->scroller->viewportSize = ScoutInfoList::CHARACTER_LIST_HEIGHT;
    engine::GameObject* row = Row(*listObj, "RateRow", kRateRowHeight);
    auto* slot = row->AddComponent<ScoutInfoSlotView>();
    // There is one row template for the whole list, so it carries the separator and the bottom
    // text as well as the cells; the parts a given row does not need have to be switched off when
    // it is filled.
    slot->goSeparate = Child(*row, "Separate");
    slot->textSparate = Label(*slot->goSeparate, "Text", 26);
    slot->goBottomText = Child(*row, "BottomText");
    for (int i = 0; i < list->numberOfCellsPerRow; ++i) {
        engine::GameObject* cellObj = Child(*row, "Cell" + std::to_string(i));
        auto* cell = cellObj->AddComponent<ScoutInfoItem>();
        cell->rtTransform = cellObj->GetComponent<engine::RectTransform>();
        // Cells are 180 apart, counted from the row's centre. With four cells they stand at -270,
        // -90, 90 and 270, and their edges reach -360 and 360, which is exactly the row's width of
        // 720. Another number of cells per row needs another start or spacing.
        cell->rtTransform->anchoredPosition.x = -270.0f + 180.0f * static_cast<float>(i);
        // A cell holds a character face and an item face at the same place, so whoever fills it
        // must switch one of them off.
        cell->goCharacter = Child(*cellObj, "Character");
        cell->imgIcon = ChildWith<engine::Image>(*cell->goCharacter, "Icon");
        cell->textCharacterName = Label(*cell->goCharacter, "Name", 20);
        cell->textPercentage = Label(*cell->goCharacter, "Percent", 22);
        cell->goItem = Child(*cellObj, "Item");
        cell->imgItemIcon = ChildWith<engine::Image>(*cell->goItem, "Icon");
        cell->textItemName = Label(*cell->goItem, "Name", 20);
        slot->scoutItem.push_back(cell);
    }
    list->rowTemplate = row;
    popup->scoutInfoList = list;
    go->SetActive(true);
    return go;
}

// The exit and the scrolled text of a detail page on `go`.
void LayDetailPage(engine::GameObject& go, ScoutDetailPage& page) {
    page.exitButton = ButtonOf(go, "Close");
    engine::GameObject* content = Child(go, "Content");
    // Two rects are kept: that of the content object here, and below it that of the text inside.
    page.contentTr = content->GetComponent<engine::RectTransform>();
    engine::Text* text = Label(*content, "Text", 24);
    page.fitterTr = text->gameObject().GetComponent<engine::RectTransform>();
    // A starting size only; nothing in this function measures the text that is put in later.
    page.fitterTr->sizeDelta = {680.0f, 1600.0f};
}

template <class Page>
engine::GameObject* BuildDetailPage(engine::Transform* parent) {
    // Makes a stand-alone popup of a detail page. `Page` must derive from ScoutDetailPage, since
    // the shared layout is applied through that base.
    engine::GameObject* go = nullptr;
    auto* page = PopupRoot<Page>(parent, go);
    LayDetailPage(*go, *page);
    go->SetActive(true);
    return go;
}

// One league look of the offer popup's body.
engine::GameObject* OfferTemplate(engine::GameObject& holder, const std::string& name) {
    // The parts common to all offers come from FillOfferParts; the remark, the bonus parent and
    // the two buttons are added here. The view stays off, as it is a pattern for the popup to use
    // and not a part of its visible body.
    engine::GameObject* go = Child(holder, name);
    auto* view = go->AddComponent<SpecialOfferPopupView>();
    FillOfferParts(*go, *view);
    view->txtRemarkMessage = Label(*go, "Remark", 22);
    view->objDiamondBonusParent = Child(*go, "DiamondBonus");
    view->btnClose = ButtonOf(*go, "Close");
    view->btnGotoShop = ButtonOf(*go, "GotoShop");
    go->SetActive(false);
    return go;
}

engine::GameObject* BuildEventSpecialOffers(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupEventSpecialOffers>(parent, go);
    // The patterns lie under a holder that is itself off, so they stay hidden even if one of them
    // is switched on.
    engine::GameObject* holder = Child(*go, "Templates");
    holder->SetActive(false);
    // Makes eight patterns, for leagues 2 to 9. The same text names the object and keys the map,
    // for example "SpecialOffer_League2"; there is no entry for league 1, so a lookup has to allow
    // for a missing name.
    for (int league = 2; league <= 9; ++league) {
        const std::string name = "SpecialOffer_League" + std::to_string(league);
        popup->popupTemplates[name] = OfferTemplate(*holder, name);
    }
    // The place for the chosen offer is outside the switched-off holder, so what is put here can
    // be seen.
    popup->offerParent = &Child(*go, "Offer")->transform();
    go->SetActive(true);
    return go;
}

template <class Popup>
engine::GameObject* BuildOfferDetail(engine::Transform* parent) {
    // One layout for both offer detail popups; `Popup` must have the title, scroller and three row
    // template fields used below.
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<Popup>(parent, go);
    popup->exitButton = ButtonOf(*go, "Close");
    popup->txtTitle = Label(*go, "Title", 30);
    engine::GameObject* listObj = Child(*go, "List");
    popup->scroller = listObj->AddComponent<RecyclingList>();
    popup->scroller->viewportSize = 600.0f;
    // The three row kinds take their heights from SpecialOfferDetailPopup, so rows and list agree
    // on how much room each takes. Changing a height there changes it here too.
    engine::GameObject* devide = Row(*listObj, "Devide", SpecialOfferDetailPopup::kDevideHeight);
    devide->AddComponent<SpecialOfferDetailDevide>()->txtName = Label(*devide, "Name", 24);
    popup->devideTemplate = devide;
    engine::GameObject* diamond = Row(*listObj, "Diamond", SpecialOfferDetailPopup::kDiamondHeight);
    diamond->AddComponent<SpecialOfferDetailDiamondSlotView>()->Quantity = Label(*diamond, "Quantity", 28);
    popup->diamondTemplate = diamond;
    engine::GameObject* bonus = Row(*listObj, "Bonus", SpecialOfferDetailPopup::kBonusHeight);
    auto* bonusRow = bonus->AddComponent<SpecialOfferDetailBonusSlotView>();
    engine::GameObject* iconObj = Child(*bonus, "Icon");
    // The icon component sits on "Icon" and draws through an image on a child object, so the two
    // are linked by hand.
    bonusRow->icon = iconObj->AddComponent<GameItemIcon>();
    bonusRow->icon->imgIcon = ChildWith<engine::Image>(*iconObj, "Image");
    bonusRow->txtName = Label(*bonus, "Name", 24);
    bonusRow->txtDescription = Label(*bonus, "Description", 20);
    bonusRow->line = Child(*bonus, "Line");
    popup->bonusTemplate = bonus;
    go->SetActive(true);
    return go;
}

// Wraps the scout's character result in a popup of its own. The result is still off when the popup
// goes on, so the popup must show it once it has the character.
engine::GameObject* BuildPaidCharacter(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupSpecialOfferPaidCharacter>(parent, go);
    popup->scoutResultCharacter = BuildCharacterResult(*go);
    // The result has no way to close the popup around it, so its OK is tied to the popup here. The
    // plain pointer holds because the view is a child of the popup's object and ends with it.
    popup->scoutResultCharacter->onOk = [popup] { popup->Close(POPUP_RESULT_ID::OK); };
    go->SetActive(true);
    return go;
}

using ui_parts::RegisterPopupTemplate;

}  // namespace

// The same page as the stand-alone detail popup, but built as a child of a screen and left off.
// The owner shows it by switching its object on, without going through the popup stack.
PopupDoctorScoutDetailInfo* BuildDoctorScoutDetailInfo(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(false);
    auto* page = go->AddComponent<PopupDoctorScoutDetailInfo>();
    LayDetailPage(*go, *page);
    return page;
}

// The two views are made side by side under `parent`, the ticket picker second and so above the
// result. The ScoutResult object stays on, but the character and item views inside it are off, so
// nothing shows yet.
ScoutResultViews BuildScoutResultViews(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ScoutResult", parent);
    go->AddComponent<engine::RectTransform>();
    auto* result = go->AddComponent<ScoutResult>();
    result->scoutResultCharacter = BuildCharacterResult(*go);
    result->scoutResultItem = BuildItemResult(*go);
    return {result, BuildCostumeTicket(parent)};
}

// Registers only the views that open as popups of their own. The draw results, the costume picker
// and the doctor detail page are missing on purpose: the scout screen builds them as its children.
void RegisterScoutViewTemplates(engine::Resources& resources) {
    RegisterPopupTemplate<PopupScoutInfo>(resources, BuildScoutInfo);
    RegisterPopupTemplate<PopupScoutDetailInfo>(resources, BuildDetailPage<PopupScoutDetailInfo>);
    RegisterPopupTemplate<PopupEventSpecialOffers>(resources, BuildEventSpecialOffers);
    RegisterPopupTemplate<PopupShopSpecialOfferDetail>(resources, BuildOfferDetail<PopupShopSpecialOfferDetail>);
    RegisterPopupTemplate<PopupShopCharacterOfferDetail>(resources, BuildOfferDetail<PopupShopCharacterOfferDetail>);
    RegisterPopupTemplate<PopupSpecialOfferPaidCharacter>(resources, BuildPaidCharacter);
}

}  // namespace tavor
