/*
 * Turns pointer and key input into events on the display tree, and collects the areas that need
 * redrawing. Each pointer call first settles what is under the pointer, sending the out and over
 * events, then looks up the target again, because those handlers may have changed the tree. Press,
 * drag and hover are remembered as ids between calls, while strong references are taken for the
 * length of a dispatch. Redraw areas come from change flags on the objects, which taking the
 * damage reads and clears.
 */
#include "engine/stage.h"

#include <algorithm>
#include <functional>

#include "engine/runtime.h"

namespace engine {

namespace {

DisplayObject* findIn(const Container& c, uint64_t id) {
  for (const auto& child : c.children()) {
    if (child->id() == id) return child.get();
    if (auto* sub = dynamic_cast<const Container*>(child.get())) {
      if (DisplayObject* found = findIn(*sub, id)) return found;
    }
  }
  return nullptr;
}

std::vector<DisplayObject*> chainOf(DisplayObject* o) {
  std::vector<DisplayObject*> chain;
  for (; o; o = o->parent()) chain.push_back(o);
  return chain;
}

}  // namespace

Stage::Stage(Runtime& runtime) : Container("Stage"), runtime_(runtime) {}

DisplayObject* Stage::find(uint64_t id) const {
  // 0 is what pressId_ and dragId_ hold when there is no press or drag.
  if (id == 0) return nullptr;
  if (id == this->id()) return const_cast<Stage*>(this);
  return findIn(*this, id);
}

namespace {

void addTo(std::vector<Rect>& damage, const Rect& area) {
  if (area.holdsPoints()) damage.push_back(area);
}

}  // namespace

void Stage::addDamage(const Rect& area) {
  constexpr size_t kMostRects = 64;
  addTo(damage_, area);
  // The 65th rectangle folds the whole list into one that covers them all: more pixels may be
  // redrawn, but the list stays short.
  if (damage_.size() <= kMostRects) return;
  Rect all;
  for (const Rect& r : damage_) all.add(r);
  damage_ = {all};
}

std::vector<Rect> Stage::takeDamage() {
  std::vector<Rect> damage;
  damage.swap(damage_);
  if (changed_ || subtreeChanged_) settle(*this, Matrix{}, false, damage);
  return damage;
}

// Walks down to the changed objects and returns the area each subtree paints, which its parent
// adds to its own. An unchanged subtree answers from its record without a walk. The topmost
// changed object on a path reports its old and new place; those below it are measured again but
// add nothing, since its area already takes in theirs.
Rect Stage::settle(DisplayObject& o, const Matrix& toStage, bool redraw, std::vector<Rect>& damage) {
  if (!redraw && !o.changed_ && !o.subtreeChanged_) return o.paintedArea_;
  // A held button is drawn smaller about the middle of all it holds: whatever changes in it may
  // move all of it.
  auto* button = dynamic_cast<const Button*>(&o);
  bool held = button && button->pressed();
  if (held) o.changed_ = true;
  bool top = o.changed_ && !redraw;
  redraw = redraw || o.changed_;
  // A drawing in parts apart redraws only where its parts stood and stand.
  auto addPainted = [&damage, &o] {
    if (o.paintedParts_.empty()) return addTo(damage, o.paintedArea_);
    for (const Rect& part : o.paintedParts_) addTo(damage, part);
  };
  // The old place must be added before the record is cleared and overwritten below; the second
  // call, at the end, adds the new one.
  if (top) addPainted();
  Rect area;
  o.paintedParts_.clear();
  // The stage draws its tree in its own space, whatever its transform says.
  Matrix local = o.parent_ ? o.localMatrix() : Matrix{};
  if (o.visible_ && local.drawable()) {
    Matrix m = local.then(toStage);
    if (held) m = button->pressedLook().then(m);
    area = o.inkBoundsThrough(m);
    for (const Rect& part : o.inkParts()) o.paintedParts_.push_back(m.boxOf(part));
    if (auto* container = dynamic_cast<Container*>(&o)) {
      for (const auto& child : container->children()) area.add(settle(*child, m, redraw, damage));
    }
  } else {
    forget(o, damage);
  }
  o.paintedArea_ = area;
  if (top) addPainted();
  o.changed_ = o.subtreeChanged_ = false;
  return area;
}

void Stage::forget(DisplayObject& o, std::vector<Rect>& damage) {
  if (o.isMask()) {
    // The masked object may be unchanged itself and stand elsewhere in the tree, so its area has
    // to be added from here.
    if (auto masked = o.maskOf_.lock()) addTo(damage, masked->paintedArea_);
  }
  o.changed_ = o.subtreeChanged_ = false;
  o.paintedArea_ = {};
  o.paintedParts_.clear();
  auto* container = dynamic_cast<Container*>(&o);
  if (!container) return;
  for (const auto& child : container->children()) {
    if (child->changed_ || child->subtreeChanged_) forget(*child, damage);
  }
}

DisplayObject* Stage::targetIn(const Container& container, Point p) const {
  const auto& kids = container.children();
  // Backwards, because later children lie on top. Within a container its children are tried before
  // its own content, and a miss goes on to the siblings beneath.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& child = **it;
    if (!child.visible() || child.pointerTransparent() || child.isMask()) continue;
    if (child.mask() && !child.mask()->hitTestPoint(p)) continue;
    if (auto* sub = dynamic_cast<const Container*>(&child)) {
      if (DisplayObject* found = targetIn(*sub, p)) return found;
      if (sub->hitContent(child.globalToLocal(p))) return &child;
      continue;
    }
    // A plain drawing belongs to the clip that holds it.
    if (child.hitContent(child.globalToLocal(p))) return const_cast<Container*>(&container);
  }
  return nullptr;
}

