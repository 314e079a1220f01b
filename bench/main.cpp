// The benchmarks, then the process's peak memory, which only makes sense once they have all run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double megabytes = usage.ru_maxrss / 1024.0;  // Linux reports kilobytes
  constexpr double kFrameBufferMegabytes = 1280.0 * 720 * 4 / (1024 * 1024);
  std::printf("peak memory: %.1f MB (%.1f full 1280x720 frame buffers)\n", megabytes,
              megabytes / kFrameBufferMegabytes);
  return 0;
}
