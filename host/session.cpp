#include "host/session.h"

#include "engine/art_library.h"
#include "shell/app.h"

namespace host {

Session::Session(const Options& options, engine::EventLog& log, engine::Platform& platform)
    : runtime_(std::make_unique<engine::Runtime>(log, platform, options.seed)) {
  std::string assets = assetDirectory();
  runtime_->soundLibrary().loadManifest(assets + "/sounds/sounds.tsv", log);
  engine::ArtLibrary::setDirectory(assets, log);
  shell::AppSettings settings;
  if (!options.promoBase.empty()) settings.promoBase = options.promoBase;
  root_ = shell::startApp(*runtime_, settings, nullptr);
}

Session::~Session() = default;

}  // namespace host
