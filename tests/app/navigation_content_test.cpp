/*
 * Reads the content.tsv file in the assets directory and holds the compiled lesson table to it,
 * row by row and in order, then checks how many rows each lesson kind has. The file is found
 * relative to this source file's own path, so the working directory does not matter. A row moved,
 * added or dropped on one side only fails the first test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lessons/lesson_content.h"

namespace {

// The lesson screens' table and the table the voice lines are made from are one table: same
// rows, same order, same words and pictures.
TEST(LessonContent, AgreesWithTheContentTable) {
  auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/content.tsv";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  std::getline(in, line);
  const char* kinds[] = {"letter", "number", "colour", "shape"};
  size_t row = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    // Splitting this way yields no cell after a trailing tab, so a row whose last column is left
    // empty has eight fields and fails the count below.
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), 9u) << line;
    ASSERT_LT(row, lessons::kContent.size()) << "content.tsv has more rows: " << line;
    const auto& mine = lessons::kContent[row];
    EXPECT_EQ(mine.key, fields[0]);
    EXPECT_EQ(kinds[int(mine.kind)], fields[1]) << fields[0];
    EXPECT_EQ(mine.word, fields[2]) << fields[0];
    for (int k = 0; k < 3; ++k) {
      // Each thing is a pair of columns, word then picture: k = 1 reads columns 5 and 6. A dash
      // stands for no thing, which the compiled table holds as an empty word, and its picture is
      // then not compared.
      std::string word = fields[3 + 2 * k] == "-" ? "" : fields[3 + 2 * k];
      EXPECT_EQ(mine.things[k].word, word) << fields[0];
      if (!word.empty()) {
        EXPECT_EQ(mine.things[k].picture, fields[4 + 2 * k]) << fields[0];
      }
    }
    ++row;
  }
  // Catches the opposite case to the check inside the loop: a file that ends before the compiled
  // table does.
  EXPECT_EQ(row, lessons::kContent.size());
}

TEST(LessonContent, EachLessonHasItsScreens) {
  EXPECT_EQ(lessons::rowsOf(lessons::ContentKind::Letter).size(), 26u);
  EXPECT_EQ(lessons::rowsOf(lessons::ContentKind::Number).size(), 10u);
  EXPECT_EQ(lessons::rowsOf(lessons::ContentKind::Colour).size(), 10u);
  EXPECT_EQ(lessons::rowsOf(lessons::ContentKind::Shape).size(), 10u);
  EXPECT_EQ(lessons::rowsOf(lessons::ContentKind::Number).front().key, "1");
}

}  // namespace
