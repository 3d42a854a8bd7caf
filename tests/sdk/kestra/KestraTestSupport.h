#pragma once
// A fresh engine, bridge and native stand-in per test.
#include <memory>

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/PlatformUtil.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/kestra/KestraSDK.h"
#include "sdk/kestra/NativeBridgeImpl.h"

namespace tavor::kestra {

// The bridge, the SDK component and a recording native stand-in, fresh for
// each test; the engine is the caller's to reset first. The stand-in
// records every command and, unless told otherwise, answers nothing.
struct KestraStandInScope {
    void Install() {
        platform::NativeMessages::ResetForTests();
        NativeBridgeImpl::ResetForTests();
        KestraSDK::ResetForTests();
        platform::PlatformUtil::SetCurrent(platform::PhonePlatform::Android);
        native = std::make_shared<platform::KestraNativeStandIn>();
        native->SetAnswering(false);
        platform::SetNativeCode(native);
        KestraSDK::Setup();
    }
    void Remove() {
        platform::SetNativeCode(nullptr);
        platform::PlatformUtil::SetCurrent(platform::PhonePlatform::Android);
        platform::NativeMessages::ResetForTests();
        NativeBridgeImpl::ResetForTests();
        KestraSDK::ResetForTests();
    }
    std::shared_ptr<platform::KestraNativeStandIn> native;
};

class KestraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        scope.Install();
        native = scope.native;
        engine::Debug::Clear();
    }
    void TearDown() override {
        scope.Remove();
        engine::Engine::ResetForTests();
    }

    using Json = platform::KestraNativeStandIn::Json;

    // Delivers what the native half posted, through one engine frame.
    void Pump() { engine::Engine::Instance().RunFrames(1); }
    void Send(const std::string& callback, Json params) {
        native->Answer(callback, std::move(params));
        Pump();
    }
    std::string LastCommandText() const { return native->Commands().back().dump(); }
    std::string LastCallbackId() const { return native->Commands().back()["callback"].get<std::string>(); }

    KestraStandInScope scope;
    std::shared_ptr<platform::KestraNativeStandIn> native;
    NativeBridgeImpl& bridge() { return NativeBridgeImpl::Instance(); }
};

// Records every event.
class RecordingHandler : public KestraEventHandler {
public:
    std::vector<std::string> events;
    std::vector<KestraError> errors;
    std::shared_ptr<BaaSUser> lastUser;
    WalletMap lastWallets;

    void OnBaaSAuthStart() override { events.push_back("start"); }
    void OnBaaSAuthUpdate(const std::shared_ptr<BaaSUser>& user) override {
        events.push_back("update");
        lastUser = user;
    }
    void OnBaaSAuthError(const KestraError& e) override {
        events.push_back("authError");
        errors.push_back(e);
    }
    void OnHalvernAccountAuthError(const KestraError& e) override {
        events.push_back("accountError");
        errors.push_back(e);
    }
    void OnVirtualCurrencyPurchaseProcessSuccess(const WalletMap& wallets) override {
        events.push_back("purchaseSuccess");
        lastWallets = wallets;
    }
    void OnVirtualCurrencyPurchaseProcessError(const KestraError& e) override {
        events.push_back("purchaseError");
        errors.push_back(e);
    }
    void OnVirtualCurrencyPurchaseHasPendingPurchase() override { events.push_back("pending"); }
    void OnPendingAuthorizationByHalvernAccount2() override { events.push_back("pendingAuth"); }
    void OnPendingSwitchByHalvernAccount2() override { events.push_back("pendingSwitch"); }
};

}  // namespace tavor::kestra
