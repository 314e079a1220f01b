/*
 * Plays sounds by name through the runtime and watches both sides: the mixer's list of what is
 * playing, and the requests that reach the audio device. A recording backend writes to the same
 * `calls` as the runtime's log, so the two interleave in order. Endings depend on ticks rather
 * than on real time, so the tests advance the runtime themselves.
 */
#include "tests/engine/runtime_fixture.h"

#include <fstream>

namespace engine::runtime_test {
namespace {

class RecordingBackend : public AudioBackend {
 public:
  // Keeps a reference, so the record must outlive the backend. In the fixture it does, being a
  // member of the base class.
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  void play(int channel, const std::string& name, bool loop, double) override {
    calls_.push_back("device plays " + name + " on " + std::to_string(channel) + (loop ? " looping" : ""));
  }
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
