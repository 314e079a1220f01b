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
//
// SDL's audio thread writes silence to an open device for as long as it is open, paused or not,
// waking dozens of times a second: after a few seconds of silence the device is closed, and the
// next sound opens it again.
class SdlAudio : public engine::AudioBackend {
 public:
  // Opens the device; nullptr, with `error` saying why, when there is none.
  static std::unique_ptr<SdlAudio> open(std::string soundDir, engine::EventLog& log, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(int channel, const std::string& name, bool loop, double gain) override;
  void stop(int channel) override;
  void stopAll() override;

  static constexpr double kCloseAfterSilentSeconds = 3;
  static constexpr double kCheckEverySeconds = 0.5;

  // Called now and then with the time: closes the device once nothing has played for
  // kCloseAfterSilentSeconds.
  void closeWhenSilent(double nowSeconds);
  bool deviceOpen() const { return open_; }

  // Sounds on the device now.
  int playingCount() const;

 private:
  SdlAudio(std::string soundDir, engine::EventLog& log) : soundDir_(std::move(soundDir)), log_(log) {}
  // Opens the device as the app first had it; false, with the error in `error`, when it cannot.
  bool openDevice(std::string& error);
  Mix_Chunk* chunk(const std::string& name);
  void freeChunks();

  std::string soundDir_;
  engine::EventLog& log_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not be read
  std::map<int, int> mixerChannels_;  // the engine's channel -> SDL_mixer's, while it may play
  int channels_ = 0;
  bool open_ = false;
  bool reopenFailed_ = false;  // reported already
  double silentSince_ = -1;  // when nothing was last seen playing; negative: something plays
  double checkedAt_ = -1e9;
  // The device's format when it was first opened: the chunks are held in it.
  int frequency_ = 0, deviceChannels_ = 0;
  uint16_t format_ = 0;
};

}  // namespace host
