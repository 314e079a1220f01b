#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/sound.h"

struct Mix_Chunk;

namespace host {

// Sounds on the audio device through SDL_mixer. Each WAV is read from the sounds folder the
// first time it plays and kept; one that cannot be read is reported once and stays silent.
class SdlAudio : public engine::AudioBackend {
 public:
  // Opens the device; nullptr, with `error` saying why, when there is none.
  static std::unique_ptr<SdlAudio> open(std::string soundDir, engine::EventLog& log, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(int channel, const std::string& name, bool loop, double gain) override;
  void stopAll() override;

  // Sounds on the device now.
  int playingCount() const;

 private:
  SdlAudio(std::string soundDir, engine::EventLog& log) : soundDir_(std::move(soundDir)), log_(log) {}
  Mix_Chunk* chunk(const std::string& name);

  std::string soundDir_;
  engine::EventLog& log_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not be read
  int channels_ = 0;
};

}  // namespace host
