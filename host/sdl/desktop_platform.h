#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/runtime.h"

namespace host {

// An address the system browser may be asked to open: http or https, with nothing in it that
// is not printable.
bool isWebAddress(std::string_view url);

// The desktop's side of the platform: addresses open in the system browser (xdg-open, started
// with the address as its one argument, never through a shell), and quitting ends the window's
// loop.
class DesktopPlatform : public engine::Platform {
 public:
  explicit DesktopPlatform(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  ~DesktopPlatform() override;

  void openUrl(const std::string& url) override;
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Collects the browser launchers that have finished, so that none lingers as a zombie.
  void reapLaunchers();
  size_t launchersRunning() const { return launchers_.size(); }

 private:
  std::string opener_;
  std::vector<pid_t> launchers_;
  bool quitRequested_ = false;
};

}  // namespace host
