#!/usr/bin/env bash
# The root look-up check on small trees: a clean one passes; each planted fault fails it.
set -uo pipefail
check="$(dirname "$0")/root_lookup_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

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

expect() {  # expect pass|fail NAME
  local want=$1 name=$2 got=pass
  "$check" "$work/$name" >"$work/$name.out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: expected $want, got $got"
    cat "$work/$name.out"
    failed=1
  else
    echo "ok: $name ($want)"
  fi
}

tree clean >/dev/null
expect pass clean

t=$(tree clip_finds_a_root_child)
echo 'void RightAnswer::aa() { app::rootOf(*this).child<engine::MovieClip>("o").gotoAndStop(2); }' >>"$t/lessons/quiz_clips.cpp"
expect fail clip_finds_a_root_child

t=$(tree held_root_finds_a_child)
printf 'void QuizReward::hide() {\n  app::Root& root = app::rootOf(*this);\n  root.child("no").setVisible(false);\n}\n' >>"$t/lessons/quiz_clips.cpp"
expect fail held_root_finds_a_child

t=$(tree hint_finds_the_panel)
echo 'auto* panel = dynamic_cast<engine::Container*>(this->root()->findChild("ExitClipe"));' >>"$t/shell/panel_hint.cpp"
expect fail hint_finds_the_panel

t=$(tree root_finds_its_own_child)
echo 'void RootTimeline::armExitButton() { child("exit_btn").addEventListener(); }' >>"$t/shell/keys.cpp"
expect fail root_finds_its_own_child

t=$(tree part_placed_by_its_name)
echo 'void placeAgain(engine::TimelineBuilder& root) { root.place(1010, "o", 6, 6, make<AnswerHalo>()); }' >>"$t/lessons/quiz_layout.cpp"
expect fail part_placed_by_its_name

exit $failed
