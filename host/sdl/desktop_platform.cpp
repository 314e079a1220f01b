/*
 * Opens web addresses by starting a separate program for each, without waiting for it; the process
 * ids are kept until reapLaunchers() finds them finished.
 */
#include "host/sdl/desktop_platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

#include "engine/text_markup.h"

extern char** environ;

namespace host {

DesktopPlatform::~DesktopPlatform() { reapLaunchers(); }

void DesktopPlatform::openUrl(const std::string& url) {
  if (!engine::isWebAddress(url)) {
    std::cerr << "sprout: not opening " << engine::quotedExcerpt(url, 80, true)
              << ": only http and https addresses open in the browser\n";
    return;
  }
  std::string program = opener_;
  // The argument list needs writable characters, hence the copies.
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    std::cerr << "sprout: cannot start " << program << " to open " << url << ": " << std::strerror(error) << '\n';
    return;
  }
  launchers_.push_back(pid);
}

void DesktopPlatform::reapLaunchers() {
  // Zero means still running and keeps the id; a collected child or an error drops it. WNOHANG
  // keeps the window's loop from blocking.
  std::erase_if(launchers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace host
