/*
 * Records attribution events in memory and passes the player's opt-out to an installed sender.
 * SetEnabled needs Init first, while the two event methods depend only on the stored opt-out and
 * GDPR flags, read at each call.
 */
#include "sdk/services/AttributionWrapper.h"

#include "foundation/prefs/Configuration.h"

namespace tavor {

void AttributionWrapper::Init() {
    if (_initialized) return;
    _initialized = true;
    ++_initCount;
}

void AttributionWrapper::SetEnabled(bool enabled, const std::string& baasUserId) {
    if (!_initialized) return;
    _enabled = enabled;
    // The new state is kept even without a sender; only the message is skipped.
    if (!_optOutSender) return;
    com::ostrum::brisa::kvend::common::model::protocol::SetOptOutMsg message;
    message.set_isoptout(Configuration::OptOut());
    message.set_baasuserid(baasUserId);
    _optOutSender(message);
}

void AttributionWrapper::SendVexaLinkEvent(int linked) {
    if (Configuration::OptOut() || Configuration::GDPR()) return;
    _linkEvents.push_back(linked);
}

void AttributionWrapper::SendPurchaseEvent(double usdPrice) {
    if (Configuration::OptOut() || Configuration::GDPR()) return;
    _purchaseEvents.push_back(usdPrice);
}

}  // namespace tavor
