/*
 * Runs the GUI pass: BeforeGui turns the frame's mouse and touch input into pointers, the controls
 * drawn next claim those pointers and append draw commands, and AfterGui publishes the commands as
 * the last pass. Controls have no objects of their own, so a press is tied to the kind and
 * rectangle of the control that took it, which must be drawn with the same ones to keep receiving
 * it. Outside a pass nothing is recorded. The functions in gui read the published pass and can
 * turn a button label into a queued click.
 */
#include "platform/gui/GuiModule.h"

#include "platform/gui/GUI.h"

namespace engine {

namespace {
Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

namespace gui {
// Flipping y is its own inverse: with a height of 600, screen y 550 becomes GUI y 50, and 50
// becomes 550 again.
Vector2 ScreenToGui(Vector2 s, int h) { return {s.x, static_cast<float>(h) - s.y}; }
Vector2 GuiToScreen(Vector2 g, int h) { return {g.x, static_cast<float>(h) - g.y}; }
}  // namespace gui

// The GUI statics outlive an engine, so changes made to the built-in skin under an earlier one are
// undone here.
void GuiModule::OnInstalled(Engine& e) {
  engine_ = &e;
  GUI::DefaultSkin() = GUISkin::Default();
  GUI::skin = &GUI::DefaultSkin();
  GUI::color = Color::white();
  GUI::changed = false;
  GUI::enabled = true;
}

void GuiModule::BeforeGui() {
  GUI::skin = &GUI::DefaultSkin();
  GUI::color = Color::white();
  GUI::changed = false;
  GUI::enabled = true;
  // Finds commands only if the previous pass never reached AfterGui, which leaves current_ empty.
  Recycle(current_);
  pointers_.clear();
  const int h = engine_->screenHeight();
  const InputState& in = engine_->input();
  mouse_ = gui::ScreenToGui(in.mousePosition(), h);
  // A locked cursor is the player's aim: the GUI sees no pointer.
  const bool locked = in.cursorLock == CursorLockMode::Locked;
  // The release frame must yield a pointer too, because a button completes its click on it.
  if (!locked && (in.GetMouseButtonDown(0) || in.GetMouseButton(0) || in.GetMouseButtonUp(0))) {
    Pointer p;
    p.id = -1;
    p.pos = mouse_;
    p.down = in.GetMouseButtonDown(0);
    p.held = in.GetMouseButton(0);
    p.up = in.GetMouseButtonUp(0);
    pointers_.push_back(p);
  }
  for (const Touch& t : in.touches()) {
    Pointer p;
    p.id = t.fingerId;
    p.pos = gui::ScreenToGui(t.position, h);
    p.down = t.phase == TouchPhase::Began;
    p.held = t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary || p.down;
    p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.canceled = t.phase == TouchPhase::Canceled;
    pointers_.push_back(p);
  }
  // A new press starts unclaimed; pointers that are gone let go of their control.
  std::map<int, Hot> kept;
  for (const Pointer& p : pointers_) {
    if (p.down)
      kept[p.id] = Hot{};
    else if (auto it = hot_.find(p.id); it != hot_.end())
      kept[p.id] = it->second;
  }
  hot_ = std::move(kept);
  for (auto& [id, h2] : hot_) h2.seenThisPass = false;
  inPass_ = true;
}

void GuiModule::AfterGui() {
  inPass_ = false;
  // Claims end only after the controls have run, so a button can still match its pointer on the
  // release frame.
  for (const Pointer& p : pointers_)
    if (p.up) hot_.erase(p.id);
  // Emptying last_ before the swap leaves current_ empty. Pointers obtained from FindButton must
  // not be used past this point.
  Recycle(last_);
  last_.swap(current_);
}

// Finished commands go back to a pool whose strings keep their buffers, so a
// steady GUI pass (the same labels, pictures and fonts every frame) allocates
// nothing.
void GuiModule::Recycle(std::vector<GuiCommand>& commands) {
  for (GuiCommand& c : commands) spare_.push_back(std::move(c));
  commands.clear();
}

GuiCommand& GuiModule::Push() {
  if (spare_.empty()) return current_.emplace_back();
  current_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  return current_.back();
}

std::vector<const GuiModule::Pointer*> GuiModule::PointersOf(GuiCommandKind kind, const Rect& r) {
  std::vector<const Pointer*> out;
  // A disabled control claims nothing, so an enabled one drawn later at the same spot can still
  // take the press.
  if (!GUI::enabled) return out;
  for (const Pointer& p : pointers_) {
    auto it = hot_.find(p.id);
    if (it == hot_.end()) continue;
    Hot& h = it->second;
    // A press that no control takes while p.down is set stays unclaimed, so dragging it onto a
    // button later does not press it.
    if (!h.claimed) {
      // The first control drawn under a new press takes it.
      if (p.down && r.Contains(p.pos)) {
        h = {true, kind, r, true};
        out.push_back(&p);
      }
    } else if (!h.seenThisPass && h.kind == kind && h.rect == r) {
      // If two controls share kind and rectangle in one pass, only the first receives the pointer.
      h.seenThisPass = true;
      out.push_back(&p);
    }
  }
  return out;
}

GuiCommand& GuiModule::Make(GuiCommandKind kind, const Rect& r, const std::string& text,
                            const GUIStyle& style, bool hover, bool active) {
  // A recycled command still holds its old values, so each field has to be set again. The
  // reference is good only until the next Push, which may move the vector's storage.
  GuiCommand& c = Push();
  c.kind = kind;
  c.rect = r;
  c.text = text;
  c.style = style;
  c.tint = GUI::color;
  c.enabled = GUI::enabled;
  c.hover = hover;
  c.active = active;
  const GUIStyleState& state = active ? style.active : hover ? style.hover : style.normal;
  c.color = Tint(state.textColor, GUI::color);
  // Halves only the text colour: white text under a tint of alpha 0.8 ends at 0.4, while c.tint
  // keeps 0.8.
  if (!c.enabled) c.color.a *= 0.5f;
  if (!style.font.name.empty())
    c.font = style.font.name;
  else if (GUI::skin)
    c.font = GUI::skin->font.name;
  else
    c.font.clear();
  c.texture.clear();
  c.value = c.minValue = c.maxValue = 0;
  return c;
}

void GuiModule::Draw(GuiCommandKind kind, const Rect& r, const std::string& text,
                     const GUIStyle& style) {
  if (!inPass_) return;
  Make(kind, r, text, style, false, false);
}

void GuiModule::DrawTexture(const Rect& r, const std::string& path) {
  if (!inPass_) return;
  static const GUIStyle plain;
  GuiCommand& c = Make(GuiCommandKind::Texture, r, std::string(), plain, false, false);
  c.texture = path;
  // Make tinted the plain style's black text colour, which would lose the picture's own tint.
  c.color = GUI::color;
}

bool GuiModule::Button(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (!inPass_) return false;
  bool clicked = false, active = false;
  for (const Pointer* p : PointersOf(GuiCommandKind::Button, r)) {
    if (p->held && !p->up) active = true;
    // Releasing outside the rectangle or a cancelled touch ends the press without a click. A press
    // and release within one pass clicks at once.
    if (p->up && !p->canceled && r.Contains(p->pos)) clicked = true;
  }
  const bool hover = GUI::enabled && r.Contains(mouse_);
  Make(GuiCommandKind::Button, r, text, style, hover, active);
  if (clicked) GUI::changed = true;
  return clicked;
}

float GuiModule::Slider(const Rect& r, float value, float left, float right) {
  // The ends may be given in reverse, so the clamp needs them sorted while the interpolation below
  // keeps their direction.
  const float lo = std::min(left, right), hi = std::max(left, right);
  float v = Mathf::Clamp(value, lo, hi);
  if (!inPass_) return v;
  bool active = false;
  for (const Pointer* p : PointersOf(GuiCommandKind::Slider, r)) {
    // For a slider at x 100, width 200, from 10 to 0, a pointer at x 150 gives t = 0.25 and the
    // value 7.5. A width of zero gives the left value instead of dividing by it.
    const float t = r.width > 0 ? Mathf::Clamp01((p->pos.x - r.x) / r.width) : 0.0f;
    const float dragged = Mathf::Clamp(left + (right - left) * t, lo, hi);
    if (dragged != v) GUI::changed = true;
    v = dragged;
    active = active || !p->up;
  }
  static const GUIStyle plain;
  const GUIStyle& style = GUI::skin ? GUI::skin->horizontalSlider : plain;
  GuiCommand& c = Make(GuiCommandKind::Slider, r, std::string(), style,
                       GUI::enabled && r.Contains(mouse_), active);
  c.value = v;
  c.minValue = left;
  c.maxValue = right;
  return v;
}

namespace gui {

namespace {
GuiModule* Module() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<GuiModule>() : nullptr;
}
}  // namespace

const std::vector<GuiCommand>& LastGuiPass() {
  static const std::vector<GuiCommand> none;
  GuiModule* m = Module();
  return m ? m->lastPass() : none;
}

const GuiCommand* FindButton(const std::string& label) {
  for (const GuiCommand& c : LastGuiPass())
    if (c.kind == GuiCommandKind::Button && c.enabled && c.text == label) return &c;
  return nullptr;
}

bool QueuePressLabel(const std::string& label) {
  Engine* e = Engine::CurrentOrNull();
  const GuiCommand* c = FindButton(label);
  if (!e || !c) return false;
  // The recorded rectangle has a top-left origin and the input feed takes screen coordinates, so
  // the centre is flipped back.
  e->inputFeed().ClickMouse(0, GuiToScreen(c->rect.center(), e->screenHeight()));
  return true;
}

}  // namespace gui
}  // namespace engine