DisplayObject* Stage::targetAt(Point p) const {
  DisplayObject* t = targetIn(*this, p);
  // A plain drawing placed straight on the stage makes targetIn() return the stage, which counts
  // as no target.
  return t == this ? nullptr : t;
}

void Stage::fire(DisplayObject* target, EventType type, Point p) {
  Event e(type, p);
  (target ? target : this)->dispatchEvent(e);
}

void Stage::updateHover(Point p) {
  pointer_ = p;
  DisplayObject* now = targetAt(p);
  std::vector<DisplayObject*> newChain = chainOf(now);
  std::vector<uint64_t> newIds;
  for (DisplayObject* o : newChain) newIds.push_back(o->id());
  // Whole chains are compared, so a move that stays on the same object under the same ancestors
  // sends no hover events.
  if (newIds == hoverChain_) return;
  DisplayObject* before = hoverChain_.empty() ? nullptr : find(hoverChain_.front());
  // Taken from the ids, so that the ancestors are left even when the object itself was removed.
  std::vector<DisplayObject*> oldChain;
  // Handlers called below may remove objects from either chain; these references keep the raw
  // pointers valid until the last event is sent.
  std::vector<std::shared_ptr<DisplayObject>> keep;
  for (uint64_t id : hoverChain_) {
    if (DisplayObject* o = find(id)) oldChain.push_back(o);
  }
  for (DisplayObject* o : oldChain) keep.push_back(o->shared_from_this());
  for (DisplayObject* o : newChain) keep.push_back(o->shared_from_this());
  // Stored before the first event, so a handler that causes another hover update compares with the
  // new chain.
  hoverChain_ = std::move(newIds);
  // The same object can have new ancestors: it then gets no out or over, but the ancestors that
  // differ still roll out and in. Going from an icon to a label in one panel rolls out the icon
  // and rolls over the label, and leaves the panel alone.
  if (before == now) before = now = nullptr;
  if (before) fire(before, EventType::MouseOut, p);
  for (DisplayObject* o : oldChain) {
    if (o == this || std::find(newChain.begin(), newChain.end(), o) != newChain.end()) continue;
    Event e(EventType::RollOut, p);
    o->dispatchEvent(e);
  }
  if (now) fire(now, EventType::MouseOver, p);
  // From the outermost ancestor inwards, the reverse of the roll-outs.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    DisplayObject* o = *it;
    if (o == this || std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) continue;
    Event e(EventType::RollOver, p);
    o->dispatchEvent(e);
  }
}

