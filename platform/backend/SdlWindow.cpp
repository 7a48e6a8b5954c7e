#include "platform/backend/SdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "app/Recorder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/backend/AudioBridge.h"
#include "platform/backend/GlCommon.h"
#include "platform/backend/GlRenderer.h"
#include "platform/backend/InputMapping.h"
#include "platform/backend/Mixer.h"
#include "platform/backend/WindowLifecycle.h"
#include "platform/media/ImageDecode.h"
#include "platform/media/QualitySettings.h"

namespace engine::backend {

// The 128-pixel application icon (packaging/icons), built in by CMake.
extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

namespace fs = std::filesystem;

namespace {

constexpr int kAudioRate = 44100;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Which of SDL's video drivers can reach a display, so SDL does not try (and print about) one
// that cannot: Wayland only with a compositor named, X11 only with a display named. Empty when
// neither is; the user's SDL_VIDEODRIVER is left to SDL.
std::optional<std::string> VideoDrivers() {
  if (EnvSet("SDL_VIDEODRIVER")) return std::nullopt;
  std::string list;
  if (EnvSet("WAYLAND_DISPLAY")) list = "wayland";
  if (EnvSet("DISPLAY")) list += list.empty() ? "x11" : ",x11";
  return list;
}

// A machine without a sound card: ALSA has nothing to open (and says so at length).
bool NoSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return true;
  std::string first;
  std::getline(cards, first);
  return first.find("no soundcards") != std::string::npos;
}

// The audio drivers worth trying: the sound servers, and ALSA only where there is a card.
// The user's SDL_AUDIODRIVER is left to SDL.
std::optional<std::string> AudioDrivers() {
  if (EnvSet("SDL_AUDIODRIVER")) return std::nullopt;
  std::string list = "pipewire,pulseaudio";
  if (!NoSoundCard()) list += ",alsa";
  return list;
}

KeyCode KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

class SdlWindow final : public ironvale::GameWindow {
 public:
  ~SdlWindow() override {
    if (audio_) SDL_CloseAudioDevice(audio_);
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(const ironvale::WindowRequest& r, std::string& error) {
    request_ = r;
    if (const auto drivers = VideoDrivers()) {
      if (drivers->empty()) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      error = std::string("no display: ") + SDL_GetError();
      return false;
    }
    // Without a display SDL may still start a driver nobody can see: fine for a
    // scenario's screenshots, not for a player.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!r.scripted && (driver == "offscreen" || driver == "dummy")) {
      error = "no display (SDL video driver " + driver + ")";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Touches arrive as finger events; the mouse is handled on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow("Ironvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, r.width,
                               r.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SetIcon();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    // Scenarios run as fast as they draw; play waits for the display, or sleeps.
    vsync_ = !r.scripted && SDL_GL_SetSwapInterval(1) == 0;
    if (r.scripted) SDL_GL_SetSwapInterval(0);
    const char* version =
        reinterpret_cast<const char*>(reinterpret_cast<const unsigned char* (*)(unsigned)>(
            SDL_GL_GetProcAddress("glGetString"))(0x1F02 /* GL_VERSION */));
    log::Info("Window: SDL video driver " + driver + ", OpenGL " + (version ? version : "?"));
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(r.contentDir, error)) return false;
    // A scenario in a window is for looking at (and screenshots): it plays silent.
    if (r.scripted)
      log::Info("Scenario in a window: no sound");
    else
      OpenAudio();
    last_ = Clock::now();
    return true;
  }

  bool PumpEvents(Engine& e) override {
    engine_ = &e;
    SyncSize(e);
    InputFeed& feed = e.inputFeed();
    mouse_.touchGame = e.platform() == RuntimePlatform::Android;
    // The session's recorder hears every change that goes into the feed (F9, --record).
    ironvale::SessionRecorder* rec = ironvale::SessionRecorder::For(e);
    if (rec) {
      mouse_.onButton = [rec](int b, bool down, Vector2 p) { rec->MouseButton(b, down, p); };
      mouse_.onTouch = [rec](int id, TouchPhase ph, Vector2 p) { rec->Touch(id, ph, p); };
    }
    std::set<int> fingersMoved;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      // Focus loss and the system suspending or ending the game save the store at once.
      const LifecycleEvent lifecycle = ClassifyLifecycleEvent(ev);
      SaveOnLifecycleEvent(e, lifecycle);
      if (lifecycle == LifecycleEvent::Terminating) return false;  // then the usual quit
      switch (ev.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (rec)
              rec->Command(request_.scripted ? "window focus lost nopause" : "window focus lost");
            FocusLost(e);
          }
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (rec) rec->Command("window focus gained");
            FocusGained(e);
          }
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize(e);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const bool down = ev.type == SDL_KEYDOWN;
          if (down && !ev.key.repeat && ev.key.keysym.sym == SDLK_F11)
            e.SetFullScreen(!e.fullScreen());
          if (down && !ev.key.repeat && ev.key.keysym.sym == SDLK_F12) pendingShot_ = true;
          if (down && !ev.key.repeat && ev.key.keysym.sym == SDLK_F9 && rec)
            rec->Toggle(request_.dataDir);
          const KeyCode k = KeyOf(ev.key.keysym.sym);
          if (k == KeyCode::None) break;
          // Key repeat changes nothing the feed holds, and so is not recorded.
          if (rec && feed.KeyHeld(k) != down) rec->Key(k, down);
          feed.SetKey(k, down);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (ev.button.which == SDL_TOUCH_MOUSEID) break;
          const int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
          if (b < 0) break;
          const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
          const Vector2 p = ToScreen(ev.button.x, ev.button.y);
          mouse_.Button(feed, b, down, p);
          break;
        }
        case SDL_MOUSEMOTION: {
          if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
          const Vector2 p = ToScreen(ev.motion.x, ev.motion.y);
          mouse_.Motion(feed, p);
          if (SDL_GetRelativeMouseMode() && settleMotion_ == 0)
            feed.AddMouseMotion(
                Vector2(static_cast<float>(ev.motion.xrel), static_cast<float>(-ev.motion.yrel)));
          break;
        }
        case SDL_MOUSEWHEEL:
          if (rec)
            rec->Scroll(Vector2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)));
          feed.AddScroll(Vector2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Finger positions are fractions of the window; engine touches are pixels
          // from the bottom-left.
          mouse_.fingersSeen = true;
          const Vector2 p(ev.tfinger.x * pixelW_, (1.0f - ev.tfinger.y) * pixelH_);
          const int id = static_cast<int>(ev.tfinger.fingerId & 0x3ff);
          const TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
          if (rec) rec->Touch(id, phase, p);
          feed.SetTouch(id, phase, p);
          fingersMoved.insert(id);
          if (phase == TouchPhase::Ended)
            fingers_.erase(id);
          else
            fingers_[id] = p;
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
            pads_.push_back(c);
            log::Info(std::string("Game controller: ") + SDL_GameControllerName(c));
          }
          break;
        default:
          break;
      }
    }
    mouse_.EndEvents(feed);
    // A finger that sent nothing since the last frame is resting.
    for (const auto& [id, p] : fingers_)
      if (!fingersMoved.count(id)) {
        if (rec) rec->Touch(id, TouchPhase::Stationary, p);
        feed.SetTouch(id, TouchPhase::Stationary, p);
      }
    FollowFullscreen(e);
    ReadPads();
    // The engine maps keys, mouse buttons and pads to the named axes and buttons.
    if (rec) rec->Pads(padAxes_, padButtons_);
    feed.SetPads(padAxes_, padButtons_);
    // The game locks the cursor for mouse look.
    // An unfocused window never holds the pointer.
    const bool lock = e.input().cursorLock == CursorLockMode::Locked && focused_;
    if (settleMotion_ > 0) --settleMotion_;
    if (lock != static_cast<bool>(SDL_GetRelativeMouseMode())) {
      SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
      // Switching modes warps the pointer; the motion it reports is no look input.
      settleMotion_ = 10;
    }
    return true;
  }

  void Present(Engine& e) override {
    engine_ = &e;
    SyncSize(e);
    renderer_->Draw(e, pixelW_, pixelH_);
    // Frame to frame, so the game's own work and the driver's are counted too.
    const auto now = Clock::now();
    if (lastPresent_ && cost_.frameMs.size() < kCostFrames) {
      const FrameStats& st = renderer_->LastFrameStats();
      cost_.frameMs.push_back(
          std::chrono::duration<double, std::milli>(now - *lastPresent_).count());
      cost_.frameDrawCalls.push_back(st.drawCalls);
      cost_.frameTriangles.push_back(st.triangles);
    }
    lastPresent_ = now;
    if (pendingShot_) {
      pendingShot_ = false;
      SaveTimestampedShot();
      renderer_->Draw(e, pixelW_, pixelH_);
    }
    DrawRecordingMark(e);
    SDL_GL_SwapWindow(window_);
    if (bridge_) bridge_->Sync(e);
  }

  double WaitNextFrame(Engine& e) override {
    const int target = e.time().targetFrameRate;
    // Without vsync (or with a requested rate) the frame sleeps to its length.
    const double want = target > 0 ? 1.0 / target : vsync_ ? 0.0 : 1.0 / 60.0;
    auto now = Clock::now();
    double spent = std::chrono::duration<double>(now - last_).count();
    if (want > spent && !request_.scripted) {
      std::this_thread::sleep_for(std::chrono::duration<double>(want - spent));
      now = Clock::now();
      spent = std::chrono::duration<double>(now - last_).count();
    }
    last_ = now;
    return spent;
  }

  ironvale::FrameCost TakeFrameCost() override {
    ironvale::FrameCost c = std::move(cost_);
    cost_ = {};
    const FrameStats& st = renderer_->LastFrameStats();
    c.measured = true;
    c.drawCalls = st.drawCalls;
    c.triangles = st.triangles;
    c.drawMs = st.cpuMs;
    c.quality = QualitySettings::high() ? "High" : "Low";
    c.shadowMap = st.shadowSize;
    c.msaa = st.msaaSamples;
    // The screenshot's own drawing is not a frame of the game.
    lastPresent_.reset();
    return c;
  }

  bool SaveScreenshot(const fs::path& file, std::string& error) override {
    if (!engine_) {
      error = "nothing drawn yet";
      return false;
    }
    // The frame is drawn again into the back buffer and read from there.
    renderer_->Draw(*engine_, pixelW_, pixelH_);
    return WritePng(file, pixelW_, pixelH_, renderer_->ReadPixels(pixelW_, pixelH_), error);
  }

 private:
  using Clock = std::chrono::steady_clock;

  Vector2 ToScreen(int x, int y) const {
    // Window coordinates may be smaller than pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(pixelW_) / std::max(1, ww);
    const float sy = static_cast<float>(pixelH_) / std::max(1, wh);
    return WindowToScreen(Vector2(x * sx, y * sy), pixelH_);
  }

  void SyncSize(Engine& e) {
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    if (pixelW_ > 0 && pixelH_ > 0 && (e.screenWidth() != pixelW_ || e.screenHeight() != pixelH_))
      e.SetScreenSize(pixelW_, pixelH_);  // the UI re-anchors at the next frame's layout
  }

  // The window follows the engine's flag (F11, the settings, the stored choice at
  // start). A scenario keeps the size it asked for, so its pictures stay comparable.
  void FollowFullscreen(Engine& e) {
    if (request_.scripted) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full == e.fullScreen()) return;
    if (SDL_SetWindowFullscreen(window_, e.fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      // Asked for once: the flag goes back to what the window is.
      log::Error(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
      e.SetFullScreen(full);
    }
  }

  // Losing focus pauses: the scene's own pause when it has one and the level is
  // running, else a freeze of the time scale, undone when focus comes back (shared
  // with a replay's `window focus`).
  void FocusLost(Engine& e) {
    focused_ = false;
    focus_.Lost(e, !request_.scripted);
  }
  void FocusGained(Engine& e) {
    focused_ = true;
    focus_.Gained(e);
  }

  void ReadPads() {
    padAxes_.clear();
    padButtons_.clear();
    for (SDL_GameController* c : pads_) {
      for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        if (!name) continue;
        float v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)) / 32767.0f;
        if (std::fabs(v) < 0.15f) v = 0;  // dead zone
        float& slot = padAxes_[name];
        if (std::fabs(v) > std::fabs(slot)) slot = v;
      }
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (name && SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)))
          padButtons_.insert(name);
      }
    }
  }

  // While a recording is being written: a red dot and "REC" in the top-right corner,
  // drawn over the finished frame (never part of the game's UI, its traces or its
  // screenshots), in scissored clears so it needs no shader.
  void DrawRecordingMark(Engine& e) {
    ironvale::SessionRecorder* rec = ironvale::SessionRecorder::For(e);
    if (!rec || !rec->writing()) return;
    if (!markGlLoaded_) {
      std::string missing;
      if (!markGl_.Load(missing)) return;
      markGlLoaded_ = true;
    }
    const Gl& gl = markGl_;
    const int u = std::max(2, pixelH_ / 240);  // one cell of the letters
    const int top = pixelH_ - 3 * u;           // GL rows count from the bottom
    const int right = pixelW_ - 3 * u;
    auto cell = [&](int x, int y, int w, int h, float r, float g, float b) {
      gl.Scissor(x, y, w, h);
      gl.ClearColor(r, g, b, 1);
      gl.Clear(GL_COLOR_BUFFER_BIT);
    };
    gl.Enable(GL_SCISSOR_TEST);
    // 3 x 5 cells per letter, rows from the top.
    static const char* kLetters[3][5] = {{"##.", "#.#", "##.", "#.#", "#.#"},
                                         {"###", "#..", "##.", "#..", "###"},
                                         {"###", "#..", "#..", "#..", "###"}};
    const int letters = 3 * 4 * u;  // three letters and their gaps
    const int left = right - letters;
    cell(left - 7 * u, top - 6 * u, letters + 8 * u, 7 * u, 0.05f, 0.05f, 0.05f);  // backing
    for (int i = 0; i < 3; ++i)
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (kLetters[i][row][col] == '#')
            cell(left + i * 4 * u + col * u, top - (row + 1) * u, u, u, 1, 1, 1);
    // The dot: a rounded square of red.
    const int d = 4 * u, dx = left - 6 * u, dy = top - 5 * u;
    cell(dx + u / 2, dy, d - u, d, 0.9f, 0.1f, 0.1f);
    cell(dx, dy + u / 2, d, d - u, 0.9f, 0.1f, 0.1f);
    gl.Disable(GL_SCISSOR_TEST);
  }

  // The taskbar's and the title bar's picture: the application icon.
  void SetIcon() {
    PixelBuffer icon;
    std::string why;
    if (!DecodePicture(kWindowIconPng, kWindowIconPngSize, 512, icon, why)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  void OpenAudio() {
    const auto drivers = AudioDrivers();
    if (drivers) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers->c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::Info(drivers && NoSoundCard()
                    ? "No sound card and no sound server: sound is off"
                    : std::string("No audio device: sound is off (") + SDL_GetError() + ")");
      return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int len) {
      static_cast<SdlWindow*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                                len / static_cast<int>(2 * sizeof(float)));
    };
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
      log::Info(std::string("No audio device: sound is off (") + SDL_GetError() + ")");
      return;
    }
    bridge_ = std::make_unique<AudioBridge>(mixer_);
    SDL_PauseAudioDevice(audio_, 0);
  }

  void SaveTimestampedShot() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
    const fs::path file = request_.dataDir / (std::string("ironvale-") + stamp + ".png");
    std::string error;
    if (WritePng(file, pixelW_, pixelH_, renderer_->ReadPixels(pixelW_, pixelH_), error))
      log::Info("Screenshot saved to " + file.string());
    else
      log::Error("Screenshot failed: " + error);
  }

  ironvale::WindowRequest request_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  static constexpr size_t kCostFrames = 100000;
  ironvale::FrameCost cost_;
  std::optional<std::chrono::steady_clock::time_point> lastPresent_;
  std::vector<SDL_GameController*> pads_;
  std::map<int, Vector2> fingers_;        // fingers down, where each was last
  std::map<std::string, float> padAxes_;  // the game controllers as of this pump
  std::set<std::string> padButtons_;
  int settleMotion_ = 0;  // pumps (about 1/6 s) whose relative mouse motion is ignored
  MouseFeeder mouse_;
  Mixer mixer_{kAudioRate};
  std::unique_ptr<AudioBridge> bridge_;
  SDL_AudioDeviceID audio_ = 0;
  Engine* engine_ = nullptr;
  int pixelW_ = 0, pixelH_ = 0;
  bool vsync_ = false;
  bool pendingShot_ = false;
  bool focused_ = true;
  ironvale::FocusPause focus_;
  Gl markGl_;
  bool markGlLoaded_ = false;
  Clock::time_point last_;
};

}  // namespace

std::unique_ptr<ironvale::GameWindow> OpenSdlWindow(const ironvale::WindowRequest& request,
                                                    std::string& error) {
  auto w = std::make_unique<SdlWindow>();
  if (!w->Open(request, error)) return nullptr;
  return w;
}

}  // namespace engine::backend
