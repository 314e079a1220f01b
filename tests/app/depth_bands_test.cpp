#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/room.h"
#include "engine/movie_clip.h"
#include "shell/rooms.h"

namespace {

using app::RoomId;
using app::SceneId;

engine::TimelineBuilder rootFrames() {
  engine::TimelineBuilder root;
  for (const auto& s : app::scenes()) root.scene(std::string(s.name), s.length);
  return root;
}

// A room that places one part at the depth on frame 2 of the first quiz.
app::RoomKind placing(RoomId id, std::vector<app::DepthBand> bands, std::string name, int depth) {
  return {id, std::move(bands),
          [name, depth](engine::TimelineBuilder& root) {
            const int frame = app::at(root, SceneId::QuizLetters, 2);
            root.place(depth, name, frame, frame, [] { return std::make_shared<engine::Container>("Part"); });
          },
          nullptr};
}

// The message of the failure of laying the rooms out; "" when they lay out.
std::string failureOf(const std::vector<app::RoomKind>& kinds) {
  engine::TimelineBuilder root = rootFrames();
  try {
    app::layOutRooms(root, kinds);
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(DepthBands, APartOutsideItsRoomsBandFailsNamingTheRoomThePartAndTheDepth) {
  struct Case {
    const char* what;
    std::vector<app::RoomKind> kinds;
    std::string message;  // "" when the rooms lay out
  };
  const std::vector<Case> cases = {
      {"inside the band", {placing(RoomId::Quiz, {app::kScreenBand}, "o", 410)}, ""},
      {"at both ends of the band",
       {placing(RoomId::Quiz, {app::kScreenBand}, "o", app::kScreenBand.first),
        placing(RoomId::Quiz, {app::kScreenBand}, "no", app::kScreenBand.last)},
       ""},
      {"in the second of two bands", {placing(RoomId::Memory, {app::kGameBand, app::kWaitPanelBand}, "w", 9000)}, ""},
      {"in the games' band",
       {placing(RoomId::Quiz, {app::kScreenBand, app::kWaitPanelBand}, "o", 1010)},
       "the quiz room places \"o\" on Scene 22 frame 2 at depth 1010, outside its bands 110-899, 9000-9000"},
      {"just past the band",
       {placing(RoomId::Shell, {app::kShellBand}, "", 100)},
       "the shell room places an unnamed part on Scene 22 frame 2 at depth 100, outside its bands 0-99"},
      // The band that holds is the room's own, not that of the room before it.
      {"in the band of the room before",
       {placing(RoomId::Puzzle, {app::kGameBand}, "pz", 1000), placing(RoomId::Paint, {app::kBackdropBand}, "paint", 1000)},
       "the paint room places \"paint\" on Scene 22 frame 2 at depth 1000, outside its bands 100-109"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.kinds), c.message) << c.what;
}

// Every room of the app keeps to its bands: the root is built from them at start.
TEST(DepthBands, EveryRoomOfTheAppKeepsToItsBands) {
  const auto kinds = shell::roomKinds();
  EXPECT_EQ(failureOf({kinds.begin(), kinds.end()}), "");
}

}  // namespace
