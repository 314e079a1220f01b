#include "tests/engine/runtime_fixture.h"

#include <fstream>

namespace engine::runtime_test {
namespace {

class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  void play(int channel, const std::string& name, bool loop, double) override {
    calls_.push_back("device plays " + name + " on " + std::to_string(channel) + (loop ? " looping" : ""));
  }
  void stop(int channel) override { calls_.push_back("device stops " + std::to_string(channel)); }
  void stopAll() override { calls_.push_back("device stops all"); }

 private:
  std::vector<std::string>& calls_;
};

class Sounds : public RuntimeTest {
 public:
  Sounds() {
    runtime.soundLibrary().add("apple", 500);
    runtime.soundLibrary().add("tick", 100);
    runtime.mixer().setBackend(&backend);
  }
  // The backend is a member of this class and is destroyed before the runtime in the base class.
  // Detaching it here keeps the mixer from holding a pointer to a dead object while the runtime
  // shuts down.
  ~Sounds() override { runtime.mixer().setBackend(nullptr); }

  std::vector<std::string> playing() { return runtime.mixer().playing(); }

  RecordingBackend backend{calls};
};

// The same name twice means two separate sounds, each on its own channel, and a request is logged
// before the device is asked to play it.
TEST_F(Sounds, SeveralPlayAtOnceAndStoppingAllSilencesEveryOne) {
  runtime.playSound("apple");
  runtime.playSound("tick");
  runtime.playSound("apple", true);
  EXPECT_EQ(playing(), (std::vector<std::string>{"apple", "tick", "apple"}));
  runtime.stopAllSounds();
  EXPECT_EQ(playing(), std::vector<std::string>{});
  EXPECT_EQ(calls, (std::vector<std::string>{"sound apple", "device plays apple on 1", "sound tick",
                                             "device plays tick on 2", "sound apple",
                                             "device plays apple on 3 looping", "stopsounds", "device stops all"}));
}

TEST_F(Sounds, ASoundEndsAfterItsLengthAndALoopPlaysUntilStopped) {
  runtime.playSound("apple");
  runtime.playSound("tick", true);
  ticks(2);
  runtime.playSound("tick");
  std::vector<std::string> endings;
  // Starts with three sounds: apple, the looping tick and the second tick. Later lists are
  // compared with it, so only changes are recorded.
  std::vector<std::string> before = playing();
  // Far longer than either sound lasts, so a loop that ended by itself would add a third entry.
  for (int i = 0; i < 240; ++i) {
    runtime.tick();
    std::vector<std::string> now = playing();
    if (now != before) endings.push_back(std::to_string(runtime.tickCount()) + ": " + std::to_string(now.size()));
    before = now;
  }
  // apple: 500 ms from tick 0 is tick 12; tick: 100 ms from tick 2 ends on tick 5 (208 ms).
  EXPECT_EQ(endings, (std::vector<std::string>{"5: 2", "12: 1"}));
  EXPECT_EQ(playing(), std::vector<std::string>{"tick"});
  runtime.stopAllSounds();
  EXPECT_EQ(playing(), std::vector<std::string>{});
}

// A handle stops its own sound and leaves the others playing, the same sound started again among
// them; once stopped or ended, it stops nothing.
TEST_F(Sounds, AHandleStopsItsOwnSoundAlone) {
  SoundHandle first = runtime.playSound("apple");
  runtime.playSound("tick", true);
  SoundHandle again = runtime.playSound("apple");
  takeCalls();
  runtime.stopSound(first);
  EXPECT_EQ(playing(), (std::vector<std::string>{"tick", "apple"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"stopsound apple", "device stops 1"}));
  takeCalls();
  runtime.stopSound(first);
  runtime.stopSound(kNoSound);
  ticks(24);
  runtime.stopSound(again);
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(playing(), std::vector<std::string>{"tick"});
}

class Voices : public Sounds {
 public:
  Voices() {
    runtime.soundLibrary().add("hello", 500);
    runtime.soundLibrary().add("bye", 300);
    runtime.soundLibrary().classifyVoices([](const std::string& name) { return name == "hello" || name == "bye"; });
  }

