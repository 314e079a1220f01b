#pragma once

// What every bench here shares: a log and a platform that do nothing, and the yardstick that
// frame costs are divided by.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/runtime.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class QuietLog : public engine::EventLog {
 public:
  void write(std::string_view) override {}
};

class IdlePlatform : public engine::Platform {
 public:
  void openUrl(const std::string&) override {}
  void quit() override {}
};

// One frame buffer copied, timed; the yardstick every figure here is divided by.
class FrameBufferCopy {
 public:
  FrameBufferCopy() : from_(kBytes, 0x5a), to_(kBytes) {}
  double seconds() {
    auto start = Clock::now();
    std::memcpy(to_.data(), from_.data(), kBytes);
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  static constexpr size_t kBytes = 1280 * 720 * 4;
  std::vector<unsigned char> from_, to_;
};

}  // namespace bench
