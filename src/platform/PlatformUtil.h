#pragma once
// Which phone platform the game runs on. This client has no phone under it:
// the stand-ins of src/platform play the phone's part, so the platform is
// Android unless a host or test says otherwise, and the phone paths run.
//
// Threading: main thread only.
namespace tavor::platform {

enum class PhonePlatform { Android, IOS, None };

class PlatformUtil {
public:
    static PhonePlatform Current();
    static void SetCurrent(PhonePlatform platform);
    // Android or iOS.
    static bool IsMobile() { return Current() != PhonePlatform::None; }
    static bool IsAndroid() { return Current() == PhonePlatform::Android; }
};

}  // namespace tavor::platform
