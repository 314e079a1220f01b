#pragma once

#include <functional>
#include <map>
#include <set>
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
  virtual void stop(int channel) = 0;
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
  // Marks as voices the sounds the rule picks out of those the library holds.
  void classifyVoices(const std::function<bool(const std::string&)>& isVoice);
  bool isVoice(const std::string& name) const { return voices_.count(name) != 0; }

 private:
  std::map<std::string, double> durations_;
  std::set<std::string> voices_;
};

// What play() returns, for stopping that one sound; kNoSound when nothing started.
using SoundHandle = int;
inline constexpr SoundHandle kNoSound = 0;

// The sounds playing now. A sound plays once from its start (or loops); several play at once;
// stopping all silences every one, and a handle stops its own sound alone.
//
// One voice speaks at a time: a voice asked for while another speaks, or while others wait,
// waits its turn and starts when the voices before it have ended. Other sounds (music, effects)
// play at once, under a voice. The headless host has no backend and keeps time by the lengths the library knows.
class Mixer {
 public:
  Mixer(EventLog& log, const SoundLibrary& library, AudioBackend* backend);

  void setBackend(AudioBackend* backend) { backend_ = backend; }
  // Starts the named sound, or queues it if it is a voice that must wait; an unknown name is
  // reported and plays nothing (kNoSound).
  SoundHandle play(const std::string& name, bool loop, double nowMs);
  // Stops the sound the handle names if it plays, or drops it if it waits; an ended or unknown
  // handle does nothing.
  void stop(SoundHandle handle);
  // Stops every sound and drops every voice that waits.
  void stopAll();
  // Forgets the sounds that have ended by now, and starts the voice whose turn it is.
  void update(double nowMs);
  std::vector<std::string> playing() const;
  // The sounds playing now, with their handles.
  struct Playing {
    SoundHandle handle;
    std::string name;
  };
  std::vector<Playing> playingSounds() const;
  bool isPlaying(SoundHandle handle) const;
  bool isWaiting(SoundHandle handle) const;
  // Whether a sound of that name plays or waits its turn.
  bool playsOrWaits(const std::string& name) const;
  bool voicesWaiting() const { return !waiting_.empty(); }

 private:
  struct Channel {
    int id;
    std::string name;
    bool loop;
    double endsMs;  // infinity for a loop
  };
  void start(Channel channel, double nowMs);
  bool voiceSpeaks(double nowMs) const;

  EventLog& log_;
  const SoundLibrary& library_;
  AudioBackend* backend_;
  std::vector<Channel> channels_;
  std::vector<Channel> waiting_;  // voices, first come first
  int nextChannel_ = 1;
};

}  // namespace engine
