// What a frame tick costs with the exit panel open while its six requests trickle in from a
// slow server, beside the same tick with no server at all: the network must not show in it.
// Each figure is also given against one full frame buffer copy (`x_memcpy`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_support.h"
#include "host/curl_transport.h"
#include "host/session.h"
#include "shell/root_timeline.h"
#include "tools/promo-server/http_server.h"

namespace {

using bench::Clock;

struct NetworkPlatform : bench::IdlePlatform {
  engine::Transport* transport() override { return &network; }
  host::CurlTransport network;
};

// range(0): 1 with a server that sends one byte every 50 ms, 0 with none listening.
void BM_PanelTickDuringSlowServer(benchmark::State& state) {
  promo::HttpServer server;
  promo::Response slow;
  slow.body = std::string(4000, 'x');
  slow.msPerByte = 50;
  for (const char* path : {"/drive/4.txt", "/drive/5.txt", "/drive/6.txt", "/drive/4.jpg", "/drive/5.jpg",
                           "/drive/6.jpg"}) {
    server.route(path, slow);
  }
  bench::QuietLog log;
  NetworkPlatform platform;
  host::Options options;
  options.promoBase = state.range(0) ? server.base() : "http://127.0.0.1:0";
  host::Session session(options, log, platform);
  engine::Runtime& runtime = session.runtime();
  for (int i = 0; i < 200; ++i) runtime.tick();
  session.stage().keyDown("back");
  bench::FrameBufferCopy copy;
  double tickSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    runtime.tick();
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    tickSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
  }
  state.counters["tick_us"] = benchmark::Counter(tickSeconds * 1e6 / double(state.iterations()));
  state.counters["x_memcpy"] = benchmark::Counter(tickSeconds / copySeconds);
  state.counters["in_flight"] = benchmark::Counter(runtime.network()->inFlight());
}
BENCHMARK(BM_PanelTickDuringSlowServer)->ArgName("slow_server")->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
