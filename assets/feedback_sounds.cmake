# The feedback sounds and the menu tune, by name: the pipeline makes them, the tests play them.
set(SPROUT_FEEDBACK_SOUNDS tru fals win stara1 good1 wronig1 menu_tune paint_pen paint_undo paint_clear)
