#include "platform/packages/sniper/Gun.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/gui/GUI.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/sniper/Bullet.h"

namespace engine::sniper {

bool Gun::CanFire() const {
  // A frozen game (before Play, in a freeze) does not shoot.
  if (!isActiveAndEnabled() || Time::timeScale() <= 0) return false;
  const double now = Time::time();
  if (now - lastShot_ < fireRate) return false;
  if (fireMode == GunFireMode::BoltAction && now < chamberedAt_) return false;
  return true;
}

Transform* Gun::Aim() const {
  if (Camera* cam = GetComponentInParent<Camera>()) return cam->transform();
  return transform();
}

bool Gun::Fire() {
  if (!CanFire()) return false;
  const double now = Time::time();
  lastShot_ = now;
  ++shots_;
  if (fireMode == GunFireMode::BoltAction) {
    chamberedAt_ = now + boltTime;
    if (onBoltActionShot) onBoltActionShot();
  }
  if (auto* source = GetComponent<AudioSource>(); source && !shotSound.empty())
    source->PlayOneShot(shotSound);

  Transform* aim = Aim();
  GameObject* go = nullptr;
  if (bulletPrefab) {
    go = engine::Instantiate(bulletPrefab.get(), aim->position(), aim->rotation());
  } else {
    go = GameObject::Create("Bullet");
    go->transform()->SetPositionAndRotation(aim->position(), aim->rotation());
  }
  Bullet* bullet = go->GetComponent<Bullet>();
  if (!bullet) bullet = go->AddComponent<Bullet>();
  bullet->damage = damage;
  bullet->range = range;
  bullet->Shoot();
  engine::Destroy(go);
  return true;
}

bool Gun::StepMagnification(int step) {
  if (step == 0 || !gameObject()->activeInHierarchy() || magnificationLevels.empty()) return false;
  const int next = magnificationIndex + (step > 0 ? 1 : -1);
  if (next < 0 || next >= static_cast<int>(magnificationLevels.size())) return false;
  magnificationIndex = next;
  return true;
}

float Gun::magnification() const {
  if (magnificationLevels.empty()) return 1.0f;
  const int i =
      Mathf::Clamp(magnificationIndex, 0, static_cast<int>(magnificationLevels.size()) - 1);
  return magnificationLevels[static_cast<size_t>(i)] > 0
             ? magnificationLevels[static_cast<size_t>(i)]
             : 1.0f;
}

namespace {

// Pictures of the sight: a plain white square tinted for each bar, and the scope's
// view (a dark ring and a fine reticle, black outside, clear inside).
constexpr const char* kSolidPicture = "assets/ui/solid_white.png";
constexpr const char* kScopePicture = "assets/ui/scope_overlay.png";

Texture2D Picture(const char* path) {
  Texture2D t;
  t.path = path;
  return t;
}

void Fill(const Rect& r, const Color& c, const Texture2D& solid) {
  GUI::color = c;
  GUI::DrawTexture(r, solid);
}

}  // namespace

void Gun::OnGUI() {
  if (!showCrosshair) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Sizes follow the screen's shorter side, so the sight reads the same on a phone
  // and on a desktop window.
  const float s = std::min(w, h);
  // Built once: a picture path is longer than a short string, so making it each
  // pass would allocate every frame.
  static const Texture2D solid = Picture(kSolidPicture);
  const Color keep = GUI::color;
  if (scopeOn && hudDrawsScope) return;
  if (scopeOn) {
    static const Texture2D scope = Picture(kScopePicture);
    const float x = (w - s) / 2, y = (h - s) / 2;
    GUI::color = Color::white();
    GUI::DrawTexture(Rect{x, y, s, s}, scope);
    const Color black(0, 0, 0, 1);
    if (x > 0) {
      Fill(Rect{0, 0, std::ceil(x), h}, black, solid);
      Fill(Rect{std::floor(x + s), 0, w - std::floor(x + s), h}, black, solid);
    }
    if (y > 0) {
      Fill(Rect{0, 0, w, std::ceil(y)}, black, solid);
      Fill(Rect{0, std::floor(y + s), w, h - std::floor(y + s)}, black, solid);
    }
    GUI::color = keep;
    return;
  }
  // Four short bars around a centre dot, white with a dark outline so they read
  // on a bright sky as on a dark wall.
  const float cx = std::round(w / 2), cy = std::round(h / 2);
  const float len = std::round(std::max(6.0f, s * 0.022f));
  const float thick = std::round(std::max(2.0f, s * 0.004f));
  const float gap = std::round(std::max(4.0f, s * 0.011f));
  const float dot = std::round(std::max(2.0f, s * 0.005f));
  const float edge = std::max(1.0f, std::round(s * 0.0015f));
  const float ht = thick / 2, hd = dot / 2;
  const Rect parts[] = {
      {cx - gap - len, cy - ht, len, thick},  // left
      {cx + gap, cy - ht, len, thick},        // right
      {cx - ht, cy - gap - len, thick, len},  // top
      {cx - ht, cy + gap, thick, len},        // bottom
      {cx - hd, cy - hd, dot, dot},           // centre
  };
  for (const Rect& r : parts)
    Fill(Rect{r.x - edge, r.y - edge, r.width + 2 * edge, r.height + 2 * edge},
         Color(0, 0, 0, 0.55f), solid);
  for (const Rect& r : parts) Fill(r, Color(1, 1, 1, 0.95f), solid);
  GUI::color = keep;
}

}  // namespace engine::sniper
