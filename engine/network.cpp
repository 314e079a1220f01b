#include "engine/network.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <thread>

#include "engine/bitmap.h"
#include "engine/display_object.h"
#include "engine/notice_queue.h"
#include "engine/runtime.h"
#include "engine/text_markup.h"

namespace engine {

bool isWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char want, char c) {
             return std::tolower(static_cast<unsigned char>(c)) == want;
           });
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

// One start() of a request, as the transport's threads see it. It holds the request only
// weakly, and hands each notice to the main thread's queue; a picture is decoded on a thread
// that holds the attempt, so that it outlives the transport and the request if need be.
class Request::Attempt : public FetchSink, public std::enable_shared_from_this<Attempt> {
 public:
  Attempt(std::weak_ptr<Request> request, std::shared_ptr<NoticeQueue> notices, Kind kind,
          Network::PictureDecoder decoder, int maxPictureSide, uint64_t serial)
      : serial(serial), request_(std::move(request)), notices_(std::move(notices)), kind_(kind),
        decoder_(std::move(decoder)), maxPictureSide_(maxPictureSide) {}

  // Tells this attempt's notices from those of the request's earlier ones.
  const uint64_t serial;

  void abandon() { abandoned_ = true; }
  bool abandoned() const override { return abandoned_; }

  void progress(uint64_t received, uint64_t total) override {
    // Nothing to tell until the server has said something of the body.
    bool nothingYet = received == 0 && total == 0;
    // The last values start at UINT64_MAX so that the first real report differs from them; after
    // that a repeat of the same pair is dropped.
    if (abandoned_ || nothingYet || (received == lastReceived_ && total == lastTotal_)) return;
    lastReceived_ = received;
    lastTotal_ = total;
    post([received, total](Request& r, uint64_t a) { r.deliverProgress(a, received, total); });
  }

  void arrived(std::string body) override {
    if (abandoned_) return;
    if (kind_ == Kind::Picture) {
      try {
        std::thread([self = shared_from_this(), body = std::move(body)] { self->decode(body); }).detach();
      } catch (const std::system_error& e) {
        failed(std::string("no thread to decode the picture on: ") + e.what());
      }
      return;
    }
    auto arrival = std::make_shared<Arrival>();
    arrival->body = kind_ == Kind::Text ? validText(body) : std::move(body);
    post([arrival](Request& r, uint64_t a) { r.deliverArrival(a, *arrival); });
  }

  void failed(std::string why) override {
    if (abandoned_) return;
    post([why = std::move(why)](Request& r, uint64_t a) { r.deliverFailure(a, why); });
  }

 private:
  void decode(const std::string& body) {
    std::string why;
    auto arrival = std::make_shared<Arrival>();
    DecodeLimits limits{.maxSide = maxPictureSide_};
    arrival->picture = decoder_ ? decoder_(body, why, limits) : decodePicture(body, why, limits);
    if (!arrival->picture) return failed(why);
    if (abandoned_) return;
    post([arrival](Request& r, uint64_t a) { r.deliverArrival(a, *arrival); });
  }

  template <class Deliver>
  void post(Deliver deliver) {
    // The notice captures copies, not this attempt, so it may run after the attempt is gone. The
    // request is locked only when the notice runs.
    notices_->post([request = request_, serial = serial, deliver = std::move(deliver)] {
      if (auto r = request.lock()) deliver(*r, serial);
    });
  }

  std::weak_ptr<Request> request_;
  std::shared_ptr<NoticeQueue> notices_;
  Kind kind_;
  Network::PictureDecoder decoder_;
  int maxPictureSide_;
  std::atomic<bool> abandoned_{false};
  uint64_t lastReceived_ = UINT64_MAX, lastTotal_ = UINT64_MAX;  // the transport's threads only
};

std::shared_ptr<Request> Request::create(Runtime& runtime, const DisplayObject* owner, Kind kind, FetchLimits limits) {
  return std::shared_ptr<Request>(new Request(runtime, owner, kind, limits));
}

// hasOwner_ tells a request made without an owner from one whose owner has been destroyed, since
// the weak pointer is empty in both cases.
Request::Request(Runtime& runtime, const DisplayObject* owner, Kind kind, FetchLimits limits)
    : runtime_(&runtime), network_(runtime.network()), hasOwner_(owner != nullptr), kind_(kind), limits_(limits) {
  if (owner) owner_ = owner->weak_from_this();
}

Request::~Request() { cancel(); }

void Request::start(std::string url) {
  cancel();
  url_ = std::move(url);
  Transport* transport = network_->transport_;
  attempt_ = std::make_shared<Attempt>(weak_from_this(), network_->notices_, kind_, network_->decoder_,
                                       limits_.maxPictureSide, ++attempts_);
  ++network_->inFlight_;
  if (!isWebAddress(url_)) {
    attempt_->failed("not an http or https address");
  } else if (!transport) {
    attempt_->failed("this platform has no network");
  } else {
    transport->fetch(url_, limits_, attempt_);
  }
}

void Request::cancel() {
  if (!attempt_) return;
  attempt_->abandon();
  end();
}

// Must run once for each start(): its callers first make sure that an attempt is set, and clearing
// it here keeps the count from falling twice.
void Request::end() {
  attempt_.reset();
  --network_->inFlight_;
}

void Request::onProgress(std::string name, ProgressHandler handler) { progress_ = {std::move(name), std::move(handler)}; }
void Request::onArrival(std::string name, ArrivalHandler handler) { arrival_ = {std::move(name), std::move(handler)}; }
void Request::onFailure(std::string name, FailureHandler handler) { failure_ = {std::move(name), std::move(handler)}; }

bool Request::current(uint64_t attempt) {
  // After a restart, a notice with serial 1 meets an attempt with serial 2 and is dropped.
  if (!attempt_ || attempt_->serial != attempt) return false;
  auto owner = owner_.lock();
  if (hasOwner_ && (!owner || !owner->onStage())) {
    // An owner that is gone or off the stage ends the whole attempt, so its later notices fail the
    // check above.
    cancel();
    return false;
  }
  return true;
}

void Request::deliverProgress(uint64_t attempt, uint64_t received, uint64_t total) {
  if (current(attempt)) run(progress_, received, total);
}

void Request::deliverArrival(uint64_t attempt, Arrival& arrival) {
  if (!current(attempt)) return;
  // Ended before the handler runs, so that the handler can call start() again; ending afterwards
  // would throw away the new attempt.
  end();
  run(arrival_, arrival);
}

void Request::deliverFailure(uint64_t attempt, const std::string& why) {
  if (!current(attempt)) return;
  end();
  run(failure_, why);
}

template <class Handler, class... Args>
void Request::run(const Named<Handler>& handler, Args&... args) {
  // With no handler set the result is dropped, though the attempt has already been ended.
  if (!handler.run) return;
  // The handler may let go of this request, or detach itself: both stay alive until it returns.
  auto keep = shared_from_this();
  Handler call = handler.run;
  runtime_->guard(handler.name, [&] { call(args...); });
}

}  // namespace engine
