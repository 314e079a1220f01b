/*
 * Fetches bodies with libcurl's multi interface on one worker thread. Callers append jobs under
 * the mutex and wake the worker; run() swaps the queue out, turns each job into a Transfer, drives
 * them together and lets finish() tell the sink the outcome. The mutex guards the queue and the
 * stop flag, while the transfers live on the worker's own stack and need no lock. Sink calls
 * therefore come from the worker thread. Shutdown must set the flag, wake and join the worker
 * before the multi handle is freed.
 */
#include "host/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <csignal>
#include <list>

namespace host {

namespace {

// Shared by all transports in the process, so a second one neither repeats curl's global setup nor
// sets the signal handler again.
std::once_flag curlReady;

// Prefers curl's detailed message for this transfer and falls back to the generic text for the
// code when the buffer is still empty.
std::string failureText(CURLcode code, const char* detail) {
  return detail[0] ? std::string(detail) : std::string(curl_easy_strerror(code));
}

}  // namespace

// One fetch on the worker: its easy handle and the body so far.
struct CurlTransport::Transfer {
  // Owned here. It must be taken off the multi handle before the destructor cleans it up, which is
  // why run() erases transfers through its remove helper.
  CURL* easy = nullptr;
  std::shared_ptr<engine::FetchSink> sink;
  size_t maxBytes = 0;
  std::string body;
  // Set by write() when it refuses a chunk, because curl reports that refusal as a plain write
  // error and finish() needs to know the real reason.
  bool tooLarge = false;
  // Curl writes here through a raw pointer for as long as the handle lives. The destructor body
  // runs before the members go, so the buffer outlasts the handle.
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Curl's body callback. Returning fewer bytes than were offered makes curl end the transfer, so
  // 0 is the way to stop it.
  static size_t write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (t->sink->abandoned()) return 0;
    // The body never grows past maxBytes, so the subtraction cannot wrap, whereas adding n to the
    // size could. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11 fails.
    if (n > t->maxBytes - t->body.size()) {
      t->tooLarge = true;
      return 0;
    }
    t->body.append(data, n);
    return n;
  }

  // A non-zero return makes curl abort the transfer. That catches an abandoned sink even while no
  // body bytes are arriving.
  static int progress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    if (t->sink->abandoned()) return 1;
    // Curl gives a total of 0 while the length is unknown. Negative counts are clamped first,
    // since the cast would turn them into huge unsigned ones.
    t->sink->progress(uint64_t(std::max<curl_off_t>(received, 0)), uint64_t(std::max<curl_off_t>(total, 0)));
    return 0;
  }

  // Reports how it ended; an abandoned fetch reports nothing.
  void finish(CURLcode code) {
    if (sink->abandoned()) return;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Size comes first: a body stopped by write() also carries an error code, and would otherwise
    // be reported as a failed write.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      sink->failed("the body is larger than " + std::to_string(maxBytes) + " bytes");
    } else if (code != CURLE_OK) {
      // Answers of 400 and above end here, since CURLOPT_FAILONERROR turns them into curl errors.
      // The status test below is left with cases such as a 304.
      sink->failed(failureText(code, error));
    } else if (status < 200 || status > 299) {
      sink->failed("the server answered " + std::to_string(status));
    } else {
      sink->arrived(std::move(body));
    }
  }
};

CurlTransport::CurlTransport() {
  std::call_once(curlReady, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // A server that hangs up mid-write must not end the app: the write fails, and so the fetch.
    std::signal(SIGPIPE, SIG_IGN);
  });
  // The handle must exist before the thread starts, as run() reads it at once.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts short a poll in progress. A wake-up sent while the worker is not polling is kept for its
  // next poll, so it cannot be missed.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::fetch(const std::string& url, const engine::FetchLimits& limits,
                          std::shared_ptr<engine::FetchSink> sink) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back({url, limits, std::move(sink)});
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  // A list, because curl holds the address of each Transfer and of its error buffer; those must
  // not move as others are added or erased.
  std::list<Transfer> transfers;
  auto remove = [&](std::list<Transfer>::iterator it) {
    curl_multi_remove_handle(multi, it->easy);
    return transfers.erase(it);
  };
  for (;;) {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex_);
      // Stopping wins over queued work: jobs not yet taken are dropped without a word to their
      // sinks.
      if (stopping_) break;
      // Swapping keeps the lock short, so fetch() is not held up while the handles are set up.
      jobs.swap(queued_);
    }
    for (Job& job : jobs) {
      Transfer& t = transfers.emplace_back();
      t.easy = curl_easy_init();
      t.sink = std::move(job.sink);
      t.maxBytes = job.limits.maxBytes;
      CURL* e = t.easy;
      // Curl copies the string, so the job may go once this loop ends.
      curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(job.limits.maxRedirects));
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(job.limits.connectTimeoutMs));
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(job.limits.totalTimeoutMs));
      // Refuses a body whose announced length is over the limit; write() covers those that come
      // without a length.
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maxBytes));
      curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      // A name still being looked up when the fetch ends is left to its resolver thread, rather
      // than waited for: a silent name server must not hold up the end of the session.
      curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
      curl_easy_setopt(e, CURLOPT_USERAGENT, "Sprout");
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
      curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
      curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
      // Progress callbacks are off by default, and the one set above would not run without this.
      curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
      curl_multi_add_handle(multi, e);
    }
    // Drops abandoned fetches before any more work is done on them. The poll below lasts at most a
    // second, so this sweep comes round even when the network is silent.
    for (auto it = transfers.begin(); it != transfers.end();) {
      it = it->sink->abandoned() ? remove(it) : std::next(it);
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto done = std::find_if(transfers.begin(), transfers.end(),
                               [&](const Transfer& t) { return t.easy == message->easy_handle; });
      if (done == transfers.end()) continue;
      // The message belongs to curl and is no longer valid once its handle is removed, so its
      // result is used first.
      done->finish(message->data.result);
      remove(done);
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Takes the remaining handles off without calling finish(), so their sinks hear nothing, and
  // does it before the destructor frees the multi handle.
  for (auto it = transfers.begin(); it != transfers.end();) it = remove(it);
}

}  // namespace host
