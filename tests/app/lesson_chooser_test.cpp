#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/app_session.h"

namespace {

using nlohmann::json;

std::vector<json> treeOf(const std::string& script) {
  std::vector<json> out;
  for (const auto& line : app_test::drive(script + "tree\n")) {
    if (line.rfind("tree ", 0) == 0) out.push_back(json::parse(line.substr(5)));
  }
  return out;
}

bool overlap(const json& a, const json& b) {
  return a[0].get<double>() < b[2].get<double>() && b[0].get<double>() < a[2].get<double>() &&
         a[1].get<double>() < b[3].get<double>() && b[1].get<double>() < a[3].get<double>();
}

// On both letter choosers the narration's caption ("Pick a letter!") stands clear of every
// letter tile, and each tile's pair of letters, the widest (Mm, Ww) too, leaves a margin of at
// least a tenth of the tile on either side.
TEST(LetterChooser, CaptionStandsClearOfTheTilesAndEveryPairFitsItsTile) {
  for (const char* chooser : {"jump 4 3\n", "jump 6 3\n"}) {
    auto tree = treeOf(std::string("tick 100\n") + chooser + "tick 4\n");
    json caption;
    for (const auto& o : tree) {
      if (o["path"] == "ss") caption = o["stageBounds"];
    }
    ASSERT_TRUE(caption.is_array()) << chooser;
    int pairs = 0;
    for (const auto& tile : tree) {
      if (tile["depth"] != 1 || !tile.contains("targetFrame")) continue;
      EXPECT_FALSE(overlap(tile["stageBounds"], caption)) << chooser << tile["path"];
      std::string prefix = tile["path"].get<std::string>() + "/";
      const json& box = tile["stageBounds"];
      double margin = (box[2].get<double>() - box[0].get<double>()) * 0.1;
      for (const auto& o : tree) {
        if (!o.contains("text") || o["path"].get<std::string>().rfind(prefix, 0) != 0) continue;
        pairs += o["text"].get<std::string>().size() == 2;
        const json& glyphs = o["stageBounds"];
        EXPECT_GE(glyphs[0].get<double>(), box[0].get<double>() + margin) << o["text"];
        EXPECT_LE(glyphs[2].get<double>(), box[2].get<double>() - margin) << o["text"];
      }
    }
    EXPECT_EQ(pairs, 26) << chooser;
  }
}

}  // namespace
