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
    // Whether the download still runs; `Finished` ends it.
    bool Running() const { return _running; }
    void Finished() { _running = false; }

    // Installs the options as the service information and starts the download.
    static std::shared_ptr<ClientContent> Start(const ContentOptions& options);

private:
    bool _running = true;
};

}  // namespace tavor
