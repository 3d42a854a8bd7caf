#include "client/ClientRoles.h"

#include <functional>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/RootParts.h"
#include "client/popups/OpenPopupByName.h"
#include "engine/Engine.h"
#include "platform/DeviceInfo.h"
#include "realtime/agents/UserAgent.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

class ManagerSounds final : public Sounds {
public:
    using Sounds::Play;
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(std::string(key), type, play);
    }
    void Stop(SOUND_DATA_TYPE type) override {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(type);
    }
    bool IsPlaying(std::string_view key) const override {
        const SoundManager* sound = SoundManager::Inst();
        return sound != nullptr && sound->IsPlaying(key);
    }
};

class LocalizedTexts final : public Texts {
public:
    using Texts::RichText;
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override {
        return Localization::Inst().GetText(file, label).Text();
    }
    std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const override {
        return Localization::Inst().GetRichText(fileName, label, fontSize);
    }
};

class RootIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE type) override {
        if (_store) _store->Show(type, false);
    }
    void Hide() override {
        if (_store) _store->Hide();
    }
    bool IsShown() const override { return _store != nullptr && _store->IsShow(); }

    GlobalIndicator* _store = nullptr;
};

// The relogin flag of the facade there is when a component subscribes.
class NetReloginFlag final : public FlagSink {
public:
    bool Value() const override {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsReloggedIn.Value();
    }
    engine::Subscription Subscribe(std::function<void(bool)> onValue) override {
        BrisaNet* net = BrisaNet::GetInstance();
        return net ? PropertyFlag(net->IsReloggedIn).Subscribe(std::move(onValue)) : engine::Subscription();
    }
    engine::Subscription SubscribeChanges(std::function<void(bool)> onChange) override {
        BrisaNet* net = BrisaNet::GetInstance();
        return net ? PropertyFlag(net->IsReloggedIn).SubscribeChanges(std::move(onChange)) : engine::Subscription();
    }
};

class NetConnection final : public Connection {
public:
    bool IsConnected() const override {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected();
    }
    bool IsConnectedAndLoggedIn() const override {
        BrisaNet* net = BrisaNet::GetInstance();
        if (!net || !net->IsConnected()) return false;
        const Skarn::User::UserAgent* agent = net->User().UserAgent();
        return agent != nullptr && agent->IsLoggedIn();
    }
    bool PassServiceGate() override {
        SystemManager* gate = SystemManager::Inst();
        return gate == nullptr || gate->CheckServiceAvailable();
    }
    FlagSink& Relogin() override { return _relogin; }

private:
    NetReloginFlag _relogin;
};

class DeviceClock final : public Clock {
public:
    std::optional<ServerTime> ServerNow() const override { return root_parts::ServerNow(); }
    double UnscaledSeconds() const override { return engine::Engine::Instance().time().unscaledTime(); }
    std::chrono::seconds LocalUtcOffset() const override {
        return std::chrono::seconds(platform::DeviceInfo().LocalOffsetSeconds());
    }
};

class SceneFlow final : public Scenes {
public:
    void GoToScene(SCENE_TYPE type) override {
        if (Global* root = Global::GetInstance()) root->Scene().GoToScene(type);
    }
    SCENE_TYPE CurrentScene() const override {
        const Global* root = Global::GetInstance();
        return root ? root->Scene().CurrentScene() : SCENE_TYPE::NONE;
    }
    void RestartGame() override {
        if (SystemManager* system = SystemManager::Inst()) system->RestartGame();
    }
};

class StackBoxes final : public Boxes {
public:
    using Boxes::OpenErrorBox;
    using Boxes::OpenMessageBox;
    void OpenErrorBox(const Error& error, Closed onClosed) override {
        PopupMsgBox::Args box;
        box.Error = error;
        OpenWithResult<PopupMsgErrorBox>(box, std::move(onClosed));
    }
    void OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) override {
        OpenWithResult<PopupMsgBox>(box, std::move(onClosed));
    }
};

StackBoxes& BoxesAdapter() {
    static StackBoxes boxes;
    return boxes;
}

StorePlayerData& PlayerAdapter() {
    static StorePlayerData player{&root_parts::MyInfo};
    return player;
}

SceneFlow& ScenesAdapter() {
    static SceneFlow scenes;
    return scenes;
}

DeviceClock& ClockAdapter() {
    static DeviceClock clock;
    return clock;
}

NetConnection& ConnectionAdapter() {
    static NetConnection connection;
    return connection;
}

ManagerSounds& SoundsAdapter() {
    static ManagerSounds sounds;
    return sounds;
}

LocalizedTexts& TextsAdapter() {
    static LocalizedTexts texts;
    return texts;
}

RootIndicator& IndicatorAdapter() {
    static RootIndicator indicator;
    return indicator;
}

class WrapperAnalytics final : public Analytics {
public:
    void Flush() override { UlmeterWrapper::Inst().FlushEvents(); }
    void TrackProperty(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                       const std::string& detail) override {
        UlmeterWrapper::Inst().TrackPropertyEvent(static_cast<proto::PropertyType>(propertyType),
                                                  static_cast<UlmeterWrapper::PropertyChangeReason>(reason), quantity,
                                                  balance, detail);
    }
    void TrackDiamonds(std::int32_t reason, const std::string& detail) override {
        UlmeterWrapper::Inst().TrackDiamondsEvent(static_cast<UlmeterWrapper::PropertyChangeReason>(reason), detail);
    }
    void TrackItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) override {
        UlmeterWrapper::Inst().TrackItemEvent(static_cast<UlmeterWrapper::ItemReason>(reason),
                                              static_cast<proto::ItemCode>(itemId), quantity);
    }
    void TrackStageItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity, std::int32_t world,
                        std::int32_t chapter, std::int32_t mapType) override {
        UlmeterWrapper::Inst().TrackItemEvent(static_cast<UlmeterWrapper::ItemReason>(reason),
                                              static_cast<proto::ItemCode>(itemId), quantity, world, chapter,
                                              static_cast<proto::GameMapType>(mapType));
    }
    void TrackFunnelStep(std::int32_t step) override {
        UlmeterWrapper::Inst().TrackSequentialEvent(static_cast<SequenceValueType>(step));
    }
    void TrackAchievement(std::int32_t category, const std::string& missionName, std::int32_t result) override {
        UlmeterWrapper::Inst().TrackAchievementEvent(static_cast<UlmeterWrapper::MissionCategory>(category),
                                                     missionName, static_cast<UlmeterWrapper::MissionResult>(result));
    }
    void TrackInGameEvent(std::int32_t category, std::int32_t result, std::int32_t eventId,
                          std::int32_t progress) override {
        UlmeterWrapper::Inst().TrackInGameEventsEvent(static_cast<UlmeterWrapper::InGameEventCategory>(category),
                                                      static_cast<UlmeterWrapper::InGameEventResult>(result), eventId,
                                                      progress);
    }
};

WrapperAnalytics& AnalyticsAdapter() {
    static WrapperAnalytics analytics;
    return analytics;
}

}  // namespace

const ClientRoles& Roles() {
    static const ClientRoles roles{SoundsAdapter(), TextsAdapter(), IndicatorAdapter(), ConnectionAdapter(),
                                   ClockAdapter(), ScenesAdapter(), PlayerAdapter(), AnalyticsAdapter(),
                                   BoxesAdapter()};
    return roles;
}

void BindIndicatorRole(GlobalIndicator* indicator) { IndicatorAdapter()._store = indicator; }

}  // namespace tavor
