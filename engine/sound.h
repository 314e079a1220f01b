#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {

// Every sound plays at this share of its recorded level, so that any two together (a feedback
// sound over a narration, a word tapped over another) stay within full scale: the feedback
// sounds peak near 0.8 of it and would clip over a voice at full level. A test over the assets
// holds the two loudest to it.
inline constexpr double kMixGain = 0.5;

// Plays sound assets for real (the desktop host's audio device).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `gain` scales the sound's samples, from 0 (silent) to 1 (as recorded).
  virtual void play(int channel, const std::string& name, bool loop, double gain) = 0;
  virtual void stopAll() = 0;
};

// The sound assets by name, with their lengths, read from the asset manifest.
class SoundLibrary {
 public:
  // Reads `name<TAB>duration_ms` lines; a line it cannot read is reported and skipped.
  void loadManifest(const std::string& path, EventLog& log);
  void add(const std::string& name, double durationMs) { durations_[name] = durationMs; }
  bool has(const std::string& name) const { return durations_.count(name) != 0; }
  double durationMs(const std::string& name) const;

 private:
  std::map<std::string, double> durations_;
};

// The sounds playing now. A sound plays once from its start (or loops); several play at once;
// stopping all silences every one. The headless host has no backend and keeps time by the
// lengths the library knows.
class Mixer {
 public:
  Mixer(EventLog& log, const SoundLibrary& library, AudioBackend* backend);

  void setBackend(AudioBackend* backend) { backend_ = backend; }
  // Starts the named sound; an unknown name is reported and plays nothing.
  void play(const std::string& name, bool loop, double nowMs);
  void stopAll();
  // Forgets the sounds that have ended by now.
  void update(double nowMs);
  std::vector<std::string> playing() const;

 private:
  struct Channel {
    int id;
    std::string name;
    double endsMs;  // infinity for a loop
  };
  EventLog& log_;
  const SoundLibrary& library_;
  AudioBackend* backend_;
  std::vector<Channel> channels_;
  int nextChannel_ = 1;
};

}  // namespace engine
