#include "host/sdl/desktop_platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

extern char** environ;

namespace host {

bool isWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char want, char c) {
             return std::tolower(static_cast<unsigned char>(c)) == want;
           });
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7f;
  });
}

DesktopPlatform::~DesktopPlatform() { reapLaunchers(); }

void DesktopPlatform::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    std::cerr << "sprout: not opening '" << url << "': only http and https addresses open in the browser\n";
    return;
  }
  std::string program = opener_;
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
  std::erase_if(launchers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace host
