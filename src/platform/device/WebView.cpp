#include "platform/device/WebView.h"

namespace tavor::platform {

namespace {

std::function<std::shared_ptr<IWebView>()>& Maker() {
    static std::function<std::shared_ptr<IWebView>()> maker;
    return maker;
}

}  // namespace

std::shared_ptr<IWebView> MakeWebView() {
    if (Maker()) return Maker()();
    return std::make_shared<RecordingWebView>();
}

void SetWebViewMaker(std::function<std::shared_ptr<IWebView>()> maker) { Maker() = std::move(maker); }

}  // namespace tavor::platform
