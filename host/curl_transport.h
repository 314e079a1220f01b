#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/network.h"

namespace host {

// Both hosts' network: libcurl on one worker thread of its own, all fetches side by side.
// fetch() only queues the work and wakes the worker. Only http and https are fetched, https
// with the certificate verified, redirects followed only to http(s) and no further than the
// limits say; a body over the limit, announced or received, fails. The worker only moves
// bytes: what a sink does with a body (decoding a picture) it does on threads of its own.
// Ending the transport stops every fetch still running at once; none of them reports anything
// more.
class CurlTransport : public engine::Transport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void fetch(const std::string& url, const engine::FetchLimits& limits,
             std::shared_ptr<engine::FetchSink> sink) override;

 private:
  struct Job {
    std::string url;
    engine::FetchLimits limits;
    std::shared_ptr<engine::FetchSink> sink;
  };
  struct Transfer;

  void run();

  void* multi_;  // CURLM*, the worker's own once it runs
  std::mutex mutex_;
  std::vector<Job> queued_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace host
