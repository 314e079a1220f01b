#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/movie_clip.h"
#include "lessons/lesson_content.h"

// The clip kinds of the lesson screens. Each kind is one class; families of like clips are one
// class and a table of members. Every step finds the clips it addresses from the root at the
// moment it runs, through the parts that lessons_room.h names: a part missing from the frame
// shown ends the step.
namespace lessons {

// A lesson's intro, the root's `abc` on frame 2 of its scene: a title animation whose voice
// starts at its frame 2; at its last frame it hands the lesson over to the chooser on frame 3,
// leaving the voice to finish.
class IntroClip : public engine::MovieClip {
 public:
  // The frames and the voice; the layout adds the drawings.
  static engine::TimelineBuilder frames(const LessonScene& lesson);
  IntroClip(const LessonScene& lesson, std::shared_ptr<const engine::Timeline> timeline);

 private:
  const LessonScene& lesson_;
};

// A lesson screen's narration, the root's `ss`: waits at frame 1; played from frame 2 it says
// the screen's words, each on the frame the member gives it, and at each cue starts a root
// child from its frame 2. It stops or rewinds nothing and comes to rest at frame 1. On a lesson
// screen (`lessonItem`, the item it teaches) reaching its last frame finishes the lesson.
class NarrationClip : public engine::MovieClip {
 public:
  // The frames and the words' sounds; the layout adds the captions.
  static engine::TimelineBuilder frames(const NarrationMember& member);
  NarrationClip(const NarrationMember& member, std::shared_ptr<const engine::Timeline> timeline,
                std::string_view lessonItem = {});
};

// A picture of a lesson screen (`a1` to `a3`, the companion `a`, a counted thing): rests at
// frame 1 until started, plays its animation once from frame 2 and rests on its last frame.
class PictureClip : public engine::MovieClip {
 public:
  PictureClip(std::string className, std::shared_ptr<const engine::Timeline> timeline);
};

// The three-part chain `Symbol57_535`, placed as the root's `a`: a click on its `a` silences
// every sound and plays it from frame 2, where it puts its three parts back to rest; at frame 3
// it starts its first part, root -> `a` -> `a1`, and at frame 150 it rests again.
class ChainClip : public engine::MovieClip {
 public:
  static constexpr std::string_view kClassName = "Symbol57_535";
  static constexpr int kStartsFirstPart = 3;
  static constexpr int kRestsAt = 150;
  explicit ChainClip(std::shared_ptr<const engine::Timeline> timeline);
};

// A part of the chain that hands over: at its frame `handsOverAt` it starts the next part,
// root -> `a` -> `next`, from frame 2, then goes back to its frame 1 and stops.
struct ChainPartMember {
  std::string_view className;
  int handsOverAt;
  std::string_view next;
};
inline constexpr std::array<ChainPartMember, 2> kChainParts{{
    {"Symbol6_3_540", 36, "a2"},
    {"Symbol63_539", 30, "a3"},
}};

class ChainPart : public engine::MovieClip {
 public:
  ChainPart(const ChainPartMember& member, std::shared_ptr<const engine::Timeline> timeline);
};

// A `CountingClip` member: the child whose click starts the count, and the frames on which it
// starts its objects root -> `a` -> `a`, `b`, `c`, ... one after another.
struct CountingMember {
  std::string_view className;
  std::string_view clicked;
  int count;
  std::array<int, 10> cueList;
  std::span<const int> cues() const { return {cueList.data(), size_t(count)}; }
};
// The members of 5, 7 and 10, and members of the same kind for the other numbers but 3, whose
// screen counts with the three-part chain. Their objects come in about two thirds of a second
// apart, time for each count to be said.
inline constexpr std::array<CountingMember, 9> kCountingMembers{{
    {"Counting_1", "aa", 1, {6}},
    {"Counting_2", "aa", 2, {6, 22}},
    {"Counting_4", "aa", 4, {6, 22, 38, 54}},
    {"_00000005_559", "aa", 5, {2, 18, 34, 50, 66}},
    {"Counting_6", "aa", 6, {6, 22, 38, 54, 70, 86}},
    {"rrrr_578", "a", 7, {6, 21, 37, 53, 69, 85, 101}},
    {"Counting_8", "aa", 8, {6, 22, 38, 54, 70, 86, 102, 118}},
    {"Counting_9", "aa", 9, {6, 22, 38, 54, 70, 86, 102, 118, 134}},
    {"_00010_602", "aa", 10, {2, 15, 30, 44, 60, 75, 90, 106, 121, 136}},
}};
// The member that counts to `n`; nullptr for 3.
const CountingMember* countingMemberFor(int n);
// The instance name of the k-th counted object (from 0): `a`, `b`, `c`, ...
std::string countedName(int k);

// Played from frame 2 (by the narration's last cue, or by a click on its clicked child) it puts
// every object back to rest, then starts them one by one; a click while it counts starts again
// from the first. After the last cue it plays on to its end and rests at frame 1.
class CountingClip : public engine::MovieClip {
 public:
  CountingClip(const CountingMember& member, std::shared_ptr<const engine::Timeline> timeline);

