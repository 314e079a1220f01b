// The window's hands on the machine: the browser launcher and the audio device (SDL's dummy
// driver, so the test needs no sound card).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "host/sdl/desktop_platform.h"
#include "host/options.h"
#include "host/sdl/sdl_audio.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Runs a DesktopPlatform against a small shell script in place of the real opener, and an SdlAudio
// against generated WAV files and SDL's dummy driver. Each launcher test hands over an address,
// then checks the file the script wrote, the captured stderr or the launcher count. The audio
// tests share a fixture that writes a tone, opens the device and collects log lines, so an empty
// log means nothing was reported. The last test needs no device: it reads the app's own WAV files
// and adds up their peaks.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "sprout-sdl-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's writable buffer, not a literal.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls because launchers end in their own time. It returns silently at the five-second limit, so
// a caller that needs them all gone must check launchersRunning() itself.
void waitForLaunchers(DesktopPlatform& platform) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (platform.launchersRunning() > 0 && std::chrono::steady_clock::now() < until) {
    platform.reapLaunchers();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Stands in for xdg-open: writes each argument it was given on a line of its own.
fs::path fakeOpener(const TempDir& dir) {
  fs::path script = dir.path() / "opener";
  // The temporary stream closes at the end of this statement, so the script is complete before
  // anything runs it. Output is appended, so a second launch would show up as extra lines.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                               (dir.path() / "opened").string() + "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(DesktopPlatform, HandsTheAddressOverAsOneArgumentNeverToAShell) {
  TempDir dir;
  DesktopPlatform platform(fakeOpener(dir).string());
  fs::path planted = dir.path() / "planted";
  // Three shell forms, $(...), backticks and a semicolon, would each create the planted file if a
  // shell read the address. ${IFS} stands where a space would be, since an address with a literal
  // space is refused.
  std::string url = "https://example.org/?q=$(touch${IFS}" + planted.string() + ")&x=`touch${IFS}" +
                    planted.string() + "`;touch${IFS}" + planted.string();
  platform.openUrl(url);
  waitForLaunchers(platform);
  EXPECT_EQ(readAll(dir.path() / "opened"), url + "\n");
  EXPECT_FALSE(fs::exists(planted));
  EXPECT_EQ(platform.launchersRunning(), 0u);
}

TEST(DesktopPlatform, OtherSchemesAreRefusedWithAMessage) {
  TempDir dir;
  DesktopPlatform platform(fakeOpener(dir).string());
  testing::internal::CaptureStderr();
  platform.openUrl("file:///etc/passwd");
  std::string said = testing::internal::GetCapturedStderr();
  // Gives a launcher started by mistake time to write its file; without the wait the next check
  // could pass too early.
  waitForLaunchers(platform);
  EXPECT_FALSE(fs::exists(dir.path() / "opened"));
  EXPECT_NE(said.find("file:///etc/passwd"), std::string::npos);
}

TEST(DesktopPlatform, AMissingOpenerIsReportedNotFatal) {
  DesktopPlatform platform("sprout-no-such-opener");
  testing::internal::CaptureStderr();
  platform.openUrl("https://example.org/");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("sprout-no-such-opener"), std::string::npos);
  EXPECT_EQ(platform.launchersRunning(), 0u);
}

class Lines : public engine::EventLog {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A quarter second of a 440 Hz tone, 22050 Hz mono, as the asset pipeline writes them; quiet
// unless a peak is given.
void writeTone(const fs::path& path, int peak = 3000) {
  const int rate = 22050, samples = rate / 4;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what follows it: 22050 / 4 gives 5512 samples, or 11024 bytes, and 36
  // more of header make 11060.
  u32(36 + samples * 2);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(samples * 2);
  for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(peak * std::sin(i * 2 * M_PI * 440 / rate))));
}

class SdlAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before open(), since SDL reads the variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeTone(dir_.path() / "tru.wav");
    std::string error;
    audio_ = SdlAudio::open(dir_.path().string(), log_, error);
    ASSERT_TRUE(audio_) << error;
  }

  // Members are destroyed in reverse order, so the audio goes first, while its log and folder
  // still exist.
  TempDir dir_;
  Lines log_;
  std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, PlaysSeveralAtOnceAndStopsThemAll) {
  audio_->play(1, "tru", false, engine::kMixGain);
  audio_->play(2, "tru", true, engine::kMixGain);
  // The unlooped tone lasts a quarter second, so the count has to be taken straight after the
  // plays.
  EXPECT_EQ(audio_->playingCount(), 2);
  audio_->stopAll();
  EXPECT_EQ(audio_->playingCount(), 0);
  EXPECT_TRUE(log_.lines.empty());
}

