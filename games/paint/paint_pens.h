#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace games::paint {

// A pen of the colouring page: the colour it sets and the handler that answers a press on it.
struct Pen {
  std::string_view handler;
  uint32_t colour;
};

inline constexpr int kPenCount = 17;

// `pen_1` to `pen_17`, in the order they stand.
inline constexpr std::array<Pen, kPenCount> kPens{{
    {"fl_MouseOverHandler", 0xFF6CFF},    {"fl_MouseOverHandler_2", 0xFFBFFF},
    {"fl_MouseOverHandler_3", 0x9966FF},  {"fl_MouseOverHandler_4", 0x0066FF},
    {"fl_MouseOverHandler_5", 0x00CCFF},  {"fl_MouseOverHandler_6", 0x009735},
    {"fl_MouseOverHandler_7", 0x00CC00},  {"fl_MouseOverHandler_8", 0x00F40B},
    {"fl_MouseOverHandler_9", 0xFFFF00},  {"fl_MouseOverHandler_10", 0xFFCC00},
    {"fl_MouseOverHandler_11", 0xFF6600}, {"fl_MouseOverHandler_12", 0xFF0000},
    {"fl_MouseOverHandler_13", 0xCC6600}, {"fl_MouseOverHandler_14", 0xFFCC99},
    {"fl_MouseOverHandler_15", 0xB8B8B8}, {"fl_MouseOverHandler_16", 0x000000},
    {"fl_MouseOverHandler_17", 0xFFFFFF},
}};

// The colour of strokes begun before any pen is chosen: pen 4's, with no pen enlarged.
inline constexpr uint32_t kStartColour = 0x0066FF;
inline constexpr double kLineSize = 12;
// How much a chosen pen grows across and along, added to its scale in the art.
inline constexpr double kChosenGrowX = 0.2;
inline constexpr double kChosenGrowY = 0.25;

}  // namespace games::paint
