#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/movie_clip.h"
#include "engine/text_field.h"

// The drawing kit of the menus, choosers and lesson screens: one set of colours, one tile, one
// round button, so that every screen looks like the same app.
namespace app::art {

using Object = std::shared_ptr<engine::DisplayObject>;

inline constexpr uint32_t kInk = 0x3E2F5B;    // words and numerals
inline constexpr uint32_t kPaper = 0xFFFFFF;  // borders and round buttons
inline constexpr uint32_t kTileColours[] = {0xFF8A80, 0xFFB74D, 0xFFE082, 0xA5D6A7,
                                            0x80DEEA, 0x90CAF9, 0xCE93D8, 0xF8BBD0};
inline constexpr int kTileColourCount = sizeof(kTileColours) / sizeof(kTileColours[0]);
uint32_t tileColour(int index);
uint32_t darker(uint32_t rgb, double by = 0.18);
// `t` of the way from one colour to the other.
uint32_t mix(uint32_t from, uint32_t to, double t);

// Andika text centred on (cx, cy).
Object text(std::string_view words, double size, uint32_t colour, double cx, double cy, bool bold = true);
// The written words of a line the voice says, as text(), named kCaption: what the child reads
// while hearing it. A caption's words are its line's words.
inline constexpr std::string_view kCaption = "caption";
Object caption(std::string_view words, double size, uint32_t colour, double cx, double cy);
// A picture, `size` units square, centred on (cx, cy): one of the set's, or one the kit draws
// itself where the set has nothing right (pictures.txt lists those as drawn).
Object picture(std::string_view icon, double size, double cx, double cy);

// A picture the kit draws, named as pictures.txt names it.
class DrawnPicture : public engine::Shape {
 public:
  DrawnPicture(std::string name, double size);
  const std::string& picture() const { return name_; }

 private:
  std::string name_;
};

// A still drawing built once per instance: the objects it adds stand where they say, so a
// placement's transform moves them together.
engine::Factory group(std::function<void(engine::Container&)> draw);

// A drawing centred on the origin, fitting in a box `size` units across.
using Drawing = std::function<void(engine::Graphics&, double size)>;

// What a button shows: a rounded tile (or a disc) with a picture, big text or a drawing, and
// optionally a word under it.
struct Face {
  double width = 200;
  double height = 200;
  bool round = false;
  uint32_t colour = kTileColours[0];
  std::string picture;
  std::string text;
  double textSize = 0;  // 0: sized to the face
  uint32_t textColour = kInk;
  Drawing drawing;
  std::string badge;  // a small picture at the lower right
  std::string word;
};
// A button centred on the origin.
engine::Factory button(Face face);

// The words of a panel for grown-ups (the gate, the grown-ups' page): Andika wrapped within a
// box `width` x `height`, read from markup (<b>, <font color="#rrggbb">, <br>).
std::shared_ptr<engine::TextField> panelText(double width, double height, double size, bool bold,
                                             std::string_view markup, uint32_t colour,
                                             engine::TextAlign align = engine::TextAlign::Left);
// A panel's round close button, a cross on a pale disc, centred on the origin.
std::shared_ptr<engine::Button> closeButton(std::string className, uint32_t ink);

// The ground of a room: its sky colour, a band of hills in `hills`, a few soft clouds.
engine::Factory backdrop(uint32_t sky, uint32_t hills);

// The colour a colour row's key names.
uint32_t colourOf(std::string_view key);
// A ground that things of the colour show against: the paper for a dark or strong colour, a
// slate blue for a light one (white on the pale sky would not show).
uint32_t groundFor(uint32_t rgb);
// A shape row's shape, filled, with a darker outline.
Drawing shape(std::string_view key, uint32_t fill);
// A round blob of paint.
Drawing swatch(uint32_t fill);

}  // namespace app::art
