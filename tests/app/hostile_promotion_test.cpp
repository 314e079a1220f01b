// The program as a user starts it, against a promotion server whose pictures are built to hang,
// trap or fool a decoder: the link texts arrive, the failed slots show the error text, and the
// process ends soon after it quits.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/app/net_support.h"

namespace {

using namespace net_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One run of the program with `script` on its standard input; its output and diagnostic lines
// together, each with when it came, and when the process ended. A run past `limit` is killed.
struct ProgramRun {
  std::vector<std::pair<std::string, Clock::time_point>> lines;
  Clock::time_point ended;
  int status = -1;
  bool killed = false;

  // `env`: variables set over the test's own.
  ProgramRun(const std::vector<std::string>& args, const std::string& script, std::chrono::seconds limit,
             std::vector<std::string> env = {}) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
      std::string_view inherited(*e);
      auto replaced = [&](const std::string& v) { return inherited.starts_with(v.substr(0, v.find('=') + 1)); };
      if (std::none_of(env.begin(), env.end(), replaced)) envp.push_back(*e);
    }
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {  // the test's other threads are gone here: nothing but system calls
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    ssize_t written = write(in[1], script.data(), script.size());
    close(in[1]);
    if (written != ssize_t(script.size())) return;
    auto deadline = Clock::now() + limit;
    std::string pending;
    for (;;) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      pollfd p{out[0], POLLIN, 0};
      if (left <= 0 || poll(&p, 1, left) <= 0) {
        killed = true;
        break;
      }
      char buffer[4096];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, size_t(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        lines.emplace_back(pending.substr(0, end), Clock::now());
      }
    }
    close(out[0]);
    if (killed) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ended = Clock::now();
  }

  const std::string* containing(const std::string& part) const {
    for (const auto& [text, when] : lines) {
      if (text.find(part) != std::string::npos) return &text;
    }
    return nullptr;
  }
  std::optional<Clock::time_point> when(const std::string& text) const {
    for (const auto& [t, at] : lines) {
      if (t == text) return at;
    }
    return std::nullopt;
  }
};

TEST(HostilePromotion, LinksArriveFailedSlotsSaySoAndQuittingIsPrompt) {
  promo::HttpServer server;
  std::string jpeg = pictureBytes(256, 256, "jpeg");
  size_t scan = jpeg.find("\xff\xda");
  const std::string pictures[] = {
      picture_test::corpusPicture("arithmetic-197.jpg"),          // kept the last decoder busy for minutes
      jpeg.substr(0, scan + (jpeg.size() - scan) / 2),            // cut short, its length said so
      picture_test::jpegBytes(64, 48, 0x808080, {.scans = 100}),  // more scans than a decode may take
  };
  for (int k = 1; k <= 3; ++k) {
    std::string drive = "/drive/" + std::to_string(k + 3);
    server.route(drive + ".txt", body("<b>https://apps.example.org/app" + std::to_string(k) + "</b>\n", "text/plain"));
    server.route(drive + ".jpg", body(pictures[k - 1], "image/jpeg"));
  }
  const std::string script =
      "tick 200\nnet settle\nkey back\n"
      "get ExitClipe/textA1\nget ExitClipe/textA2\nget ExitClipe/textA3\nget ExitClipe/infoBox\nget ExitClipe\n"
      "tap ExitClipe/button_yes\n";
  ProgramRun run({SPROUT_BINARY, "--headless", "--promo-base", server.base()}, script, 60s);
  ASSERT_FALSE(run.killed) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(run.containing("\"text\":\"https://apps.example.org/app" + std::to_string(k) + "\\n\"")) << "link " << k;
  }
  const std::string* info = run.containing("\"name\":\"infoBox\"");
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("\"text\":\"There has been an error loading the image."), std::string::npos) << *info;
  EXPECT_FALSE(run.containing("still running"));
  const std::string* panel = run.containing("\"class\":\"Symbol3copy_4\"");
  ASSERT_TRUE(panel);
  for (const char* field : {"\"image1Ax\":false", "\"image2Ax\":false", "\"image3Ax\":false"}) {
    EXPECT_NE(panel->find(field), std::string::npos) << field << " in " << *panel;
  }
  auto quit = run.when("quit");
  ASSERT_TRUE(quit);
  // It ends within a few milliseconds; the bound leaves room for a loaded machine and the
  // sanitizers' leak check at exit.
  EXPECT_LT(run.ended - *quit, 5s);
}

// A name server that never answers: quitting does not wait for the lookup of the promotion
// server's name.
TEST(HostilePromotion, QuittingDoesNotWaitForANameLookup) {
  // Under AddressSanitizer the preloaded library comes before its run-time, which it allows so.
  std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  ProgramRun run({SPROUT_BINARY, "--headless", "--promo-base", "http://promo.example"},
                 "tick 200\nkey back\ntap ExitClipe/button_yes\n", 60s,
                 {std::string("LD_PRELOAD=") + SPROUT_STALLING_RESOLVER,
                  "ASAN_OPTIONS=" + sanitizer + (sanitizer.empty() ? "" : ":") + "verify_asan_link_order=0"});
  ASSERT_FALSE(run.killed) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  auto quit = run.when("quit");
  ASSERT_TRUE(quit);
  EXPECT_LT(run.ended - *quit, 5s);  // the lookup stalls for 30 s
}

}  // namespace
