// The sample promotion server: serves the files of DIR/drive as /drive/NAME on 127.0.0.1, and
// prints its base address on the first line of standard output once it listens. Runs until
// SIGINT or SIGTERM.
//   sprout-promo-server DIR [PORT]      (PORT 0 or none: any free port)
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/promo-server/http_server.h"

namespace fs = std::filesystem;

namespace {

std::string contentTypeOf(const fs::path& file) {
  auto ext = file.extension().string();
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".png") return "image/png";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: sprout-promo-server DIR [PORT]\n";
    return 2;
  }
  int port = argc == 3 ? std::atoi(argv[2]) : 0;
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts, so all inherit it

  try {
    promo::HttpServer server(port);
    // The files are read once, at start: only what lies in the folder is ever served.
    std::error_code ec;
    int served = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(argv[1]) / "drive", ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream body;
      body << in.rdbuf();
      promo::Response response;
      response.contentType = contentTypeOf(entry.path());
      response.body = body.str();
      server.route("/drive/" + entry.path().filename().string(), std::move(response));
      ++served;
    }
    if (ec || served == 0) {
      std::cerr << "sprout-promo-server: nothing to serve in " << argv[1] << "/drive\n";
      return 1;
    }
    std::cout << server.base() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
  } catch (const std::exception& e) {
    std::cerr << "sprout-promo-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
