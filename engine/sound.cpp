/*
 * Keeps sound lengths by name and a list of channels, each with the app time at which it ends.
 * What is playing is worked out from those times alone: a backend, when set, is told to play and
 * stop but is not asked. Starting and updating must therefore use the same clock.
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
    // A line without a tab leaves nothing to read as a length, so it is reported; a repeated name
    // takes the later length.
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

Mixer::Mixer(EventLog& log, const SoundLibrary& library, AudioBackend* backend)
    : log_(log), library_(library), backend_(backend) {}

void Mixer::play(const std::string& name, bool loop, double nowMs) {
  if (!library_.has(name)) {
    log_.write("fail sound " + name + ": no such sound asset");
    return;
  }
  log_.write("sound " + name);
  int id = nextChannel_++;
  // A 350 ms sound started at 1000 ms ends at 1350, and stays listed until an update reaches that
  // time.
  double ends = loop ? std::numeric_limits<double>::infinity() : nowMs + library_.durationMs(name);
  channels_.push_back({id, name, ends});
  if (backend_) backend_->play(id, name, loop, kMixGain);
}

void Mixer::stopAll() {
  log_.write("stopsounds");
  channels_.clear();
  if (backend_) backend_->stopAll();
}

void Mixer::update(double nowMs) {
  std::erase_if(channels_, [&](const Channel& c) { return reached(c.endsMs, nowMs); });
}

std::vector<std::string> Mixer::playing() const {
  std::vector<std::string> names;
  for (const auto& c : channels_) names.push_back(c.name);
  return names;
}

}  // namespace engine
