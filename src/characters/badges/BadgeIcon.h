#pragma once
// A badge's picture, used wherever a badge is shown: the medal and grade
// objects of its grade, the serial number of a platinum badge, the picture
// "{type}_{grade}" (lower case) of bundle "badge", or the empty background.
// Each place prepares it once with its icon type, which sets its size and
// whether it takes taps.
//
// Threading: main thread only. A picture arrives later (or never); the
// previous one stays until then.
#include <cstdint>
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class BadgeIcon : public MonoBehaviourUI {
public:
    enum class IconType : std::int32_t {
        Thumbnail = 0,
        UserInfo = 1,
        ChangePopup_Equip = 2,
        ChangePopup_List = 3,
        ChangePopup_Detail = 4,
    };

    BadgeIcon() = default;
    BadgeIcon(const BadgeIcon& other) = default;

    // Indexed by grade value.
    std::vector<engine::GameObject*> objMedal;
    std::vector<engine::GameObject*> objGrade;
    engine::RectTransform* objectRectTr = nullptr;
    engine::Button* btnBadge = nullptr;
    engine::GameObject* objBG = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtNumber = nullptr;  // optional
    IconType iconType = IconType::Thumbnail;

    void OnInit(IconType type, std::function<void()> onClick = {});
    void SetIcon(const proto::UserBadgeData* badge);
    void SetIcon(const proto::BadgeData& badge);

    // The grade whose objects are shown; none before a badge.
    std::int32_t ShownGrade() const { return _shownGrade; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowGrade(std::int32_t grade);
    void LoadPicture(std::int32_t type, std::int32_t grade);

    std::function<void()> _onClick;
    bool _wired = false;
    std::int32_t _shownGrade = -1;
    // Counts the loads, so that only the latest picture is shown.
    std::uint64_t _load = 0;
};

}  // namespace tavor