 private:
  const CountingMember& member_;
};

// A `TapClip` member: what a click on its `a` does before the clip plays its animation, and the
// one frame action some members have (start root -> `a` -> `aa` from frame `actionFrom`).
struct TapMember {
  std::string_view className;
  bool stopsSounds;
  bool rewindsNarration;
  bool rewindsCompanion;
  int actionFrame;  // 0: none
  int actionFrom;
  bool startsCompanion;  // the click starts the root's `a` from frame 2 instead of the clip
};
inline constexpr std::array<TapMember, 11> kTapMembers{{
    {"_03copy3_569", true, false, false, 0, 0, false},
    {"Symbol1copy10_588", true, false, false, 0, 0, false},
    {"rrr1_580", true, false, false, 0, 0, false},
    {"sprite95_OverDown__519", true, false, false, 0, 0, false},
    {"sprite100_OverDown__494", false, false, false, 0, 0, false},
    {"Symbol2_594", true, false, false, 16, 2, false},
    {"sprite137_OverDown__272", true, true, false, 0, 0, false},
    {"z9__1182", true, true, false, 0, 0, false},
    {"sprite150_OverDown__526", true, true, false, 21, 20, false},
    {"Symbol124_297", true, true, true, 0, 0, false},
    {"sprite32_OverDown__158", true, false, false, 0, 0, true},
}};
const TapMember& tapMember(std::string_view className);

// A picture that answers a tap: a click on its `a` does what its member says, then the clip
// plays its animation once (saying its word again) and rests at frame 1; a click while it plays
// starts it again from frame 2. Whatever its member, a tap that says a word first stops the word
// of any tap clip still saying one (itself too), that word alone, and puts that clip back to
// rest: one word at a time. A member that stops no sounds leaves every other voice speaking (a
// narration), and its word waits its turn after them.
class TapClip : public engine::MovieClip {
 public:
  // The shortest animation that still reaches every member's frame action.
  static constexpr int kMinFrames = 24;
  TapClip(const TapMember& member, std::shared_ptr<const engine::Timeline> timeline);

  void clicked(engine::Event& event);
  // Whether the clip is on the frames on which its word sounds.
  bool saysWord() const;

 private:
  const TapMember& member_;
};

// The one-shot clips: each switches or runs once.
enum class OneShotClick { None, ToFrameTwo, PlayOn, ToStartUp };
struct OneShotMember {
  std::string_view className;
  std::string_view clicked;  // "" when no click is registered
  OneShotClick click;
  int stopsAt;             // 0: none
  bool playsSx;            // frame 2 plays the root's `sx`
  bool handsOverToNarration;  // at `stopsAt` it starts the root's `ss` from frame 2
};
inline constexpr std::array<OneShotMember, 5> kOneShotMembers{{
    {"Symbol361_2026", "a", OneShotClick::ToFrameTwo, 2, false, false},
    {"Symbol5copy2_1885", "a", OneShotClick::ToFrameTwo, 0, true, false},
    {"Symbol497_2172", "a", OneShotClick::PlayOn, 40, false, false},
    {"Symbol18710_2019", "", OneShotClick::None, 89, false, true},
    {"Symbol237copy2_1891", "b", OneShotClick::ToStartUp, 92, false, true},
}};
const OneShotMember& oneShotMember(std::string_view className);

class OneShotClip : public engine::MovieClip {
 public:
  OneShotClip(const OneShotMember& member, std::shared_ptr<const engine::Timeline> timeline);

 private:
  const OneShotMember& member_;
};

}  // namespace lessons