  // A clip of four frames that says `voice` on its frame 2, resting at frame 1.
  MovieClip& speaker(const std::string& voice) {
    TimelineBuilder t(4);
    t.sound(2, voice);
    MovieClip& made = show(clip("Speaker", t.build()));
    made.stop();
    return made;
  }
};

// A voice asked for while another speaks waits for it to end, then starts; sounds that are not
// voices play at once, under the voice.
TEST_F(Voices, AVoiceWaitsItsTurnAndOtherSoundsPlayUnderIt) {
  runtime.playSound("hello");
  SoundHandle bye = runtime.playSound("bye");
  runtime.playSound("apple", true);
  EXPECT_EQ(playing(), (std::vector<std::string>{"hello", "apple"}));
  EXPECT_TRUE(runtime.mixer().isWaiting(bye));
  ticks(11);
  EXPECT_EQ(playing(), (std::vector<std::string>{"hello", "apple"}));
  ticks(1);  // 500 ms: hello has ended
  EXPECT_EQ(playing(), (std::vector<std::string>{"apple", "bye"}));
  EXPECT_FALSE(runtime.mixer().isWaiting(bye));
  EXPECT_TRUE(runtime.mixer().isPlaying(bye));
  EXPECT_EQ(calls, (std::vector<std::string>{"sound hello", "device plays hello on 1", "sound apple",
                                             "device plays apple on 3 looping", "sound bye", "device plays bye on 2"}));
}

// A waiting voice is dropped by its handle, or by stopping all sounds, and never starts.
TEST_F(Voices, AWaitingVoiceIsDroppedByItsHandleOrByStoppingAll) {
  runtime.playSound("hello");
  SoundHandle bye = runtime.playSound("bye");
  runtime.stopSound(bye);
  EXPECT_FALSE(runtime.mixer().isWaiting(bye));
  runtime.playSound("bye");
  runtime.stopAllSounds();
  runtime.playSound("apple");
  ticks(30);
  for (const auto& call : calls) EXPECT_EQ(call.find("bye"), std::string::npos) << call;
  EXPECT_FALSE(runtime.mixer().voicesWaiting());
}

// A clip playing into a frame whose voice must wait holds on that frame until the voice starts,
// and plays on as it starts; one that leaves the frame first drops the voice.
TEST_F(Voices, AClipHoldsOnTheFrameWhoseVoiceWaits) {
  MovieClip& bye = speaker("bye");
  runtime.playSound("hello");
  bye.play();
  ticks(1);
  EXPECT_EQ(bye.currentFrame(), 2);
  EXPECT_TRUE(bye.waitsForVoice());
  EXPECT_EQ(runtime.idleTicks(), 0u);
  ticks(10);
  EXPECT_EQ(bye.currentFrame(), 2);
  ticks(1);  // hello ends as the tick begins: bye starts, and the clip plays on in that tick
  EXPECT_EQ(playing(), std::vector<std::string>{"bye"});
  EXPECT_FALSE(bye.waitsForVoice());
  EXPECT_EQ(bye.currentFrame(), 3);

  runtime.stopAllSounds();
  runtime.playSound("hello");
  bye.gotoAndPlay(2);
  EXPECT_TRUE(bye.waitsForVoice());
  bye.gotoAndStop(4);
  EXPECT_FALSE(runtime.mixer().voicesWaiting());
}

// A clip stops the sounds its own frames started, and leaves every other sound playing.
TEST_F(Voices, AClipStopsItsOwnFrameSoundsAlone) {
  MovieClip& hello = speaker("hello");
  runtime.playSound("apple", true);
  hello.gotoAndPlay(2);
  runtime.playSound("bye");
  takeCalls();
  hello.stopFrameSounds();
  EXPECT_EQ(playing(), std::vector<std::string>{"apple"});
  EXPECT_EQ(calls, (std::vector<std::string>{"stopsound hello", "device stops 2"}));
  ticks(1);
  EXPECT_EQ(playing(), (std::vector<std::string>{"apple", "bye"}));
}

TEST_F(Sounds, AnUnknownNameIsReportedAndPlaysNothing) {
  runtime.playSound("banana");
  // This is the whole record: neither a "sound banana" line nor a request to the device.
  EXPECT_EQ(calls, std::vector<std::string>{"fail sound banana: no such sound asset"});
  EXPECT_EQ(playing(), std::vector<std::string>{});
}

TEST_F(Sounds, TheLibraryReadsLengthsAndReportsLinesItCannotRead) {
  std::string path = ::testing::TempDir() + "runtime_sound_manifest.tsv";
  std::ofstream(path) << "# name\tms\nhello\t1200\nbroken line\nbye\t-5\nwow\t250.5\n";
  SoundLibrary library;
  library.loadManifest(path, log);
  EXPECT_DOUBLE_EQ(library.durationMs("hello"), 1200);
  EXPECT_DOUBLE_EQ(library.durationMs("wow"), 250.5);
  EXPECT_FALSE(library.has("bye"));
  EXPECT_FALSE(library.has("broken line"));
  EXPECT_EQ(calls, (std::vector<std::string>{"fail sound manifest: " + path + " line 3 unreadable",
                                             "fail sound manifest: " + path + " line 4 unreadable"}));
  takeCalls();
  // A file that cannot be opened gives one report about the file as a whole, with no line number.
  library.loadManifest(path + ".missing", log);
  EXPECT_EQ(calls, std::vector<std::string>{"fail sound manifest: cannot read " + path + ".missing"});
}

}  // namespace
}  // namespace engine::runtime_test
