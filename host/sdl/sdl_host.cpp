#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "host/headless/demo_road.h"
#include "host/sdl/ad_overlay.h"
#include "host/sdl/desktop_platform.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/frame_pacer.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_keys.h"
#include "host/session.h"
#include "host/window_layout.h"

namespace host {

namespace {

constexpr uint32_t kBarColour = 0xE4ECE6;  // a soft sage, calm beside any screen
constexpr int kMinWidth = 320;

// Debug trace lines are for a developer who asks for them (--trace); the rest always shows.
class StderrLog : public engine::EventLog {
 public:
  explicit StderrLog(bool trace) : trace_(trace) {}
  void write(std::string_view line) override {
    if (trace_ || !line.starts_with("trace ")) std::cerr << line << '\n';
  }

 private:
  bool trace_;
};

double secondsNow() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The window's size at start: the stage's own, or the largest 16:9 that fits the screen.
void startSize(int& width, int& height) {
  width = int(engine::kStageWidth);
  height = int(engine::kStageHeight);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  double fit = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.9 / height});
  width = std::max(kMinWidth, int(width * fit));
  height = width * 9 / 16;
}

class Window {
 public:
  Window(SDL_Window* window, Session& session, DesktopPlatform& platform, SdlAudio* audio)
      : window_(window), session_(session), platform_(platform), audio_(audio), overlay_(session.simulatedAds()),
        hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)),
        arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

  ~Window() {
    dropFrame();
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
  }

  // Each turn: the tick if one is due, then what changed is drawn, then the wait for the next
  // tick or input. A still screen sleeps through the ticks that change nothing, waking at the
  // latest once a second, and passes them on waking before it hands on any input, so that what
  // the input starts is timed from now.
  void run() {
    FramePacer pacer(secondsNow());
    EventWait events(window_);
    engine::Runtime& runtime = session_.runtime();
    runtime.setWake([&events] { events.wake(); });
    bool input = true, ticked = false;
    // What input changes is drawn at once, not at the next tick (a finger uncovering a scratch
    // card), but no more often than the display shows frames: a pointer can report far more moves.
    const double shortestFrame = displayFramePeriod();
    double shownAt = -shortestFrame;
    while (!quitting()) {
      if (pacer.takeTick(secondsNow())) {
        runtime.tick();
        ticked = true;
      }
      if (quitting()) break;
      if (ticked || (input && secondsNow() - shownAt >= shortestFrame)) {
        // The cursor follows what lies under the pointer: only the pointer moving, or a change
        // drawn where it stands, can change that.
        if ((present() && drawnUnderPointer()) || input) updateCursor();
        ticked = input = false;
        shownAt = secondsNow();
      }
      platform_.reapLaunchers();
      if (audio_) audio_->closeWhenSilent(secondsNow());
      uint64_t idle = runtime.idleTicks();
      double due = pacer.dueAfter(std::min<uint64_t>(idle, engine::kFramesPerSecond));
      if (input) due = std::min(due, shownAt + shortestFrame);
      double wait = due - secondsNow();
      SDL_Event event;
      bool came = events.wait(event, std::max(0, int(std::ceil(wait * 1000))), secondsNow());
      runtime.passIdleTicks(pacer.passDue(secondsNow(), idle));
      if (came) {
        do {
          input |= handle(event);
        } while (!quitting() && SDL_PollEvent(&event));
      }
    }
    runtime.setWake(nullptr);
  }

 private:
  // How long the display shows one frame; a 60 Hz display when it does not say.
  double displayFramePeriod() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60;
    return 1.0 / mode.refresh_rate;
  }

  bool quitting() const { return closed_ || platform_.quitRequested() || session_.runtime().quitRequested(); }

  // Whether the event changed anything worth drawing.
  bool handle(const SDL_Event& e) {
    engine::Stage& stage = session_.stage();
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releasePointer();
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) minimised_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          minimised_ = false;
          wholeFrame_ = true;
        }
        return wholeFrame_;
      case SDL_KEYDOWN: {
        if (e.key.repeat) return false;
        if (e.key.keysym.sym == SDLK_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          return true;
        }
        std::string key = stageKeyName(e.key.keysym.sym);
        if (key.empty()) return false;
        if (!overlay_.key(key)) stage.keyDown(key);
        return true;
      }
      case SDL_KEYUP: {
        std::string key = e.key.keysym.sym == SDLK_F11 ? std::string() : stageKeyName(e.key.keysym.sym);
        if (!key.empty()) stage.keyUp(key);
        return false;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || pressing_ == Press::Finger || overlayHolds_) return false;
        pointerInside_ = true;
        stage.pointerMove(fromWindow(e.motion.x, e.motion.y));
        return true;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pressing_ != Press::None) return false;
        pointerInside_ = true;
        pressing_ = Press::Mouse;
        overlayHolds_ = overlay_.press(e.button.x * pixelsPerUnitX(), e.button.y * pixelsPerUnitY(), frameWidth_,
                                       frameHeight_);
        if (!overlayHolds_) stage.pointerDown(fromWindow(e.button.x, e.button.y));
        return true;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pressing_ != Press::Mouse)
          return false;
        pressing_ = Press::None;
        if (!std::exchange(overlayHolds_, false)) stage.pointerUp(fromWindow(e.button.x, e.button.y));
        return true;
      case SDL_FINGERDOWN:
        if (pressing_ != Press::None) return false;
        pressing_ = Press::Finger;
        finger_ = e.tfinger.fingerId;
        overlayHolds_ = overlay_.press(e.tfinger.x * frameWidth_, e.tfinger.y * frameHeight_, frameWidth_, frameHeight_);
        if (!overlayHolds_) stage.pointerDown(fromTouch(e.tfinger.x, e.tfinger.y));
        return true;
      case SDL_FINGERMOTION:
        if (pressing_ != Press::Finger || e.tfinger.fingerId != finger_ || overlayHolds_) return false;
        stage.pointerMove(fromTouch(e.tfinger.x, e.tfinger.y));
        return true;
      case SDL_FINGERUP:
        if (pressing_ != Press::Finger || e.tfinger.fingerId != finger_) return false;
        pressing_ = Press::None;
        if (!std::exchange(overlayHolds_, false)) stage.pointerUp(fromTouch(e.tfinger.x, e.tfinger.y));
        return true;
      default:
        return false;
    }
  }

  // A press the window will never see end (the window lost focus) ends where the pointer was.
  void releasePointer() {
    if (pressing_ == Press::None) return;
    pressing_ = Press::None;
    if (!std::exchange(overlayHolds_, false)) session_.stage().pointerUp(session_.stage().pointer());
  }

  // Mouse positions are in window units, which high-DPI screens draw at several pixels each.
  engine::Point fromWindow(int x, int y) const { return letterbox_.toStage(x * pixelsPerUnitX(), y * pixelsPerUnitY()); }
  double pixelsPerUnitX() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? double(frameWidth_) / w : 1;
  }
  double pixelsPerUnitY() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? double(frameHeight_) / h : 1;
  }

  engine::Point fromTouch(float x, float y) const { return letterbox_.toStage(x * frameWidth_, y * frameHeight_); }

  // A cairo surface over the window's own pixels where their layout is cairo's, or one of its own
  // that is copied into them.
  bool ensureFrame() {
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (!pixels || pixels->w <= 0 || pixels->h <= 0) return false;
    if (frame_ && pixels == windowPixels_ && pixels->w == frameWidth_ && pixels->h == frameHeight_) return true;
    dropFrame();
    int w = pixels->w, h = pixels->h;
    uint32_t format = pixels->format->format;
    bool direct = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(pixels) &&
                  pixels->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
    if (direct) {
      frame_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels->pixels), CAIRO_FORMAT_RGB24, w,
                                                   h, pixels->pitch);
    } else {
      frame_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      if (cairo_surface_status(frame_) == CAIRO_STATUS_SUCCESS) {
        copy_ = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(frame_), w, h, 32,
                                                   cairo_image_surface_get_stride(frame_), SDL_PIXELFORMAT_RGB888);
      }
    }
    if (cairo_surface_status(frame_) != CAIRO_STATUS_SUCCESS || (!direct && !copy_)) {
      std::cerr << "sprout: cannot draw into a " << w << "x" << h << " window: " << SDL_GetError() << '\n';
      dropFrame();
      return false;
    }
    windowPixels_ = pixels;
    frameWidth_ = w;
    frameHeight_ = h;
    wholeFrame_ = true;
    return true;
  }

  void dropFrame() {
    if (copy_) SDL_FreeSurface(copy_);
    if (frame_) cairo_surface_destroy(frame_);
    copy_ = nullptr;
    frame_ = nullptr;
    windowPixels_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
  }

  // Draws what changed on the stage since the last frame and shows only those pixels; with
  // nothing changed, nothing is drawn and nothing presented. Whether anything was drawn.
  bool present() {
    if (minimised_ || !ensureFrame()) return false;
    // Where a test ad came or went the stage is laid out afresh (above a banner's strip) and
    // redrawn whole; one that stays is drawn again over whatever the stage redrew, within the
    // same rectangles.
    if (overlay_.changed()) wholeFrame_ = true;
    if (!wholeFrame_ && !session_.stage().hasChanges()) return false;
    cairo_t* cr = cairo_create(frame_);
    bool whole = wholeFrame_;
    wholeFrame_ = false;
    if (whole) {
      letterbox_ = session_.windowLayout(frameWidth_, frameHeight_).stage;
      cairo_set_source_rgb(cr, ((kBarColour >> 16) & 0xff) / 255.0, ((kBarColour >> 8) & 0xff) / 255.0,
                           (kBarColour & 0xff) / 255.0);
      cairo_paint(cr);
    }
    auto drawn =
        session_.renderer().update(session_.stage(), cr, letterbox_.scale, letterbox_.dx, letterbox_.dy, whole);
    std::vector<SDL_Rect>& rects = presented_;
    rects.clear();
    if (whole) {
      rects.push_back({0, 0, frameWidth_, frameHeight_});
    } else {
      for (const auto& r : drawn) rects.push_back({r.x, r.y, r.width, r.height});
    }
    if (!rects.empty()) {
      for (const SDL_Rect& r : rects) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_clip(cr);
      overlay_.draw(cr, frameWidth_, frameHeight_);
    }
    cairo_destroy(cr);
    if (rects.empty()) return false;
    cairo_surface_flush(frame_);
    if (copy_) {
      for (SDL_Rect& r : rects) SDL_BlitSurface(copy_, &r, windowPixels_, &r);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    return true;
  }

  bool drawnUnderPointer() const {
    if (!pointerInside_) return false;
    engine::Point p = session_.stage().pointer();
    int x = int(letterbox_.dx + p.x * letterbox_.scale), y = int(letterbox_.dy + p.y * letterbox_.scale);
    return std::any_of(presented_.begin(), presented_.end(),
                       [&](const SDL_Rect& r) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; });
  }

  // The hand over anything pressable, as the scene under a still pointer changes too.
  void updateCursor() {
    bool overButton = false;
    if (pointerInside_) {
      engine::Stage& stage = session_.stage();
      for (engine::DisplayObject* o = stage.targetAt(stage.pointer()); o && !overButton; o = o->parent()) {
        auto* container = dynamic_cast<engine::Container*>(o);
        overButton = container && container->buttonMode();
      }
    }
    SDL_Cursor* wanted = overButton ? hand_ : arrow_;
    if (wanted && wanted != shown_) {
      SDL_SetCursor(wanted);
      shown_ = wanted;
    }
  }

  enum class Press { None, Mouse, Finger };

  SDL_Window* window_;
  Session& session_;
  DesktopPlatform& platform_;
  SdlAudio* audio_;  // none: no sound
  AdOverlay overlay_;
  bool overlayHolds_ = false;  // the press under way landed on a test ad, not on the stage
  SDL_Cursor* hand_;
  SDL_Cursor* arrow_;
  SDL_Cursor* shown_ = nullptr;
  std::vector<SDL_Rect> presented_;  // what the last present showed anew
  SDL_Surface* windowPixels_ = nullptr;
  SDL_Surface* copy_ = nullptr;  // the frame as SDL sees it, where the window's pixels are laid out otherwise
  cairo_surface_t* frame_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  Letterbox letterbox_;
  Press pressing_ = Press::None;
  SDL_FingerID finger_ = 0;
  bool pointerInside_ = false;
  bool closed_ = false;
  bool wholeFrame_ = true;  // the window's pixels are new or were lost: draw all of them
  bool minimised_ = false;
};

