#pragma once
// Back to a fresh process for the client host: the root, the account facade
// and its bridge, the start-up services, the process-wide seams and caches,
// the engine; and the host tests' reading of the files and logs it writes.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/root/Global.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "assets/resources/AssetSource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/Configuration.h"
#include "platform/device/DeviceInfo.h"
#include "platform/bridge/NativeCode.h"
#include "platform/preferences/PreferenceStore.h"
#include "platform/http/HttpClient.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/kestra/KestraSDK.h"
#include "sdk/kestra/NativeBridgeImpl.h"
#include "sdk/services/AchievementManager.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/services/CrashReporter.h"
#include "sdk/halvern/SnsLinks.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "platform/native/YlemNativeStandIn.h"
#include "engine/app/MainThreadQueue.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/promotion/CallbackRouter.h"
#include "platform/account/KestraNativeStandIn.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/PopupHooks.h"
#include "ui/screen/CutoutInfo.h"
#include "ui/widgets/icons/AssetHelper.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as written. A stream that failed to open equals the end iterator
    // at once, which gives the empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How often `what` occurs in `text`, the occurrences not overlapping.
inline std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search goes on behind each match: "aa" in "aaaa" is found at 0 and 2, giving 2, not 3.
    // `what` must not be empty, since the position would then never advance.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The analytics SDK's stand-in of the installed native code; null when none.
inline platform::UlmeterStandIn* AnalyticsStandIn() {
    // dynamic_cast passes a null pointer through, so no native code and native code of another
    // type both end as null. The result points into the installed object and must not be used
    // after that object is gone.
    auto* native = dynamic_cast<platform::KestraNativeStandIn*>(platform::NativeCode());
    return native != nullptr ? &native->analytics : nullptr;
}

inline std::vector<std::string> AnalyticsSteps() {
    const platform::UlmeterStandIn* analytics = AnalyticsStandIn();
    return analytics != nullptr ? analytics->Steps() : std::vector<std::string>{};
}

// Destroy the ClientHost before calling this, because the services it runs on are taken away here.
// Device information, preferences and native code are uninstalled too, so a test that needs its
// own must install them after the reset. New process-wide state in the client needs its line here,
// or it carries over into the next test.
inline void ResetHostProcess() {
    // The root goes first, while the services, native code and engine it was built on are still in
    // place.
    Global::Destroy();
    Global::SetServices({});
    SocialHalvern::ResetForTests();
    kestra::KestraSDK::ResetForTests();
    kestra::NativeBridgeImpl::ResetForTests();
    platform::NativeMessages::ResetForTests();
    platform::SetNativeCode(nullptr);
    platform::SetPreferences(nullptr);
    platform::SetHttpClient(nullptr);
    platform::SetDeviceInfo(nullptr);
    WebLink::ResetForTests();
    CLog::ResetForTests();
    Configuration::Reset();
    AudioClipTable::ResetForTests();
    AssetBundleCache::ResetForTests();
    AssetBundleDownloadOperation::ResetForTests();
    AssetBundleUtils::ResetForTests();
    AssetBundleLoader::ResetForTests();
    UlmeterWrapper::ResetForTests();
    DuplicatedUlmeterLogCatcher::ResetForTests();
    promotion::CallbackRouter::ResetForTests();
    AttributionWrapper::ResetForTests();
    CrashReporter::ResetForTests();
    social::SocialZinnet::ResetForTests();
    YlemStandIn_Reset();
    social::SocialFacebook::ResetForTests();
    SetSnsLinks(nullptr);
    engine::MainThreadQueue::Instance().ClearForTests();
    AchievementManager::ResetForTests();
    PopupHooks::ResetForTests();
    ErrorReport::SetSink({});
    NumberExtensions::SetPlatformLanguageSource(nullptr);
    SetCutoutInfo(nullptr);
    AssetHelper::SetServices({});
    BadgeGainHelper::SetServices({});
    ProfileIcon::SetClickSound(nullptr);
    platform::SetDeviceInfo(nullptr);
    SetAssets(nullptr);
    engine::Engine::ResetForTests();
    // Comes last, so that whatever the steps above left there is cleared as well.
    engine::Debug::Clear();
}

}  // namespace tavor