// Stopping one of the engine's channels halts that sound alone; a channel stopped already, or
// never played, stops nothing.
TEST_F(SdlAudioTest, StoppingOneChannelLeavesTheOthersPlaying) {
  audio_->play(1, "tru", true, engine::kMixGain);
  audio_->play(2, "tru", true, engine::kMixGain);
  audio_->play(3, "tru", true, engine::kMixGain);
  audio_->stop(2);
  EXPECT_EQ(audio_->playingCount(), 2);
  audio_->stop(2);
  audio_->stop(7);
  EXPECT_EQ(audio_->playingCount(), 2);
  audio_->stop(1);
  EXPECT_EQ(audio_->playingCount(), 1);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SdlAudioTest, AMissingSoundIsReportedOnceAndPlaysNothing) {
  audio_->play(1, "no_such_sound", false, engine::kMixGain);
  audio_->play(2, "no_such_sound", false, engine::kMixGain);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("no_such_sound.wav"), std::string::npos);
  EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_F(SdlAudioTest, AHammeringChildGetsMoreChannels) {
  // SDL_mixer starts with 8 channels, so 40 overlapping sounds pass only if more are allocated.
  for (int i = 0; i < 40; ++i) audio_->play(i, "tru", false, engine::kMixGain);
  EXPECT_EQ(audio_->playingCount(), 40);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SdlAudioTest, AChunkIsReadOnceAndKept) {
  audio_->play(1, "tru", false, engine::kMixGain);
  // With the file gone, the second play can succeed only from the chunk already in memory.
  fs::remove(dir_.path() / "tru.wav");
  audio_->play(2, "tru", false, engine::kMixGain);
  EXPECT_EQ(audio_->playingCount(), 2);
  EXPECT_TRUE(log_.lines.empty());
}

// The test supplies the times itself, in seconds, so no real waiting is needed.
TEST_F(SdlAudioTest, TheDeviceClosesAfterASilenceAndOpensForTheNextSound) {
  const double silence = SdlAudio::kCloseAfterSilentSeconds;
  audio_->play(1, "tru", true, engine::kMixGain);
  audio_->closeWhenSilent(100);
  audio_->closeWhenSilent(100 + silence * 2);
  EXPECT_TRUE(audio_->deviceOpen()) << "a loop plays on";
  audio_->stopAll();
  // The first call after the loop stops is where the silence starts to count; at nine tenths of
  // the limit the device must still be open.
  audio_->closeWhenSilent(200);
  audio_->closeWhenSilent(200 + silence * 0.9);
  EXPECT_TRUE(audio_->deviceOpen());
  audio_->closeWhenSilent(200 + silence + SdlAudio::kCheckEverySeconds);  // it looks twice a second
  EXPECT_FALSE(audio_->deviceOpen());
  EXPECT_EQ(audio_->playingCount(), 0);
  audio_->stopAll();
  // Forty again, because the reopened device must also provide the extra channels.
  for (int i = 0; i < 40; ++i) audio_->play(i, "tru", false, engine::kMixGain);
  EXPECT_TRUE(audio_->deviceOpen());
  EXPECT_EQ(audio_->playingCount(), 40);
  EXPECT_TRUE(log_.lines.empty());
}

// Two sounds recorded just below full scale, as the voice lines are, played at once: the mix that
// goes to the device stays within full scale, and both are heard in it.
TEST_F(SdlAudioTest, TwoLoudSoundsTogetherDoNotClip) {
  writeTone(dir_.path() / "loud.wav", 29000);
  // Static, because a lambda passed as a C function pointer can capture nothing; atomic, because
  // SDL calls it on its audio thread. Both are reset below, since statics outlive one run of the
  // test.
  static std::atomic<int> loudest;
  static std::atomic<long> mixed;
  loudest = 0;
  mixed = 0;
  Mix_SetPostMix(
      [](void*, Uint8* stream, int length) {
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        for (int i = 0; i < length / 2; ++i) loudest = std::max(loudest.load(), std::abs(int(samples[i])));
        // The length is in bytes, so half of it is the number of 16-bit samples, counted over all
        // output channels.
        mixed += length / 2;
      },
      nullptr);
  audio_->play(1, "loud", false, engine::kMixGain);
  audio_->play(2, "loud", false, engine::kMixGain);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (mixed < 44100 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The hook comes off before the totals are read, so they no longer change.
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_GE(mixed, 44100) << "the device mixed nothing";
  // A clipped mix would sit at the limit, 32767, so the loudest sample must be strictly below it.
  EXPECT_LT(loudest, 32767);
  // One sound alone would reach only 29000 times the gain, about half this floor of 55100 times
  // the gain, so passing needs both.
  EXPECT_GT(loudest, 29000 * 2 * engine::kMixGain * 0.95);
}

// The app's own sounds, as the manifest lists them: the two loudest, each at the mixing gain,
// sum below full scale.
TEST(SoundAssets, TheTwoLoudestTogetherStayWithinFullScale) {
  const fs::path folder = fs::path(assetDirectory()) / "sounds";
  std::ifstream manifest(folder / "sounds.tsv");
  ASSERT_TRUE(manifest);
  std::vector<double> peaks;
  for (std::string line; std::getline(manifest, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The name is the text before the first tab; a line without a tab is taken whole.
    const fs::path path = folder / (line.substr(0, line.find('\t')) + ".wav");
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) << path << ": " << SDL_GetError();
    ASSERT_EQ(spec.format, AUDIO_S16LSB) << path;
    int peak = 0;
    // Testing i + 1 skips an odd last byte and also copes with an empty sound.
    for (Uint32 i = 0; i + 1 < bytes; i += 2) {
      // The cast to int16_t restores the sign: bytes 00 80 make 32768, then -32768. Widening to
      // int before abs lets that value become 32768.
      peak = std::max(peak, std::abs(int(int16_t(data[i] | (data[i + 1] << 8)))));
    }
    SDL_FreeWAV(data);
    peaks.push_back(peak / 32768.0);
  }
  ASSERT_GE(peaks.size(), 2u);
  // Sorting through reverse iterators puts the largest peaks first.
  std::sort(peaks.rbegin(), peaks.rend());
  EXPECT_LT((peaks[0] + peaks[1]) * engine::kMixGain, 1.0) << "the loudest peaks at " << peaks[0];
}

}  // namespace
}  // namespace host
