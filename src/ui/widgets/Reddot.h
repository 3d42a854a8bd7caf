#pragma once
// Notification dots: the plain dot, the balloon that carries a Sale, Event,
// Bonus or Free tag, the tag dot that keeps its template's look, and the dot
// that follows the badge store's count of one notification type.
//
// Threading: main thread only. The balloon's language listener and the
// badge dot's count watch end with their components.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "GameBase.pb.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalNotificationBadge;

class ReddotBase : public MonoBehaviourUI {
public:
    enum class TAG_TYPE { Sale = 0, Event = 1, Bonus = 2, Free = 3, MAX = 4 };

    // Shows the dot.
    virtual void SetTag(TAG_TYPE tag);
    void SetActive(bool active) { SetObjectActive(&gameObject(), active); }
};

class ReddotBalloon : public ReddotBase {
public:
    static constexpr const char* MessageFile = "Base_Common";

    void SetTag(TAG_TYPE tag) override;
    TAG_TYPE tag() const { return _tag; }

    engine::Ref<engine::GameObject> objBalloon;
    engine::Ref<engine::GameObject> objFree;
    std::vector<engine::Color> tagColors;
    std::vector<engine::Color> shadowColors;
    std::vector<engine::Color> outlineColors;
    engine::Ref<engine::Image> tagBG;
    engine::Ref<engine::Text> tagText;

protected:
    void Start() override;
    // The label of the tag; none for tags that leave the text alone.
    static const char* LabelOf(TAG_TYPE tag);
    void SetText(TAG_TYPE tag);

    TAG_TYPE _tag = TAG_TYPE::MAX;
};

// Keeps its template's look whatever tag it is given.
class ReddotTag : public ReddotBalloon {
public:
    void SetTag(TAG_TYPE) override {}
};

// Shown while the badge store counts more than 0 of `targetNotification`.
class ReddotNormal : public ReddotBase {
public:
    // The badge store the dots read: the root's while it exists, unless a
    // host or test sets another source.
    using BadgeStoreSource = std::function<GlobalNotificationBadge*()>;
    static void SetBadgeStoreSource(BadgeStoreSource source);

    proto::NotificationType targetNotification = proto::NOTIFICATION_TYPE_NONE;

protected:
    void Start() override;

private:
    void Check();

    std::optional<engine::ReadOnlyReactiveProperty<std::int32_t>> _count;
    std::optional<std::int32_t> _seen;
};

}  // namespace tavor
