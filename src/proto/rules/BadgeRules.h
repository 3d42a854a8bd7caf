#pragma once
// Badge categories, picture names and texts, and the player's held badges.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The five categories, named by their START bound.
enum class BadgeCategory : std::int32_t {
    World = proto::BADGE_TYPE_WORLD_START,
    EventStage = proto::BADGE_TYPE_EVENT_STAGE_START,
    Single = proto::BADGE_TYPE_SINGLE_START,
    Multi = proto::BADGE_TYPE_MULTI_START,
    EventWorld = proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_START,
};

// The category holding the type (START < type < END), or none (bounds included).
std::optional<BadgeCategory> BadgeCategoryOf(std::int32_t badgeType);
bool IsInBadgeCategory(std::int32_t badgeType, BadgeCategory category);

// The badge of world N (100000 + N).
std::int32_t WorldBadgeType(std::int32_t worldIndex);

// The asset name in bundle "badge": "{type}_{grade}" of the generated member
// names, in lower case (for example "world1_gold").
std::string BadgePictureName(std::int32_t badgeType, std::int32_t badgeGradeType);

// The serial number of a platinum badge with at least four digits; none for
// other grades.
std::optional<std::string> BadgeSerialText(const proto::UserBadgeData& badge);

// The label of the gain-route text in "Badge_GainRoot"; empty without a row.
std::string BadgeGainRouteLabel(const proto::BadgeBaseData* row);

// The gain-route text: the looked-up (downloaded) text filled with
// conditionValue in digit groups; empty when the label is empty.
std::string BadgeGainRouteText(const proto::BadgeBaseData* row, std::string_view lookedUpText,
                               std::string_view groupSeparator = ",");

enum class BadgeSort : std::int32_t {
    Order = 0,  // order, higher first
    Grade = 1,  // grade higher first, then order lower first
};

// The player's badges, one per type, and the worn type.
class BadgeBook {
public:
    // Replaces every held badge with the list; a later entry of a type
    // replaces an earlier one, and an entry with isEquip becomes the worn one.
    void Replace(const std::vector<proto::UserBadgeData>& badges);

    // Adds gained badges by the same rule, keeping the others.
    void Add(const std::vector<proto::UserBadgeData>& badges);

    // Wears type (0 takes the worn badge off): clears isEquip on the one worn
    // before and sets it on the new one. Returns whether the worn type changed.
    bool SetWorn(std::int32_t badgeType);
    std::int32_t WornType() const { return _worn; }

    // Clears isNew; returns whether it was set (the caller then sends BadgeViewSig).
    bool MarkViewed(std::int32_t badgeType);

    const proto::UserBadgeData* Find(std::int32_t badgeType) const;
    // Held badges in order of first arrival, BADGE_TYPE_NONE included.
    const std::vector<proto::UserBadgeData>& Held() const { return _badges; }

    // Held badges without BADGE_TYPE_NONE, sorted (stable) by the given kind.
    std::vector<proto::UserBadgeData> SortedList(BadgeSort sort) const;

private:
    void Put(const proto::UserBadgeData& badge);
    std::vector<proto::UserBadgeData> _badges;  // in order of first arrival
    std::int32_t _worn = proto::BADGE_TYPE_NONE;
};

// The gained badges of the given categories, in order (for a screen that
// shows those categories).
std::vector<proto::UserBadgeData> SelectBadgesOfCategories(const std::vector<proto::UserBadgeData>& gained,
                                                           std::initializer_list<BadgeCategory> categories);

}  // namespace tavor
