/*
 * Shows one badge on a set of ready-made objects. OnInit prepares them for a place and hides the
 * number and picture; either SetIcon overload then switches the grade objects at once and asks the
 * services for the picture. That picture comes back through a callback, and the counter _load
 * decides whether it still belongs to the badge on show.
 */
#include "characters/badges/BadgeIcon.h"

#include <utility>

#include "characters/badges/BadgeServices.h"
#include "proto/rules/BadgeRules.h"

namespace tavor {

namespace {

engine::Vector2 SizeOf(BadgeIcon::IconType type) {
    switch (type) {
        case BadgeIcon::IconType::UserInfo: return {128.0f, 114.0f};
        case BadgeIcon::IconType::ChangePopup_Equip:
        case BadgeIcon::IconType::ChangePopup_List: return {200.0f, 180.0f};
        case BadgeIcon::IconType::ChangePopup_Detail: return {338.0f, 300.0f};
        // A thumbnail keeps the size it was laid out with: OnInit does not ask for its size, so
        // the zero size below is not applied.
        case BadgeIcon::IconType::Thumbnail: break;
    }
    return {};
}

}  // namespace

void BadgeIcon::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    for (auto& o : objMedal) o = Remap(map, o);
    for (auto& o : objGrade) o = Remap(map, o);
    objectRectTr = Remap(map, objectRectTr);
    btnBadge = Remap(map, btnBadge);
    objBG = Remap(map, objBG);
    imgIcon = Remap(map, imgIcon);
    txtNumber = Remap(map, txtNumber);
    // The default copy constructor also copies _wired, but the source's subscription calls the
    // source. Without this reset a copy of a wired icon would skip its own Subscribe in OnInit.
    _wired = false;
    _onClick = {};
}

void BadgeIcon::OnInit(IconType type, std::function<void()> onClick) {
    iconType = type;
    SetObjectActive(objBG, false);
    if (type != IconType::Thumbnail) {
        if (objectRectTr) objectRectTr->sizeDelta = SizeOf(type);
        SetObjectActive(objBG, true);
    }
    if (txtNumber) SetObjectActive(&txtNumber->gameObject(), false);
    if (imgIcon) SetObjectActive(&imgIcon->gameObject(), false);
    const bool takesTaps = type != IconType::Thumbnail && static_cast<bool>(onClick);
    _onClick = takesTaps ? std::move(onClick) : std::function<void()>();
    if (btnBadge) {
        btnBadge->interactable = takesTaps;
        // Subscribed once per icon, since a second OnInit would otherwise make one tap call twice.
        // The handler reads _onClick at tap time, so a later OnInit only has to replace that
        // function.
        if (!_wired) {
            _wired = true;
            btnBadge->onClick.Subscribe([this] {
                if (_onClick) _onClick();
            }).AddTo(lifetime());
        }
    }
}

void BadgeIcon::ShowGrade(std::int32_t grade) {
    _shownGrade = grade;
    // A grade outside the list matches no index and hides all its objects; grade 1 of three leaves
    // only the second active.
    for (std::size_t i = 0; i < objMedal.size(); ++i)
        SetObjectActive(objMedal[i], static_cast<std::int32_t>(i) == grade);
    for (std::size_t i = 0; i < objGrade.size(); ++i)
        SetObjectActive(objGrade[i], static_cast<std::int32_t>(i) == grade);
}

void BadgeIcon::SetIcon(const proto::UserBadgeData* badge) {
    if (badge == nullptr || badge->badgetype() == proto::BADGE_TYPE_NONE) {
        ++_load;  // a picture still on its way is not shown
        SetObjectActive(objBG, true);
        if (imgIcon) SetObjectActive(&imgIcon->gameObject(), false);
        return;
    }
    ShowGrade(badge->badgegradetype());
    if (txtNumber) {
        const std::optional<std::string> serial = BadgeSerialText(*badge);
        if (serial) txtNumber->text = *serial;
        SetObjectActive(&txtNumber->gameObject(), serial.has_value());
    }
    LoadPicture(badge->badgetype(), badge->badgegradetype());
}

void BadgeIcon::SetIcon(const proto::BadgeData& badge) {
    if (badge.badgetype() == proto::BADGE_TYPE_NONE) {
        SetIcon(static_cast<const proto::UserBadgeData*>(nullptr));
        return;
    }
    ShowGrade(badge.badgegradetype());
    if (txtNumber) SetObjectActive(&txtNumber->gameObject(), false);
    LoadPicture(badge.badgetype(), badge.badgegradetype());
}

void BadgeIcon::LoadPicture(std::int32_t type, std::int32_t grade) {
    const BadgeServices* services = BadgeServices::Get();
    if (!services || !services->loadPicture) return;
    // If load 1 is still pending when load 2 starts, its callback finds _load at 2 and drops its
    // sprite. The Ref covers an icon destroyed in the meantime.
    const std::uint64_t load = ++_load;
    services->loadPicture(BadgePictureName(type, grade),
                         [self = engine::Ref<BadgeIcon>(this), load](engine::Sprite sprite) {
                             BadgeIcon* icon = self.Get();
                             if (icon == nullptr || icon->_load != load || !sprite) return;
                             if (icon->imgIcon) {
                                 icon->imgIcon->sprite = std::move(sprite);
                                 SetObjectActive(&icon->imgIcon->gameObject(), true);
                             }
                             // The background goes only once a sprite has arrived, so a failed
                             // load does not leave the icon blank.
                             SetObjectActive(icon->objBG, false);
                         });
}

}  // namespace tavor