void Stage::setPressedLook(uint64_t id, bool pressed) {
  // Stops at the nearest button, the object itself included, so a button around another button
  // keeps its look.
  for (DisplayObject* o = find(id); o; o = o->parent()) {
    if (auto* b = dynamic_cast<Button*>(o)) {
      b->setPressed(pressed);
      return;
    }
  }
}

void Stage::pointerDown(Point p) {
  updateHover(p);
  DisplayObject* target = targetAt(p);
  auto keep = target ? target->shared_from_this() : nullptr;
  // The stage's own id stands for a press on bare stage, so a release there also makes a click.
  pressId_ = target ? target->id() : id();
  setPressedLook(pressId_, true);
  fire(target, EventType::MouseDown, p);
}

void Stage::pointerMove(Point p) {
  // The drag moves before the hover update, so the target is found with the object in its new
  // place.
  if (DisplayObject* d = find(dragId_)) {
    Point inParent = d->parent() ? d->parent()->globalToLocal(p) : p;
    d->setPosition(inParent.x + dragOffset_.x, inParent.y + dragOffset_.y);
  }
  updateHover(p);
  fire(targetAt(p), EventType::MouseMove, p);
}

void Stage::pointerUp(Point p) {
  updateHover(p);
  DisplayObject* target = targetAt(p);
  uint64_t pressed = pressId_;
  pressId_ = 0;
  setPressedLook(pressed, false);
  auto keep = target ? target->shared_from_this() : nullptr;
  Event up(EventType::MouseUp, p);
  (target ? static_cast<DisplayObject*>(target) : this)->dispatchEvent(up);
  // The stage hears every release, also one that a handler kept from bubbling up to it.
  if (up.propagationStopped && target) {
    Event heard(EventType::MouseUp, p);
    heard.target = target;
    heard.currentTarget = this;
    notifyListeners(heard, runtime_);
  }
  uint64_t released = target ? target->id() : id();
  if (pressed != released) return;
  // Looked up again because a mouseUp handler may have removed the object, and then there is no
  // click. The target's id could still be read above because `keep` holds it.
  if (DisplayObject* o = find(released)) {
    Event e(EventType::Click, p);
    o->dispatchEvent(e);
  }
}

void Stage::startDrag(DisplayObject& object) {
  dragId_ = object.id();
  // The offset is in the parent's space, the space of x and y. With the object at x 300 and the
  // pointer at 320 it is -20, so a pointer at 400 puts the object at 380.
  Point inParent = object.parent() ? object.parent()->globalToLocal(pointer_) : pointer_;
  dragOffset_ = {object.x() - inParent.x, object.y() - inParent.y};
}

void Stage::stopDrag() { dragId_ = 0; }

DisplayObject* Stage::dragged() const { return find(dragId_); }

void Stage::setKeyHandler(const DisplayObject* owner, std::string name, Handler handler) {
  keyHandlerOwner_ = owner ? owner->weak_from_this() : std::weak_ptr<const DisplayObject>();
  keyHandlerName_ = std::move(name);
  keyHandler_ = std::move(handler);
}

bool Stage::keyDown(const std::string& key) {
  Event e(EventType::KeyDown);
  e.key = key;
  e.target = e.currentTarget = this;
  auto owner = keyHandlerOwner_.lock();
  // The owner is held weakly, so the handler falls silent when its owner is gone or off the stage;
  // one set with a null owner does not run.
  if (keyHandler_ && owner && owner->onStage()) {
    // Copied, because the handler may call setKeyHandler() and replace the stored one while it
    // runs.
    Handler handler = keyHandler_;
    runtime_.guard(owner->className() + "." + keyHandlerName_, [&] { handler(e); });
  }
  if (!e.propagationStopped) notifyListeners(e, runtime_);
  return e.defaultPrevented;
}

void Stage::keyUp(const std::string& key) {
  Event e(EventType::KeyUp);
  e.key = key;
  e.target = e.currentTarget = this;
  notifyListeners(e, runtime_);
}

}  // namespace engine
