#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class BitmapData;
struct DecodeLimits;
class DisplayObject;
class NoticeQueue;
class Runtime;

// An address that may be fetched or opened: http or https, and nothing but printable ASCII with
// no space.
bool isWebAddress(std::string_view url);

// What a fetch is held to. A body larger than `maxBytes`, announced or received, fails it; a
// picture is decoded only once its header says it is at most `maxPictureSide` pixels a side.
struct FetchLimits {
  size_t maxBytes = 4096;
  int maxPictureSide = 2048;
  int maxRedirects = 3;  // each only to http or https
  int connectTimeoutMs = 10'000;
  int totalTimeoutMs = 30'000;
};

// One fetch as the transport sees it. The transport calls it from its own threads only: any
// number of progress calls, then one arrived or failed, unless the fetch is abandoned first.
class FetchSink {
 public:
  virtual ~FetchSink() = default;
  // The fetch is no longer wanted: the transport may stop it and need report nothing more.
  virtual bool abandoned() const = 0;
  // Bytes of the body received so far, and its announced length or 0.
  virtual void progress(uint64_t received, uint64_t total) = 0;
  virtual void arrived(std::string body) = 0;
  virtual void failed(std::string why) = 0;
};

// The platform's side of the network. fetch() hands the work to other threads and returns at
// once: the main thread never waits on the network.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void fetch(const std::string& url, const FetchLimits& limits, std::shared_ptr<FetchSink> sink) = 0;
};

// The runtime's account of its requests: where their notices go and how many are in flight.
// Shared with the requests, which may outlive the runtime; once it is closed nothing starts.
class Network {
 public:
  Network(Transport* transport, std::shared_ptr<NoticeQueue> notices)
      : transport_(transport), notices_(std::move(notices)) {}

  // Turns a picture's bytes into pixels, or says why not; it runs on a thread of its own.
  using PictureDecoder =
      std::function<std::shared_ptr<BitmapData>(std::string_view bytes, std::string& error, const DecodeLimits& limits)>;

  // Requests started and not yet ended (arrived, failed, cancelled or dropped).
  int inFlight() const { return inFlight_; }
  void close() { transport_ = nullptr; }
  // The decoder of the pictures requested from now on, in place of decodePicture.
  void setPictureDecoder(PictureDecoder decoder) { decoder_ = std::move(decoder); }

 private:
  friend class Request;
  Transport* transport_;
  std::shared_ptr<NoticeQueue> notices_;
  PictureDecoder decoder_;
  int inFlight_ = 0;
};

// A fetch of one resource by address, made and held by an app object, its owner. Started, it
// runs off the main thread; its notices (progress, then arrival or failure) run on the main
// thread at the start of a tick, each to its end. They are dropped once the request is gone or
// started again, once the owner is gone or off the stage, and once the session has ended.
//
// A picture is decoded off the main thread, within the limits' largest side and the decoder's
// budget, on a thread of its own: no other fetch waits for it, nor does the end of the session,
// which leaves it to finish alone and drops what it reports. A body that does not decode is a
// failure like any other.
class Request : public std::enable_shared_from_this<Request> {
 public:
  enum class Kind { Text, Bytes, Picture };

  struct Arrival {
    std::string body;                      // Text: valid UTF-8; Bytes: as received
    std::shared_ptr<BitmapData> picture;  // Picture only
  };

  using ProgressHandler = std::function<void(uint64_t received, uint64_t total)>;
  using ArrivalHandler = std::function<void(Arrival& arrival)>;
  using FailureHandler = std::function<void(const std::string& why)>;

  static std::shared_ptr<Request> create(Runtime& runtime, const DisplayObject* owner, Kind kind,
                                         FetchLimits limits = {});
  ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // Starts fetching the address; a fetch of this request still running is dropped and replaced.
  // An address that is not http or https fails, reported like any other failure.
  void start(std::string url);
  // Drops the running fetch: none of its notices is delivered.
  void cancel();
  bool running() const { return attempt_ != nullptr; }
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  // Each handler is named after the operation it runs, for failure reports; an empty handler
  // detaches it.
  void onProgress(std::string name, ProgressHandler handler);
  void onArrival(std::string name, ArrivalHandler handler);
  void onFailure(std::string name, FailureHandler handler);

 private:
  class Attempt;
  template <class Handler>
  struct Named {
    std::string name;
    Handler run;
  };

  Request(Runtime& runtime, const DisplayObject* owner, Kind kind, FetchLimits limits);
  // On the main thread, for a notice of the attempt with this serial: whether to deliver it.
  bool current(uint64_t attempt);
  void end();
  void deliverProgress(uint64_t attempt, uint64_t received, uint64_t total);
  void deliverArrival(uint64_t attempt, Arrival& arrival);
  void deliverFailure(uint64_t attempt, const std::string& why);
  template <class Handler, class... Args>
  void run(const Named<Handler>& handler, Args&... args);

  Runtime* runtime_;
  std::shared_ptr<Network> network_;
  std::weak_ptr<const DisplayObject> owner_;
  bool hasOwner_;
  Kind kind_;
  FetchLimits limits_;
  std::string url_;
  std::shared_ptr<Attempt> attempt_;
  uint64_t attempts_ = 0;
  Named<ProgressHandler> progress_;
  Named<ArrivalHandler> arrival_;
  Named<FailureHandler> failure_;
};

}  // namespace engine
