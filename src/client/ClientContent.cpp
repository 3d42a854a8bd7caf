#include "client/ClientContent.h"

#include <optional>
#include <utility>

#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"

namespace tavor {

namespace {

// Initialises the loader, then downloads what is not cached in its current
// version. (A free function: clang 14 cannot emit a coroutine that is a
// member with external linkage under the sanitizers.)
engine::Task DownloadContent(std::shared_ptr<ClientContent> content) {
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    while (loader->IsInitializing()) co_await engine::NextFrame();
    std::optional<std::vector<std::string>> missing;
    std::string error;
    if (loader->Initialized()) {
        // The assembly's asset source follows the loader: from now on
        // lookups and sounds load through it, downloadable bundles once they
        // are cached.
        engine::Debug::Log("content: assets load from the asset-bundle loader");
        missing = loader->BundlesToDownload();
    }
    if (!missing) {
        error = "the asset-bundle loader is not initialised";
        engine::Debug::LogError("content: " + error + "; nothing is downloaded");
    } else if (missing->empty()) {
        engine::Debug::Log("content: all " + std::to_string(Configuration::DownloadableAssetBundles()->size()) +
                           " bundles are cached");
    } else {
        engine::Debug::Log("content: downloading " + std::to_string(missing->size()) + " bundles, " +
                           std::to_string(loader->GetTotalSizeOfAssetBundles(*missing)) + " bytes");
        AssetBundleDownloadOperation job(Configuration::CdnUrl(),
                                         std::to_string(Configuration::AssetBundleVersion()), *missing, false);
        while (job.keepWaiting()) co_await engine::NextFrame();
        if (job.Error().empty()) {
            engine::Debug::Log("content: " + std::to_string(missing->size()) + " bundles downloaded and verified");
        } else {
            error = job.Error();
            // What the data-download screen does with a failed job.
            AssetBundleUtils::OpenRestartPopup(job.ErrorCode());
        }
    }
    content->Finished(std::move(error));
}

}  // namespace

std::shared_ptr<ClientContent> ClientContent::Start(const ContentOptions& options) {
    // Fixed for the run: the management server's answer, whenever it comes,
    // does not replace it.
    Configuration::SetFixedContentSource(Configuration::ContentSource{options.url, options.version, options.bundles});
    auto content = std::make_shared<ClientContent>();
    std::weak_ptr<ClientContent> weak = content;
    AssetBundleLoader::SetServiceInfoFinder([weak]() -> const IServiceInfoStatus* { return weak.lock().get(); });
    engine::Debug::Log("content: from " + options.url + ", version " + std::to_string(options.version) + ", " +
                       std::to_string(options.bundles.size()) +
                       " bundles (the management server's content address, version and list are not used)");
    engine::Engine::Instance().tasks().Start(DownloadContent(content));
    return content;
}

}  // namespace tavor
