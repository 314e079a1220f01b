/*
 * Runs requests through the real transport against a local HTTP server and checks which notices
 * come back. A test routes a response, starts a request and then settles or ticks the runtime; the
 * transport reports from its own thread, and the request's callbacks run on the thread that
 * settles or ticks. Those callbacks append to a plain list of notices, which needs no lock for
 * that reason. A held response stays unanswered until the server releases it, so a test that waits
 * for its arrival must release first. The final network test builds its own runtime and platform
 * to control when each one ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>

#include "engine/bitmap.h"
#include "engine/stage.h"
#include "tests/app/app_session.h"
#include "tests/app/net_support.h"

namespace {

using engine::Request;
using namespace net_test;
using namespace std::chrono_literals;

// One runtime on the real network, and what its requests reported, in order.
class Network : public testing::Test {
 protected:
  // Members are destroyed in reverse order, so the runtime goes before the log and platform it was
  // built on, and the server goes last.
  promo::HttpServer server;
  NetPlatform platform;
  app_test::RecordedLines log;
  // An optional, so that a test can end the runtime early with reset() while its requests and the
  // server live on.
  std::optional<engine::Runtime> runtime{std::in_place, log, platform};
  std::vector<std::string> notices;
  std::shared_ptr<engine::BitmapData> picture;
  std::string text;

  // Creates the request without starting it, so a test can start it later or more than once. The
  // callbacks write into the fixture, and each arrival overwrites both `picture` and `text`.
  std::shared_ptr<Request> request(Request::Kind kind, engine::FetchLimits limits = {},
                                   const engine::DisplayObject* owner = nullptr) {
    auto r = Request::create(*runtime, owner, kind, limits);
    r->onProgress("progress", [this](uint64_t got, uint64_t total) {
      notices.push_back("progress " + std::to_string(got) + "/" + std::to_string(total));
    });
    r->onArrival("arrival", [this](Request::Arrival& a) {
      notices.push_back("arrived");
      picture = a.picture;
      text = a.body;
    });
    r->onFailure("failure", [this](const std::string& why) { notices.push_back("failed: " + why); });
    return r;
  }

  std::string url(const std::string& path) { return server.base() + path; }
  // False when something is still in flight after ten seconds, which is why callers assert on it
  // before reading any result.
  bool settle() { return runtime->settleNetwork(10s); }
  // Gives an empty string when there are no notices, so a prefix check fails cleanly where back()
  // on an empty vector would be undefined.
  std::string last() { return notices.empty() ? "" : notices.back(); }
};

TEST_F(Network, TextArrivesOnTheMainThreadWithProgressFirst) {
  server.route("/a.txt", body("<b>https://example.org/</b>", "text/plain"));
  auto r = request(Request::Kind::Text);
  r->start(url("/a.txt"));
  EXPECT_TRUE(r->running());
  EXPECT_EQ(runtime->network()->inFlight(), 1);
  EXPECT_TRUE(notices.empty());  // nothing runs before the main thread takes it
  ASSERT_TRUE(settle());
  EXPECT_EQ(last(), "arrived");
  EXPECT_EQ(text, "<b>https://example.org/</b>");
  // The body is 27 bytes long, so the last progress has both numbers equal. It is searched for
  // anywhere in the list because the number of progress notices is not fixed.
  EXPECT_NE(std::find(notices.begin(), notices.end(), "progress 27/27"), notices.end());
  EXPECT_FALSE(r->running());
  EXPECT_EQ(runtime->network()->inFlight(), 0);
  EXPECT_EQ(platform.network.reportingThreads().count(std::this_thread::get_id()), 0u);
}

TEST_F(Network, PicturesAreDecodedOffTheMainThread) {
  server.route("/p.png", body(pictureBytes(40, 30, "png"), "image/png"));
  // 2048 is the largest side the decoder accepts (a bigger one fails with "at most 2048"), so this
  // picture sits exactly on the limit.
  server.route("/p.jpg", body(pictureBytes(2048, 16, "jpeg"), "image/jpeg"));
  for (const char* path : {"/p.png", "/p.jpg"}) {
    auto r = request(Request::Kind::Picture, {.maxBytes = 2 << 20});
    r->start(url(path));
    ASSERT_TRUE(settle());
    ASSERT_EQ(last(), "arrived") << path;
    ASSERT_TRUE(picture);
  }
  // `picture` holds the latest arrival, so these sizes are those of the JPEG, the second path in
  // the loop.
  EXPECT_EQ(picture->width(), 2048);
  EXPECT_EQ(picture->height(), 16);
  EXPECT_EQ(platform.network.reportingThreads().count(std::this_thread::get_id()), 0u);
}

TEST_F(Network, ProgressWithNoAnnouncedLengthHasTotalZero) {
  promo::Response unannounced = body(std::string(3000, 'x'));
  unannounced.length = promo::Response::Length::None;
  server.route("/u", unannounced);
  auto r = request(Request::Kind::Bytes);
  r->start(url("/u"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(last(), "arrived");
  EXPECT_EQ(text.size(), 3000u);
  for (const auto& n : notices) {
    if (n.rfind("progress", 0) == 0) {
      // Compares from the slash on: "progress 1500/0" gives "/0", whatever the count before it.
      EXPECT_EQ(n.substr(n.find('/')), "/0") << n;
    }
  }
}

struct BadCase {
  const char* name;
  promo::Response response;
  const char* says;  // in the failure's reason
};

// Every way the server or its content may be wrong ends in one failure notice, with a reason.
TEST_F(Network, EveryBadAnswerIsOneFailure) {
  // 3 << 20 is 3,145,728 bytes, over the cap of 2 << 20 (2,097,152) used below. With only 1000
  // announced, reading ends there, so the expected reason is the decoder's and not the cap's.
  promo::Response larger = body(std::string(3 << 20, 'x'));
  larger.length = promo::Response::Length::Announced;
  larger.announced = 1000;  // far less than is sent
  // With no length to refuse up front, the cap can only be noticed by counting bytes as they come
  // in.
  promo::Response unannouncedHuge = body(std::string(3 << 20, 'x'));
  unannouncedHuge.length = promo::Response::Length::None;
  // Cut in half below: the PNG signature survives, so the failure must come from the PNG decoder
  // and not from format detection.
  std::string png = pictureBytes(64, 64, "png");
  const BadCase cases[] = {
      {"404", status(404), "404"},
      {"500", status(500), "500"},
      {"random bytes after a JPEG signature", body(std::string("\xff\xd8\xff\x13garbage\x01\x02", 13)), "bad JPEG"},
      {"noise", body([] {
         // The fixed seed gives the same bytes on every run, so the noise cannot begin with a
         // picture signature by chance on one of them.
         std::mt19937 bits(7);
         std::string s(5000, 0);
         for (char& c : s) c = char(bits());
         return s;
       }()), "not a PNG or JPEG"},
      {"huge JPEG header", body(jpegClaiming(30000, 30000)), "at most 2048"},
      {"truncated PNG", body(png.substr(0, png.size() / 2)), "PNG"},
      {"larger than announced", larger, "not a PNG or JPEG"},
      {"announced over the cap", body(std::string(3 << 20, 'x')), "larger than"},
      {"no length, over the cap", unannouncedHuge, "larger than"},
      {"redirect to a file", redirect("file:///etc/passwd"), "file"},
      {"redirect to another scheme", redirect("ftp://127.0.0.1/x"), "ftp"},
  };
  for (const BadCase& c : cases) {
    // The case's index is its path, "/0" for the first and "/1" for the next. This works only
    // because `c` is a reference into the array.
    std::string path = "/" + std::to_string(&c - cases);
    server.route(path, c.response);
    notices.clear();
    auto r = request(Request::Kind::Picture, {.maxBytes = 2 << 20});
    r->start(url(path));
    ASSERT_TRUE(settle()) << c.name;
    ASSERT_EQ(last().rfind("failed: ", 0), 0u) << c.name << ": " << last();
    EXPECT_NE(last().find(c.says), std::string::npos) << c.name << ": " << last();
    // Progress may come before the failure, so only the failure notices are counted. The list was
    // cleared for this case, so the count is its own.
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(), [](auto& n) { return n.rfind("failed", 0) == 0; }), 1)
        << c.name;
  }
}

TEST_F(Network, RedirectsAreFollowedThreeTimesAtMost) {
  server.route("/end", body("here"));
  // Each /rN redirects to the one below and /r1 to /end. From /r3 the path is r3, r2, r1, end,
  // which is three redirects; /r4 needs a fourth.
  for (int i = 1; i <= 4; ++i) server.route("/r" + std::to_string(i), redirect(i == 1 ? "/end" : "/r" + std::to_string(i - 1)));
  auto r = request(Request::Kind::Text);
  r->start(url("/r3"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(last(), "arrived");
  EXPECT_EQ(text, "here");
  // Starts the same finished request again; its callbacks stay registered for the second run.
  r->start(url("/r4"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(last().rfind("failed: ", 0), 0u) << last();
}

TEST_F(Network, OnlyWebAddressesAreFetched) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/", "", "http://a b"}) {
    notices.clear();
    auto r = request(Request::Kind::Text);
    r->start(address);
    ASSERT_TRUE(settle());
    // Compares the whole list, so a progress notice or a second failure would fail too. The last
    // address has a valid scheme but a space in its host.
    EXPECT_EQ(notices, std::vector<std::string>{"failed: not an http or https address"}) << address;
  }
}

TEST_F(Network, SilentAndSlowServersEndAtTheTimeOut) {
  promo::Response silent;
  silent.silent = true;
  promo::Response slow = body(std::string(100, 'x'));
  // At a second per byte the 100 bytes would take 100 seconds. Data keeps trickling in, so only a
  // limit on the total time, not one on silence, can end it at 300 ms.
  slow.msPerByte = 1000;
  server.route("/silent", silent);
  server.route("/slow", slow);
  for (const char* path : {"/silent", "/slow"}) {
    notices.clear();
    auto r = request(Request::Kind::Text, {.totalTimeoutMs = 300});
    r->start(url(path));
    ASSERT_TRUE(settle());
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(last().find("imed out"), std::string::npos) << path << ": " << last();
  }
}

// A response the server holds back: the main thread goes on ticking while it waits, and the
// worker is the only thread that ever reports.
TEST_F(Network, TheMainThreadNeverWaitsOnTheNetwork) {
  server.route("/held", held("late"));
  auto r = request(Request::Kind::Text);
  r->start(url("/held"));
  // Waits up to five seconds for the request to reach the server; otherwise the ticks below could
  // all pass before anything was being held.
  for (int i = 0; i < 500 && server.requests("/held") == 0; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(server.requests("/held"), 1);
  for (int i = 0; i < 240; ++i) runtime->tick();  // ten seconds of app time while the server holds on
  // A zero wait only polls: it returns at once, with false because the held request is still in
  // flight.
  EXPECT_FALSE(runtime->settleNetwork(0ms));
  EXPECT_TRUE(r->running());
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "arrived"), 0);
  server.release();
  ASSERT_TRUE(settle());
  EXPECT_EQ(text, "late");
  auto threads = platform.network.reportingThreads();
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(Network, HttpsVerifiesTheCertificate) {
  if (std::system("command -v openssl >/dev/null") != 0) GTEST_SKIP() << "openssl is not installed";
  // The process id in the name keeps test runs at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("sprout-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  // The certificate signs itself and lasts one day; -nodes leaves the key without a passphrase, so
  // the server can start unattended.
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                         " -out " + cert + " >/dev/null 2>&1")
                            .c_str()),
            0);
  // A TLS server with a certificate nobody vouches for: the fetch must refuse it.
  int port = promo::HttpServer().port();  // a port that was free a moment ago
  // The & puts the server in the background, so system() returns at once, and $! saves its process
  // id for the kill below.
  std::string serve = "openssl s_server -quiet -www -accept 127.0.0.1:" + std::to_string(port) + " -key " + key +
                      " -cert " + cert + " >/dev/null 2>&1 & echo $! > " + (dir / "pid").string();
  ASSERT_EQ(std::system(serve.c_str()), 0);
  std::string pid;
  std::ifstream(dir / "pid") >> pid;
  auto r = request(Request::Kind::Text);
  std::string why;
  for (int attempt = 0; attempt < 50; ++attempt) {  // until the server listens
    notices.clear();
    r->start("https://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(settle());
    // Tries again only while the reason speaks of connecting, in either case of the first letter.
    // The first other outcome is the one to judge.
    if (last().find("onnect") == std::string::npos) break;
    std::this_thread::sleep_for(100ms);
  }
  // Stops the server and removes its files before the last checks, because a failing ASSERT
  // returns from the test at once.
  std::system(("kill " + pid).c_str());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(last().rfind("failed: ", 0), 0u) << last();
  EXPECT_NE(last().find("certificate"), std::string::npos) << last();
}

TEST_F(Network, NoticesOfAGoneOrRestartedRequestAreDropped) {
  server.route("/held", held("first"));
  server.route("/now", body("second"));
  auto gone = request(Request::Kind::Text);
  gone->start(url("/held"));
  auto restarted = request(Request::Kind::Text);
  restarted->start(url("/held"));
  restarted->start(url("/now"));  // replaces the held one
  // Three starts but two in flight, since the restart took the place of the held fetch. Dropping
  // `gone` then leaves one.
  EXPECT_EQ(runtime->network()->inFlight(), 2);
  gone.reset();
  EXPECT_EQ(runtime->network()->inFlight(), 1);
  server.release();
  ASSERT_TRUE(settle());
  std::this_thread::sleep_for(200ms);  // let the held answers come in, to be dropped
  // Gives the late answers a chance to be delivered, so that the checks below would catch one that
  // was not dropped.
  runtime->tick();
  EXPECT_EQ(text, "second");
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "arrived"), 1);
}

TEST_F(Network, NoticesForAnOwnerOffTheStageAreDropped) {
  server.route("/a", body("a"));
  // The shared pointer keeps the owner alive after its removal, so what drops the notice is that
  // it is off the stage, not that it is gone.
  auto owner = std::make_shared<engine::Container>();
  runtime->stage().addChild(owner);
  auto r = request(Request::Kind::Text, {}, owner.get());
  r->start(url("/a"));
  runtime->stage().removeChild(*owner);
  ASSERT_TRUE(settle());
  EXPECT_EQ(text, "");
  // The request still comes to an end, although none of its callbacks ran.
  EXPECT_FALSE(r->running());
}

TEST_F(Network, ASessionEndingWithFetchesInFlightDropsTheirNotices) {
  server.route("/held", held("after"));
  auto r = request(Request::Kind::Text);
  r->start(url("/held"));
  runtime.reset();
  // Released only after the runtime has ended, so the answer comes back with no runtime left to
  // take it.
  server.release();
  std::this_thread::sleep_for(200ms);
  r.reset();  // the request outlives its runtime, and goes quietly
  EXPECT_TRUE(notices.empty());
}

// A picture decoder that stalls until it is let go (or for 20 s at most), in place of the real
// one; it says when it has begun and when it has returned.
struct StallingDecoder {
  // Guards the three flags, which are set on the decoding thread and by the test; each only ever
  // goes from false to true.
  std::mutex mutex;
  std::condition_variable changed;
  bool begun = false, released = false, returned = false;

  // The returned function holds its own share of the decoder, because a decode may still be
  // running when the runtime is gone.
  static engine::Network::PictureDecoder in(std::shared_ptr<StallingDecoder> self) {
    return [self](std::string_view bytes, std::string& error, const engine::DecodeLimits& limits) {
      std::unique_lock lock(self->mutex);
      self->begun = true;
      self->changed.notify_all();
      // The condition also covers a release that came before this wait began, as well as spurious
      // wake-ups.
      self->changed.wait_for(lock, 20s, [&] { return self->released; });
      // The real decode runs unlocked so that release() and waitFor() are not blocked by it.
      lock.unlock();
      auto picture = engine::decodePicture(bytes, error, limits);
      lock.lock();
      self->returned = true;
      self->changed.notify_all();
      return picture;
    };
  }
  // The member pointer picks which flag to wait for. Returns false if it is not set within ten
  // seconds.
  bool waitFor(bool StallingDecoder::*what) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return this->*what; });
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

// While a picture decodes, a text fetched after it arrives; the session and its transport then
// end without waiting for the decode or for a response the server holds back, and what the
// decode reports afterwards goes nowhere.
TEST(NetworkEnd, NeitherTextsNorTheEndWaitForADecode) {
  promo::HttpServer server;
  server.route("/p.jpg", body(pictureBytes(16, 16, "jpeg")));
  server.route("/a.txt", body("text"));
  server.route("/held", held("late"));
  // Held by pointer, like the runtime, so that the test can end both at a chosen moment and time
  // it.
  auto platform = std::make_unique<NetPlatform>();
  app_test::RecordedLines log;
  auto runtime = std::make_unique<engine::Runtime>(log, *platform);
  auto decoder = std::make_shared<StallingDecoder>();
  runtime->network()->setPictureDecoder(StallingDecoder::in(decoder));
  std::vector<std::string> notices;
  auto request = [&](Request::Kind kind, const std::string& path) {
    auto r = Request::create(*runtime, nullptr, kind);
    // `path` is copied because the callback outlives this call; `notices` is referred to and must
    // outlive the requests.
    r->onArrival("arrival", [&notices, path](Request::Arrival&) { notices.push_back(path + " arrived"); });
    r->onFailure("failure", [&notices, path](const std::string& why) { notices.push_back(path + " failed: " + why); });
    r->start(server.base() + path);
    return r;
  };
  auto picture = request(Request::Kind::Picture, "/p.jpg");
  // Without this the text could arrive first merely because the decode had not begun, which would
  // prove nothing.
  ASSERT_TRUE(decoder->waitFor(&StallingDecoder::begun));
  auto text = request(Request::Kind::Text, "/a.txt");
  // Polls for the first notice, up to about five seconds. Waiting for everything to settle would
  // hang on the stalled picture.
  for (int i = 0; i < 100 && notices.empty(); ++i) runtime->settleNetwork(50ms);
  EXPECT_EQ(notices, std::vector<std::string>{"/a.txt arrived"});
  EXPECT_TRUE(picture->running());
  auto late = request(Request::Kind::Text, "/held");
  for (int i = 0; i < 500 && server.requests("/held") == 0; ++i) std::this_thread::sleep_for(10ms);

  auto ending = std::chrono::steady_clock::now();
  // The runtime goes first because it uses the transport that the platform owns.
  runtime.reset();
  platform.reset();
  auto ended = std::chrono::steady_clock::now() - ending;
  // Far above what it takes (a few milliseconds), far below the decode's 20 s.
  EXPECT_LT(ended, 3s);
  decoder->release();
  // `returned` is set just before the decoder hands back its picture, so a further pause is needed
  // for the report itself.
  ASSERT_TRUE(decoder->waitFor(&StallingDecoder::returned));
  std::this_thread::sleep_for(100ms);  // for the decode's thread to report, to nobody
  picture.reset();
  late.reset();
  EXPECT_EQ(notices, std::vector<std::string>{"/a.txt arrived"});
}

TEST(PictureHeader, SizeIsReadWithoutDecoding) {
  EXPECT_EQ(engine::pictureSize(pictureBytes(33, 7, "png"))->width, 33);
  EXPECT_EQ(engine::pictureSize(pictureBytes(33, 7, "jpeg"))->height, 7);
  // The pixels are 8 by 8, so these numbers can only come from the header; the unequal sides would
  // reveal a swap of width and height.
  auto huge = engine::pictureSize(jpegClaiming(30000, 20000));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->width, 30000);
  EXPECT_EQ(huge->height, 20000);
  // Each input ends, or starts its scan data, before a size is given. The lengths are spelled out
  // because one string has a zero byte in it, which would otherwise cut it short.
  for (std::string bad : {std::string(), std::string("\xff\xd8\xff"), std::string("\x89PNG\r\n\x1a\n", 8),
                          std::string("\xff\xd8\xff\xda\x00\x02", 6), pictureBytes(8, 8, "jpeg").substr(0, 20)}) {
    EXPECT_FALSE(engine::pictureSize(bad));
  }
}

}  // namespace
