#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/runtime.h"
#include "host/curl_transport.h"

namespace host {

// The desktop's side of the platform: addresses open in the system browser (xdg-open, started
// with the address as its one argument, never through a shell), quitting ends the window's
// loop, and fetches go through libcurl on a worker thread.
class DesktopPlatform : public engine::Platform {
 public:
  explicit DesktopPlatform(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  ~DesktopPlatform() override;

  void openUrl(const std::string& url) override;
  void quit() override { quitRequested_ = true; }
  engine::Transport* transport() override { return &network_; }
  bool quitRequested() const { return quitRequested_; }

  // Collects the browser launchers that have finished, so that none lingers as a zombie.
  void reapLaunchers();
  size_t launchersRunning() const { return launchers_.size(); }

 private:
  std::string opener_;
  CurlTransport network_;
  std::vector<pid_t> launchers_;
  bool quitRequested_ = false;
};

}  // namespace host
