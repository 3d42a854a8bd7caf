#pragma once
// A scripted asset source for the asset tests: assets by (bundle, asset
// name), the bundles that count as cached, and how requests end.
//
// A request ends on its poll number `pollsToFinish` (1: the first poll,
// inside the task that starts waiting, so without a frame in between),
// unless `hold` is set: held requests stay pending until `ReleaseHeld`.
// A missing asset ends with an error and none. Every request is recorded.
// Main thread only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/resources/AssetSource.h"

namespace tavor::test {

class FakeAssetSource final : public AssetSource {
public:
    struct Requested {
        AssetKind kind;
        std::string assetName;
        std::string bundleName;
    };

    void Add(const std::string& bundle, const std::string& asset, LoadedAsset value) {
        _state->assets[{bundle, asset}] = std::move(value);
    }
    void SetCached(const std::string& bundle, bool cached = true) {
        if (cached) {
            _state->cached.insert(bundle);
        } else {
            _state->cached.erase(bundle);
        }
    }
    void SetPollsToFinish(int polls) { _state->pollsToFinish = polls < 1 ? 1 : polls; }
    void SetHold(bool hold) { _state->hold = hold; }
    // Lets every held request end at its next poll.
    void ReleaseHeld() { ++_state->releases; }

    const std::vector<Requested>& Requests() const { return _state->requests; }
    std::size_t CountRequests(std::string_view assetName) const {
        std::size_t n = 0;
        for (const auto& r : _state->requests) n += r.assetName == assetName ? 1 : 0;
        return n;
    }

    std::unique_ptr<AssetRequest> LoadAssetAsync(AssetKind kind, std::string assetName,
                                                 std::string bundleName) override {
        _state->requests.push_back({kind, assetName, bundleName});
        return std::make_unique<Request>(_state, std::move(assetName), std::move(bundleName));
    }
    bool IsCached(std::string_view bundleName) const override {
        return _state->cached.find(std::string(bundleName)) != _state->cached.end();
    }

private:
    struct State {
        std::map<std::pair<std::string, std::string>, LoadedAsset> assets;
        std::set<std::string> cached;
        std::vector<Requested> requests;
        int pollsToFinish = 1;
        bool hold = false;
        int releases = 0;
    };

    class Request final : public AssetRequest {
    public:
        Request(std::shared_ptr<State> state, std::string assetName, std::string bundleName)
            : _state(std::move(state)),
              _assetName(std::move(assetName)),
              _bundleName(std::move(bundleName)),
              _release(_state->releases) {}

        bool KeepWaiting() override {
            if (_done) return false;
            ++_polls;
            const bool held = _state->hold && _state->releases == _release;
            if (held || _polls < _state->pollsToFinish) return true;
            _done = true;
            auto it = _state->assets.find({_bundleName, _assetName});
            if (it == _state->assets.end()) {
                _error = "no asset " + _assetName + " in " + _bundleName;
            } else {
                _asset = it->second;
            }
            return false;
        }
        bool IsDone() const override { return _done; }
        const std::string& Error() const override { return _error; }
        LoadedAsset Asset() const override { return _asset; }

    private:
        std::shared_ptr<State> _state;
        std::string _assetName;
        std::string _bundleName;
        int _release;
        int _polls = 0;
        bool _done = false;
        std::string _error;
        LoadedAsset _asset;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tavor::test
