#pragma once
// Content from a content server named on the command line: the asset-bundle
// loader's service information then comes from these options instead of the
// management server, and the listed bundles that are not cached in their
// current version are downloaded ("content: ..." in the log). A failed
// download opens the restart box. The options win for the whole run: they
// are the configuration's fixed content source, so the management server's
// content address, version and bundle list, whenever its answer comes, do
// not replace them (for the download here and for the login's own checks).
//
// Main thread only; the download runs as a task on the engine's runner.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/bundle/AssetBundleLoader.h"

namespace tavor {

struct ContentOptions {
    std::string url;
    int version = 1;
    std::vector<std::string> bundles;
};

class ClientContent final : public IServiceInfoStatus {
public:
    bool IsLoadedServiceInfo() const override { return true; }
    // Whether the download still runs; `Finished` ends it, with what failed
    // (empty when every listed bundle is cached and verified).
    bool Running() const { return _running; }
    void Finished(std::string error) {
        _running = false;
        _error = std::move(error);
    }
    // Once finished: why the bundles are not all cached; empty when they are.
    const std::string& Error() const { return _error; }

    // Installs the options as the service information and starts the download.
    static std::shared_ptr<ClientContent> Start(const ContentOptions& options);

private:
    bool _running = true;
    std::string _error;
};

}  // namespace tavor
