#pragma once

#include <array>
#include <string_view>

#include "app/scenes.h"

// The shadow puzzles: which member of which kind stands on which item screen of the six puzzle
// choosers, and the pictures it is made of.
namespace games::puzzle {

// A drag puzzle of the `ShapePuzzle` kind: its class and its number of pieces.
struct ShapePuzzleMember {
  std::string_view className;
  int pieces;
};

inline constexpr int kMostPieces = 12;

// The eight drag variants first, then the members added for the other item screens.
inline constexpr std::array<ShapePuzzleMember, 23> kShapePuzzleMembers{{
    {"Symbol563_1919", 6},  {"Symbol556_2202", 6},  {"Symbol5632_1936", 7},  {"Symbol5633_1954", 8},
    {"Symbol5634_1974", 9}, {"pz1_2024", 9},        {"Symbol5635_1997", 10}, {"pz4_2099", 12},
    {"PuzzleCat", 6},       {"PuzzleRabbit", 7},    {"PuzzleFox", 8},        {"PuzzleFish", 6},
    {"PuzzleWhale", 7},     {"PuzzleJellyfish", 8}, {"PuzzleOwl", 9},        {"PuzzleCupcake", 6},
    {"PuzzleCookie", 7},    {"PuzzleIceCream", 8},  {"PuzzleStrawberry", 9}, {"PuzzleSun", 6},
    {"PuzzleCloud", 7},     {"PuzzleKite", 8},      {"PuzzleBalloon", 9},
}};

// The tap-to-find game and the free-drag item.
inline constexpr std::string_view kTapFindClass = "_6d1_1864";
inline constexpr int kTapFindTargets = 6;
inline constexpr std::string_view kFreeDragClass = "Symbol375_1330";

// One item screen: item `item` (from 0) of a puzzle chooser's scene, the member it shows (a drag
// member's class, or the tap-to-find class) and, for a drag member, its pieces' pictures in the
// order of their shadows in the scene, sky first. The first picture is the chooser's own item.
struct PuzzleScreen {
  app::SceneId scene;
  int item;
  std::string_view member;
  std::array<std::string_view, kMostPieces> pictures;
};

using S = app::SceneId;

// clang-format off
inline constexpr std::array<PuzzleScreen, 24> kPuzzleScreens{{
    {S::PuzzleAnimals, 0, "Symbol563_1919", {"lion", "sun", "giraffe", "palm-tree", "hippopotamus", "rhinoceros"}},
    {S::PuzzleAnimals, 1, "Symbol556_2202", {"elephant", "parrot", "monkey", "palm-tree", "gorilla", "snake"}},
    {S::PuzzleAnimals, 2, "Symbol5632_1936", {"zebra", "eagle", "cactus", "horse", "kangaroo", "camel", "deer"}},
    {S::PuzzleAnimals, 3, "Symbol5633_1954", {"tiger-face", "butterfly", "deciduous-tree", "sloth", "tiger", "panda",
                                              "koala", "orangutan"}},
    {S::PuzzleFruit, 0, "Symbol5634_1974", {"red-apple", "honeybee", "deciduous-tree", "pear", "cherries",
                                            "ladder", "lemon", "basket", "tractor"}},
    {S::PuzzleFruit, 1, "pz1_2024", {"banana", "sun", "parrot", "palm-tree", "pineapple", "coconut",
                                     "watermelon", "monkey-face", "tropical-drink"}},
    {S::PuzzleFruit, 2, "Symbol5635_1997", {"grapes", "honeybee", "butterfly", "blueberries", "eggplant", "pear",
                                            "snail", "lady-beetle", "leafy-green", "bucket"}},
    {S::PuzzleFruit, 3, "pz4_2099", {"strawberry", "sun", "honeybee", "cherries", "watermelon", "tomato", "carrot",
                                     "broccoli", "ear-of-corn", "snail", "onion", "bell-pepper"}},
    {S::PuzzlePets, 0, kTapFindClass, {}},
    {S::PuzzlePets, 1, "PuzzleCat", {"cat-face", "framed-picture", "black-cat", "mouse", "yarn", "glass-of-milk"}},
    {S::PuzzlePets, 2, "PuzzleRabbit", {"rabbit-face", "sun", "tulip", "rabbit", "carrot", "hamster", "hedgehog"}},
    {S::PuzzlePets, 3, "PuzzleFox", {"fox", "crescent-moon", "evergreen-tree", "wolf", "raccoon", "badger",
                                     "brown-mushroom", "fallen-leaf"}},
    {S::PuzzleSea, 0, "PuzzleFish", {"tropical-fish", "blowfish", "fish", "octopus", "crab", "coral"}},
    {S::PuzzleSea, 1, "PuzzleWhale", {"spouting-whale", "sailboat", "dolphin", "shark", "seal", "penguin",
                                      "anchor"}},
    {S::PuzzleSea, 2, "PuzzleJellyfish", {"jellyfish", "squid", "turtle", "shrimp", "lobster", "spiral-shell",
                                          "oyster", "crab"}},
    {S::PuzzleSea, 3, "PuzzleOwl", {"owl", "crescent-moon", "star", "bat", "passenger-ship", "desert-island",
                                    "ring-buoy", "crab", "spiral-shell"}},
    {S::PuzzleSweets, 0, "PuzzleCupcake", {"cupcake", "balloon", "birthday-cake", "lollipop", "doughnut", "candy"}},
    {S::PuzzleSweets, 1, "PuzzleCookie", {"cookie", "teapot", "glass-of-milk", "croissant", "pancakes", "waffle",
                                          "honey-pot"}},
    {S::PuzzleSweets, 2, "PuzzleIceCream", {"ice-cream", "sun", "soft-ice-cream", "shaved-ice", "custard",
                                            "chocolate-bar", "shortcake", "bubble-tea"}},
    {S::PuzzleSweets, 3, "PuzzleStrawberry", {"strawberry", "sunflower", "teddy-bear", "sandwich", "cheese-wedge",
                                              "pretzel", "bagel", "tropical-drink", "basket"}},
    {S::PuzzleSky, 0, "PuzzleSun", {"sun", "rainbow", "cloud", "bird", "butterfly", "sunflower"}},
    {S::PuzzleSky, 1, "PuzzleCloud", {"cloud", "rainbow", "cloud-with-rain", "snowflake", "droplet", "umbrella",
                                      "snowman"}},
    {S::PuzzleSky, 2, "PuzzleKite", {"kite", "airplane", "helicopter", "eagle", "dove", "parachute", "balloon",
                                     "leaf-fluttering-in-wind"}},
    {S::PuzzleSky, 3, "PuzzleBalloon", {"balloon", "ringed-planet", "comet", "full-moon", "star", "rocket",
                                        "flying-saucer", "satellite", "astronaut"}},
}};
// clang-format on

// The tap-to-find game: what is to be found, and the chooser whose first frame holds the
// free-drag item with its picture.
inline constexpr std::string_view kFindPicture = "bone";
inline constexpr S kFreeDragChooser = S::PuzzleSky;
inline constexpr std::string_view kFreeDragPicture = "bird";

}  // namespace games::puzzle
