#!/usr/bin/env bash
# The root look-up check on small trees: a clean one passes; each planted fault fails it.
set -uo pipefail
check="$(dirname "$0")/root_lookup_check.sh"
source "$(dirname "$0")/fixture_trees.sh"

# tree NAME: a clean tree in $work/NAME, whose rooms find the root's children through parts and
# their own children by name; then plant faults by adding lines to it.
tree() {
  local t="$work/$1"
  mkdir -p "$t"/{app,shell,lessons,games/paint}
  cat >"$t/lessons/quiz_layout.cpp" <<'CPP'
constexpr app::RootPart<AnswerHalo> kHalo{"o", 1010};
void placeStep(engine::TimelineBuilder& root) {
  root.place(kHalo.depth, std::string(kHalo.name), 5, 5, make<AnswerHalo>());
  root.place(1020, "", 5, 5, make<RightAnswer>());
}
CPP
  cat >"$t/games/paint/paint_page.cpp" <<'CPP'
void PaintPage::choosePen(int k) {
  auto& pen = child("pen_" + std::to_string(k));
  kPaintPage.on(app::rootOf(*this)).child("ms").setPosition(pen.x(), pen.y());
}
CPP
  cat >"$t/shell/keys.cpp" <<'CPP'
void RootTimeline::fl_CloseWindow(engine::Event&) {
  kExitPanel.on(*this).open();
}
CPP
  echo 'void ExitPanel::setUp() { child("button_yes").setVisible(true); }' >"$t/shell/exit_panel.cpp"
  echo "$t"
}

# planted NAME FILE LINE: a clean tree with LINE added to FILE, which the check must fail.
planted() {
  local t
  t=$(tree "$1")
  printf '%s\n' "$3" >>"$t/$2"
  expect fail "$1"
}

tree clean >/dev/null
expect pass clean

planted clip_finds_a_root_child lessons/quiz_clips.cpp \
  'void RightAnswer::aa() { app::rootOf(*this).child<engine::MovieClip>("o").gotoAndStop(2); }'
planted held_root_finds_a_child lessons/quiz_clips.cpp \
  "$(printf 'void QuizReward::hide() {\n  app::Root& root = app::rootOf(*this);\n  root.child("no").setVisible(false);\n}')"
planted hint_finds_the_panel shell/panel_hint.cpp \
  'auto* panel = dynamic_cast<engine::Container*>(this->root()->findChild("ExitClipe"));'
planted root_finds_its_own_child shell/keys.cpp \
  'void RootTimeline::armExitButton() { child("exit_btn").addEventListener(); }'
planted part_placed_by_its_name lessons/quiz_layout.cpp \
  'void placeAgain(engine::TimelineBuilder& root) { root.place(1010, "o", 6, 6, make<AnswerHalo>()); }'

exit $failed
