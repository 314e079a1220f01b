#pragma once

#include <string_view>

#include "app/art.h"
#include "app/room.h"
#include "engine/movie_clip.h"

// The navigation room: menus, choosers, the ways out of every screen, the start-up's way in and
// the connect-the-dots pictures. Other rooms place their jump buttons through it.
namespace navigation {

namespace art = app::art;

// Depths on the root, all within navigation's 100-899.
inline constexpr int kBackdropDepth = 100;
inline constexpr int kScreenDepth = 110;     // `abc`, `ss`, item titles
inline constexpr int kCompanionDepth = 120;  // `a`
inline constexpr int kDotsDepth = 130;       // `az` to `az5`
inline constexpr int kTileDepth = 200;       // menu and chooser buttons, one depth each
inline constexpr int kArrowDepth = 300;
inline constexpr int kCornerDepth = 320;  // home, up, back, the sound toggle
inline constexpr int kStartDepth = 340;   // connect-the-dots start buttons, the start-up's go

// The corners every screen keeps its way out in.
inline constexpr engine::Point kHomeCorner{90, 90};
inline constexpr engine::Point kUpCorner{220, 90};
inline constexpr engine::Point kBackCorner{90, 630};
inline constexpr engine::Point kToggleCorner{1190, 630};
inline constexpr double kCornerButton = 112;

// A jump button to the frame of the scene, drawn with `face`, standing on the root's absolute
// frames [first, last] at (x, y).
void placeJump(engine::TimelineBuilder& root, int depth, int first, int last, app::SceneId scene, int frame,
               art::Face face, engine::Point at);
// The tile that the entry button of a scene shows.
art::Face entryFace(app::SceneId scene);
// The picture that the k-th item screen (from 0) of a chooser is known by; "" when it has none.
std::string_view itemPicture(app::SceneId chooser, int k);

// The face of the chooser's button to the k-th connect-the-dots picture (from 0).
art::Face dotsPictureFace(int k);

void placeConnectDots(engine::TimelineBuilder& root);

app::RoomKind navigationRoom();

}  // namespace navigation