int noDisplay(const Options& options, const std::string& why) {
  std::cerr << "sprout: no display (" << why << "); playing the demo headless instead\n";
  SDL_Quit();
  return runDemo(options);
}

}  // namespace

int runWindowed(const Options& options) {
  // Touches are read as touches; SDL's copies of them as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(options, SDL_GetError());
  // SDL falls back on drivers that show nothing; those are a display only when asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    return noDisplay(options, "SDL found no window system, only its " + driver + " driver");
  }
  // On X11 the window's pixels go to the server as they are, rectangle by rectangle; SDL would
  // otherwise put them through a GPU texture that it uploads whole every frame.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int width = 0, height = 0;
  startSize(width, height);
  SDL_Window* window = SDL_CreateWindow("Sprout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return noDisplay(options, SDL_GetError());
  SDL_SetWindowMinimumSize(window, kMinWidth, kMinWidth * 9 / 16);
  if (!SDL_GetWindowSurface(window)) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    return noDisplay(options, why);
  }

  StderrLog log(options.trace);
  std::string audioError;
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(assetDirectory() + "/sounds", log, audioError);
  if (!audio) std::cerr << "sprout: no audio device (" << audioError << "); running without sound\n";
  {
    DesktopPlatform platform;
    Options windowed = options;
    if (windowed.dataDir.empty()) windowed.dataDir = store::defaultStoreFile().parent_path().string();
    Session session(windowed, log, platform);
    session.runtime().mixer().setBackend(audio.get());
    Window(window, session, platform, audio.get()).run();
    session.runtime().mixer().setBackend(nullptr);
  }
  audio.reset();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace host
