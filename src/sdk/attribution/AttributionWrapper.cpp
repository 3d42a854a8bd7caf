/*
 * Passes purchase and account-link events and the privacy switches on to an injected attribution
 * client. Init builds the configuration, starts the client and reads its device id; until it has
 * run, the event senders and SetEnabled return without touching the client. Events go through
 * MayTrack, which reads the stored flags each time, so a changed choice takes effect at the next
 * event.
 */
#include "sdk/attribution/AttributionWrapper.h"

#include "foundation/prefs/Configuration.h"

namespace tavor {

AttributionWrapper::AttributionWrapper() : _client(std::make_shared<platform::RecordingAttributionClient>()) {}

void AttributionWrapper::SetClient(std::shared_ptr<platform::IAttributionClient> client) {
    // Keeps _client non-null, since Client() and the calls through it dereference it unchecked.
    _client = client ? std::move(client) : std::make_shared<platform::RecordingAttributionClient>();
}

void AttributionWrapper::Init() {
    if (IsInitialized_) return;
    platform::AttributionConfig config;
    config.appToken = Configuration::AttributionAppToken();
    config.environment = "production";
    if (const auto secret = Configuration::AttributionAppSecret()) config.appSecret = *secret;
    config.logHandler = [](const std::string&) {};
    _client->Start(config);
    attributionAdId_ = _client->DeviceId();
    // The answer holds only a weak pointer to the string and never `this`, so one that arrives
    // after the wrapper is gone finds nothing to lock and is dropped.
    std::weak_ptr<std::string> slot = googleAdId_;
    _client->RequestGoogleAdId([slot](const std::string& adId) {
        if (auto held = slot.lock()) *held = adId;
    });
    // Set without waiting for the advertising id, so googleAdId_ may still be empty when
    // SetEnabled sends it.
    IsInitialized_ = true;
}

void AttributionWrapper::SetEnabled(bool enabled, const std::string& baasUserId) {
    if (!IsInitialized_) return;
    _client->SetEnabled(enabled);
    if (!_optOutSender) return;
    com::ostrum::brisa::kvend::common::model::protocol::SetOptOutMsg message;
    message.set_isoptout(Configuration::OptOut());
    message.set_baasuserid(baasUserId);
    message.set_attributionadid(attributionAdId_);
    message.set_idfa(idfa_);
    message.set_adid(*googleAdId_);
    _optOutSender(message);
}

void AttributionWrapper::SetOfflineMode(bool enabled) {
    // Drops true and false alike, so the client stays in the mode it had.
    if (Configuration::OptOut() || Configuration::GDPR()) return;
    _client->SetOfflineMode(enabled);
}

bool AttributionWrapper::MayTrack() const {
    // A client never started would only drop the event (or keep it before
    // any agreement): events wait for the start.
    return IsInitialized_ && !Configuration::OptOut() && !Configuration::GDPR();
}

void AttributionWrapper::SendPurchaseEvent(double price) {
    if (!MayTrack()) return;
    platform::AttributionEvent event;
    event.token = PurchaseEventToken;
    event.revenue = price;
    event.currency = "USD";
    _client->TrackEvent(event);
}

void AttributionWrapper::SendLinkEvent(const char* token, const char* key, bool isLinked) {
    if (!MayTrack()) return;
    platform::AttributionEvent event;
    event.token = token;
    // SendFBLinkEvent(true) arrives here as key "fb_link" and sends the value "1"; an unlink sends
    // "0".
    event.callbackParameters[key] = isLinked ? "1" : "0";
    _client->TrackEvent(event);
}

void AttributionWrapper::SendVexaLinkEvent(bool isLinked) { SendLinkEvent(VexaLinkEventToken, "vexa_link", isLinked); }
void AttributionWrapper::SendZinnetLinkEvent(bool isLinked) {
    SendLinkEvent(ZinnetLinkEventToken, "zinnet_link", isLinked);
}
void AttributionWrapper::SendFBLinkEvent(bool isLinked) { SendLinkEvent(FBLinkEventToken, "fb_link", isLinked); }

}  // namespace tavor
