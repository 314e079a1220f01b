#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/network.h"
#include "engine/runtime.h"
#include "host/curl_transport.h"
#include "tests/engine/picture_bytes.h"
#include "tools/promo-server/http_server.h"

namespace net_test {

// A real picture of the size, in the format ("png" or "jpeg"), one colour all over.
inline std::string pictureBytes(int width, int height, const char* format, uint32_t rgb = 0x3366cc) {
  if (std::string_view(format) == "jpeg") return picture_test::jpegBytes(width, height, rgb);
  return picture_test::pngBytes(engine::BitmapData(width, height, rgb, 1.0));
}

// A real JPEG whose start-of-frame segment claims another size: its pixels are never there.
inline std::string jpegClaiming(int width, int height) {
  std::string bytes = pictureBytes(8, 8, "jpeg");
  size_t sof = bytes.find("\xff\xc0");
  bytes[sof + 5] = char(height >> 8);
  bytes[sof + 6] = char(height & 0xff);
  bytes[sof + 7] = char(width >> 8);
  bytes[sof + 8] = char(width & 0xff);
  return bytes;
}

inline promo::Response body(std::string bytes, std::string type = "application/octet-stream") {
  promo::Response r;
  r.body = std::move(bytes);
  r.contentType = std::move(type);
  return r;
}

// A body the server sends only once it is released.
inline promo::Response held(std::string bytes) {
  promo::Response r = body(std::move(bytes));
  r.held = true;
  return r;
}

inline promo::Response status(int code) {
  promo::Response r;
  r.status = code;
  r.body = "no\n";
  return r;
}

inline promo::Response redirect(std::string to) {
  promo::Response r = status(302);
  r.headers.push_back({"Location", std::move(to)});
  return r;
}

// The real transport, and the threads its fetches reported from.
class RecordingTransport : public engine::Transport {
 public:
  void fetch(const std::string& url, const engine::FetchLimits& limits,
             std::shared_ptr<engine::FetchSink> sink) override {
    curl_.fetch(url, limits, std::make_shared<Recorded>(std::move(sink), *this));
  }
  std::set<std::thread::id> reportingThreads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  struct Recorded : engine::FetchSink {
    Recorded(std::shared_ptr<engine::FetchSink> inner, RecordingTransport& t) : inner(std::move(inner)), t(t) {}
    bool abandoned() const override { return inner->abandoned(); }
    void progress(uint64_t r, uint64_t total) override { seen(), inner->progress(r, total); }
    void arrived(std::string b) override { seen(), inner->arrived(std::move(b)); }
    void failed(std::string why) override { seen(), inner->failed(std::move(why)); }
    void seen() {
      std::lock_guard lock(t.mutex_);
      t.threads_.insert(std::this_thread::get_id());
    }
    std::shared_ptr<engine::FetchSink> inner;
    RecordingTransport& t;
  };

  std::mutex mutex_;
  std::set<std::thread::id> threads_;
  host::CurlTransport curl_;
};

// A platform with the real network; the addresses it was asked to open are kept.
struct NetPlatform : engine::Platform {
  void openUrl(const std::string& url) override { opened.push_back(url); }
  void quit() override {}
  engine::Transport* transport() override { return &network; }
  RecordingTransport network;
  std::vector<std::string> opened;
};

}  // namespace net_test
