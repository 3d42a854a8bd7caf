/*
 * Sorts badge types into categories by numeric range, derives picture names and texts from a badge
 * or its base row, and keeps the player's held badges. In the book, every incoming badge passes
 * through Put, which holds one record per type and passes an equipped one on to SetWorn. SetWorn
 * rewrites the equip flags and the worn type together, so at most one held badge is flagged.
 * Sorting and selecting return copies and leave the book untouched.
 */
#include "proto/rules/BadgeRules.h"

#include <algorithm>
#include <cctype>

#include "foundation/values/TextFormat.h"
#include "proto/messages/EnumNames.h"

namespace tavor {
namespace {

struct CategoryBounds {
    BadgeCategory category;
    std::int32_t start;
    std::int32_t end;
};

// Searched from the top, and the first range that holds the type wins, so a new range must not
// overlap another.
constexpr CategoryBounds kCategories[] = {
    {BadgeCategory::World, proto::BADGE_TYPE_WORLD_START, proto::BADGE_TYPE_WORLD_END},
    {BadgeCategory::EventStage, proto::BADGE_TYPE_EVENT_STAGE_START, proto::BADGE_TYPE_EVENT_STAGE_END},
    {BadgeCategory::Single, proto::BADGE_TYPE_SINGLE_START, proto::BADGE_TYPE_SINGLE_END},
    {BadgeCategory::Multi, proto::BADGE_TYPE_MULTI_START, proto::BADGE_TYPE_MULTI_END},
    {BadgeCategory::EventWorld, proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_START, proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_END},
};

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<BadgeCategory> BadgeCategoryOf(std::int32_t badgeType) {
    for (const auto& bounds : kCategories) {
        if (badgeType > bounds.start && badgeType < bounds.end) return bounds.category;
    }
    return std::nullopt;
}

bool IsInBadgeCategory(std::int32_t badgeType, BadgeCategory category) {
    // An empty optional never equals a category, so a type outside all ranges gives false.
    return BadgeCategoryOf(badgeType) == category;
}

// The index is not checked. Index 0 gives the START bound itself, which BadgeCategoryOf places in
// no category.
std::int32_t WorldBadgeType(std::int32_t worldIndex) { return proto::BADGE_TYPE_WORLD_START + worldIndex; }

std::string BadgePictureName(std::int32_t badgeType, std::int32_t badgeGradeType) {
    return Lower(EnumName(static_cast<proto::BadgeType>(badgeType)) + "_" +
                 EnumName(static_cast<proto::BadgeGradeType>(badgeGradeType)));
}

std::optional<std::string> BadgeSerialText(const proto::UserBadgeData& badge) {
    if (badge.badgegradetype() != proto::BADGE_GRADE_TYPE_PLATINUM) return std::nullopt;
    return FormatText("{0:D4}", std::int64_t{badge.serialnumber()});
}

std::string BadgeGainRouteLabel(const proto::BadgeBaseData* row) {
    return row != nullptr ? row->badgedescription() : std::string();
}

std::string BadgeGainRouteText(const proto::BadgeBaseData* row, std::string_view lookedUpText,
                               std::string_view groupSeparator) {
    if (row == nullptr || row->badgedescription().empty()) return {};
    return FormatText(lookedUpText, GroupDigits(row->conditionvalue(), groupSeparator));
}

void BadgeBook::Put(const proto::UserBadgeData& badge) {
    auto it = std::find_if(_badges.begin(), _badges.end(),
                           [&](const proto::UserBadgeData& held) { return held.badgetype() == badge.badgetype(); });
    // A known type is overwritten in its slot, so it keeps its place in the arrival order.
    if (it != _badges.end()) {
        *it = badge;
    } else {
        _badges.push_back(badge);
    }
    // Runs after the record is stored, so SetWorn finds it and clears the flag on the others. When
    // a list holds several equipped badges, the last one ends up worn.
    if (badge.isequip()) {
        SetWorn(badge.badgetype());
    }
}

void BadgeBook::Replace(const std::vector<proto::UserBadgeData>& badges) {
    _badges.clear();
    // Reset before the list is added, so a list without an equipped badge leaves none worn.
    _worn = proto::BADGE_TYPE_NONE;
    Add(badges);
}

void BadgeBook::Add(const std::vector<proto::UserBadgeData>& badges) {
    for (const auto& badge : badges) Put(badge);
}

bool BadgeBook::SetWorn(std::int32_t badgeType) {
    for (auto& held : _badges) {
        // The test against BADGE_TYPE_NONE keeps a held record of that type from being flagged
        // when the worn badge is taken off. A type that is not held still becomes the worn type,
        // with no record flagged.
        held.set_isequip(badgeType != proto::BADGE_TYPE_NONE && held.badgetype() == badgeType);
    }
    const bool changed = _worn != badgeType;
    _worn = badgeType;
    return changed;
}

bool BadgeBook::MarkViewed(std::int32_t badgeType) {
    for (auto& held : _badges) {
        if (held.badgetype() == badgeType && held.isnew()) {
            held.set_isnew(false);
            return true;
        }
    }
    return false;
}

// The pointer refers into the book's vector, so don't keep it across Replace or Add.
const proto::UserBadgeData* BadgeBook::Find(std::int32_t badgeType) const {
    for (const auto& held : _badges) {
        if (held.badgetype() == badgeType) return &held;
    }
    return nullptr;
}

std::vector<proto::UserBadgeData> BadgeBook::SortedList(BadgeSort sort) const {
    std::vector<proto::UserBadgeData> list;
    for (const auto& held : _badges) {
        if (held.badgetype() != proto::BADGE_TYPE_NONE) list.push_back(held);
    }
    if (sort == BadgeSort::Grade) {
        // Take (grade 3, order 5), (grade 3, order 2) and (grade 1, order 9): this sort gives
        // orders 2, 5, 9, while the other gives 9, 5, 2. Full ties stay in arrival order.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            if (a.badgegradetype() != b.badgegradetype()) return a.badgegradetype() > b.badgegradetype();
            return a.order() < b.order();
        });
    } else {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.order() > b.order(); });
    }
    return list;
}

std::vector<proto::UserBadgeData> SelectBadgesOfCategories(const std::vector<proto::UserBadgeData>& gained,
                                                           std::initializer_list<BadgeCategory> categories) {
    std::vector<proto::UserBadgeData> selected;
    for (const auto& badge : gained) {
        const auto category = BadgeCategoryOf(badge.badgetype());
        // Badges outside every category are dropped, and an empty category list selects nothing.
        if (category && std::find(categories.begin(), categories.end(), *category) != categories.end()) {
            selected.push_back(badge);
        }
    }
    return selected;
}

}  // namespace tavor
