#pragma once
// One skin of the login-bonus card: a 7-day and a 14-day layout of stamp
// views, the title, the event period and the information text that counts
// down to the next stamp and names the hour of the daily reset.
//
// Texts are labels of "Popup_Login_Bonus" through the text service (the
// label itself without one). The context and the event are the registry's;
// the popup hands them over again whenever it reads them, so the pack never
// keeps a record the registry has dropped.
//
// Threading: main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/loginbonus/LoginBonusStampView.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Account.h"
#include "roles/Clock.h"
#include "roles/Sounds.h"
#include "session/events/PuxEventContext.h"
#include "session/management/ServiceManagement.h"

namespace tavor {

class LoginBonusSkinPack : public MonoBehaviourUI {
public:
    enum class ESkinType { Normal = 0, Christmas = 1 };
    static constexpr int EVENT_DAYS_7 = 7;
    static constexpr int EVENT_DAYS_14 = 14;
    static constexpr const char* kMessageFile = "Popup_Login_Bonus";
    static constexpr const char* timeFormat = "yyyy/MM/dd HH:mm";

    // Set by the popup before SetData.
    struct Services {
        Sounds& sounds;
        // The server clock, and the device's offset from UTC.
        Clock& clock;
        // The player's agreement region and the platform account's language
        // ("en-US") pick the information text.
        Account& account;
        // The master value `CountResetBaseTime` (seconds after 1970-01-01
        // 00:00 UTC); none without master data: the reset reads as 00 UTC.
        std::function<std::optional<std::int32_t>()> countResetBaseTime{};
    };

    ESkinType skinType = ESkinType::Normal;
    engine::Ref<engine::GameObject> transDays_7;
    engine::Ref<engine::GameObject> transDays_14;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> eventPeriodText;
    engine::Ref<engine::Text> informationText;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }

    // Nothing without a context; without a login-bonus event the stored
    // event is cleared.
    void SetData(PuxEventLoginBonusContext* context, const PuxEvent* event);
    // Takes the registry's records again (the same or none).
    void Rebind(PuxEventLoginBonusContext* context, const PuxEventLoginBonus* event);
    void SetLoginBonusTime();
    void SetRewardItems();
    void UpdateTimer();
    // The stamp of `currentStampIndex` received, `newStampIndex` next.
    void GetRewardStamp(int currentStampIndex, int newStampIndex, std::int32_t secondsToNext);

    // ---- State ----
    const std::vector<engine::Ref<LoginBonusStampView>>& pack() const { return _pack; }
    bool bGainLastLoginBonus() const { return _bGainLastLoginBonus; }
    const std::string& resetClock() const { return _resetClock; }
    const std::string& eventInformationTextKey() const { return _eventInformationTextKey; }
    int hour() const { return _hour; }
    int minutes() const { return _minutes; }
    int seconds() const { return _seconds; }
    PuxEventLoginBonusContext* cachedContext() const { return _cachedContext; }
    const PuxEventLoginBonus* cachedData() const { return _cachedData; }

    // "yyyy/MM/dd HH:mm" of a UTC instant shifted by the offset.
    static std::string FormatLocalTime(ServerTime utc, std::chrono::seconds localUtcOffset);
    // The hour as the reset notice shows it and the notice's label: 12-hour
    // with AM / PM for an en-US player of the America region, else "HH".
    struct ResetClock {
        std::string clock;
        std::string label;
    };
    static ResetClock ResetClockOf(int localHour, bool twelveHour, ESkinType skin);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::chrono::seconds LocalOffset() const;
    std::string Text(const std::string& label, const engine::Text* target) const;

    std::optional<Services> _services;
    std::vector<engine::Ref<LoginBonusStampView>> _pack;
    bool _bGainLastLoginBonus = false;
    std::string _resetClock;
    std::string _eventInformationTextKey;
    PuxEventLoginBonusContext* _cachedContext = nullptr;
    const PuxEventLoginBonus* _cachedData = nullptr;
    int _hour = 0;
    int _minutes = 0;
    int _seconds = 0;
};

}  // namespace tavor
