/*
 * Keeps the book of which sounds play and which voices wait, by app time and the lengths in the
 * library, and passes starts and stops to an audio backend when there is one. play() either starts
 * a channel or queues it, and update() drops ended channels and then starts at most one waiting
 * voice. The backend never reports an end, so a wrong length in the library shifts when the next
 * voice starts.
 */
#include "engine/sound.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/clock.h"

namespace engine {

void SoundLibrary::loadManifest(const std::string& path, EventLog& log) {
  std::ifstream in(path);
  if (!in) {
    log.write("fail sound manifest: cannot read " + path);
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    double ms = 0;
    // The name runs to the first tab, so it may contain spaces. A line with no tab leaves nothing
    // to read as a number and is reported, as is a negative length. A repeated name takes the
    // later length.
    if (std::getline(fields, name, '\t') && fields >> ms && ms >= 0) {
      durations_[name] = ms;
    } else {
      log.write("fail sound manifest: " + path + " line " + std::to_string(number) + " unreadable");
    }
  }
}

double SoundLibrary::durationMs(const std::string& name) const {
  auto it = durations_.find(name);
  return it == durations_.end() ? 0 : it->second;
}

void SoundLibrary::classifyVoices(const std::function<bool(const std::string&)>& isVoice) {
  // Starts afresh, so a sound added after this call is no voice until the rule is run again.
  voices_.clear();
  for (const auto& [name, ms] : durations_) {
    if (isVoice(name)) voices_.insert(name);
  }
}

Mixer::Mixer(EventLog& log, const SoundLibrary& library, AudioBackend* backend)
    : log_(log), library_(library), backend_(backend) {}

SoundHandle Mixer::play(const std::string& name, bool loop, double nowMs) {
  if (!library_.has(name)) {
    log_.write("fail sound " + name + ": no such sound asset");
    return kNoSound;
  }
  Channel channel{nextChannel_++, name, loop, 0};
  // The queue is checked too because a voice may have ended while the next still waits for
  // update(); without that check, a voice asked for at that moment would jump ahead.
  if (library_.isVoice(name) && (!waiting_.empty() || voiceSpeaks(nowMs))) {
    waiting_.push_back(channel);
  } else {
    start(channel, nowMs);
  }
  return channel.id;
}

void Mixer::start(Channel channel, double nowMs) {
  log_.write("sound " + channel.name);
  // Counted from the real start, not from when the sound was asked for: a 2000 ms voice that
  // leaves the queue at 500 ends at 2500. A looping voice never ends by itself and holds back the
  // others until stopped.
  channel.endsMs = channel.loop ? std::numeric_limits<double>::infinity() : nowMs + library_.durationMs(channel.name);
  channels_.push_back(channel);
  if (backend_) backend_->play(channel.id, channel.name, channel.loop, kMixGain);
}

bool Mixer::voiceSpeaks(double nowMs) const {
  // Ended channels stay listed until the next update(), so being listed is not enough and the end
  // time is compared as well.
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const Channel& c) { return library_.isVoice(c.name) && !reached(c.endsMs, nowMs); });
}

void Mixer::stop(SoundHandle handle) {
  auto byId = [&](const Channel& c) { return c.id == handle; };
  // A waiting voice was never logged or given to the backend, so it is dropped without a stop
  // line.
  std::erase_if(waiting_, byId);
  auto found = std::find_if(channels_.begin(), channels_.end(), byId);
  if (found == channels_.end()) return;
  log_.write("stopsound " + found->name);
  channels_.erase(found);
  if (backend_) backend_->stop(handle);
}

void Mixer::stopAll() {
  log_.write("stopsounds");
  channels_.clear();
  waiting_.clear();
  if (backend_) backend_->stopAll();
}

void Mixer::update(double nowMs) {
  std::erase_if(channels_, [&](const Channel& c) { return reached(c.endsMs, nowMs); });
  if (!waiting_.empty() && !voiceSpeaks(nowMs)) {
    // Copied before the erase, which destroys the queue's own element.
    Channel next = waiting_.front();
    waiting_.erase(waiting_.begin());
    start(next, nowMs);
  }
}

bool Mixer::isPlaying(SoundHandle handle) const {
  return std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == handle; });
}

bool Mixer::isWaiting(SoundHandle handle) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [&](const Channel& c) { return c.id == handle; });
}

bool Mixer::playsOrWaits(const std::string& name) const {
  auto named = [&](const Channel& c) { return c.name == name; };
  return std::any_of(channels_.begin(), channels_.end(), named) || std::any_of(waiting_.begin(), waiting_.end(), named);
}

std::vector<Mixer::Playing> Mixer::playingSounds() const {
  std::vector<Playing> out;
  for (const auto& c : channels_) out.push_back({c.id, c.name});
  return out;
}

std::vector<std::string> Mixer::playing() const {
  std::vector<std::string> names;
  for (const auto& c : channels_) names.push_back(c.name);
  return names;
}

}  // namespace engine
