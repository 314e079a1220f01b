#include "host/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {

namespace {
constexpr int kStartChannels = 32;
// Enough for a child pressing everything at once; past this a new sound is dropped and reported.
constexpr int kMostChannels = 128;
// The format every sound is made in (the asset pipeline's manifest refuses any other): mixed in
// it, a sound is read as it stands, with no resampling on the main thread, and mixing is a quarter
// of the work of 44.1 kHz stereo. Where the output wants another format, SDL converts the mix on
// its audio thread. 1024 frames, about 46 ms ahead, wake the audio thread 21 times a second:
// waking, not mixing, is most of what it costs.
constexpr int kSoundRate = 22050;
constexpr int kSoundChannels = 1;
constexpr int kMixFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string soundDir, engine::EventLog& log, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio(std::move(soundDir), log));
  audio->channels_ = kStartChannels;
  if (!audio->openDevice(error)) {
    audio.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return audio;
}

bool SdlAudio::openDevice(std::string& error) {
  if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, kSoundChannels, kMixFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    return false;
  }
  int frequency = 0, channels = 0;
  uint16_t format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // A device opened again in another format (another output chosen meanwhile) cannot play the
  // chunks read for the old one: they are read again as they play.
  if (frequency != frequency_ || format != format_ || channels != deviceChannels_) freeChunks();
  frequency_ = frequency;
  format_ = format;
  deviceChannels_ = channels;
  channels_ = Mix_AllocateChannels(channels_);
  open_ = true;
  silentSince_ = -1;
  return true;
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  freeChunks();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::freeChunks() {
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  chunks_.clear();
}

void SdlAudio::closeWhenSilent(double nowSeconds) {
  // Asking what plays takes the mixer's lock: twice a second is soon enough to see a silence.
  if (!open_ || nowSeconds - checkedAt_ < kCheckEverySeconds) return;
  checkedAt_ = nowSeconds;
  if (Mix_Playing(-1) > 0) {
    silentSince_ = -1;
    return;
  }
  if (silentSince_ < 0) silentSince_ = nowSeconds;
  if (nowSeconds - silentSince_ < kCloseAfterSilentSeconds) return;
  mixerChannels_.clear();
  Mix_CloseAudio();
  open_ = false;
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
  auto found = chunks_.find(name);
  if (found != chunks_.end()) return found->second;
  std::string path = soundDir_ + "/" + name + ".wav";
  Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
  if (!loaded) log_.write("fail sound " + name + ": cannot read " + path + " (" + Mix_GetError() + ")");
  chunks_[name] = loaded;
  return loaded;
}

void SdlAudio::play(int channel, const std::string& name, bool loop, double gain) {
  std::string error;
  if (!open_ && !openDevice(error)) {
    if (!std::exchange(reopenFailed_, true)) {
      log_.write("fail sound " + name + ": cannot open the audio device again (" + error + "); silent until it opens");
    }
    return;
  }
  reopenFailed_ = false;
  silentSince_ = -1;
  Mix_Chunk* sound = chunk(name);
  if (!sound) return;
  // On the chunk, not the channel: the mixer reads it as it mixes, so no sample goes out louder.
  Mix_VolumeChunk(sound, int(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
  int on = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
  if (on < 0 && channels_ < kMostChannels) {
    channels_ = Mix_AllocateChannels(channels_ * 2);
    on = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
  }
  if (on < 0) {
    log_.write("fail sound " + name + ": every audio channel is busy");
    return;
  }
  // SDL_mixer's channel now plays this sound, and no longer any sound it played before.
  std::erase_if(mixerChannels_, [on](const auto& entry) { return entry.second == on; });
  mixerChannels_[channel] = on;
}

void SdlAudio::stop(int channel) {
  auto found = mixerChannels_.find(channel);
  if (found == mixerChannels_.end()) return;
  if (open_) Mix_HaltChannel(found->second);
  mixerChannels_.erase(found);
}

void SdlAudio::stopAll() {
  mixerChannels_.clear();
  if (open_) Mix_HaltChannel(-1);
}

int SdlAudio::playingCount() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace host
