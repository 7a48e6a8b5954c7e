/*
 * Registers the control components under string names, together with the fields, properties and
 * operations each one exposes. RegisterControlTypes drives it all: some types register through
 * functions of their own, others use the Reflect functions here, and the last three bring a
 * Reflect from their own class. Plain members are exposed by pointer, while values held behind an
 * accessor go through a small lambda that calls it.
 */
#include "controls/ControlTypes.h"

#include <string>

#include "controls/CamLook.h"
#include "controls/Drager.h"
#include "controls/PressedLook.h"
#include "controls/SafeArea.h"
#include "controls/TouchScreenVal1.h"
#include "controls/UIElementDragger.h"
#include "controls/ZonePicture.h"
#include "controls/dargornot.h"
#include "controls/demoshoot.h"
#include "controls/newCotton.h"
#include "controls/weapontoggler.h"
#include "platform/Registry.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

namespace {

using engine::kCodeSet;

// m_RectTransform is no stored member: the lambda wraps the result of rectTransform() in a Ref on
// each read, and nullptr stands in place of a second function.
void ReflectDargornot(engine::TypeBuilder<dargornot>& t) {
  t.Field("fixedbtn", &dargornot::fixedbtn)
      .Field("dragablebtn", &dargornot::dragablebtn)
      .Property<engine::Ref<engine::RectTransform>>(
          "m_RectTransform",
          [](const dargornot& d) { return engine::Ref<engine::RectTransform>(d.rectTransform()); },
          nullptr, kCodeSet)
      .Op("dragfun", &dargornot::dragfun)
      .Op("fixedfun", &dargornot::fixedfun)
      .Op("newpos", &dargornot::newpos);
}

// The drag state is exposed through its accessor alone, with nullptr where a second function could
// go, so it is offered for reading only.
void ReflectUIElementDragger(engine::TypeBuilder<UIElementDragger>& t) {
  t.Property<bool>(
      "dragging", [](const UIElementDragger& d) { return d.dragging(); }, nullptr, kCodeSet);
}

// work has just a getter here; the way to change it by name is the mytoggle operation, which flips
// the flag behind it.
void ReflectDrager(engine::TypeBuilder<Drager>& t) {
  t.Property<bool>(
       "work", [](const Drager& d) { return d.work(); }, nullptr, kCodeSet)
      .Op("mytoggle", &Drager::mytoggle);
}

void ReflectNewCotton(engine::TypeBuilder<newCotton>& t) {
  t.Field("mousePosition", &newCotton::mousePosition)
      .Field("objPosition", &newCotton::objPosition)
      .Field("v", &newCotton::v)
      .Field("TF", &newCotton::TF);
}

void ReflectCamLook(engine::TypeBuilder<CamLook>& t) {
  t.Field("rotationZ", &CamLook::rotationZ)
      .Field("sensitivityZ", &CamLook::sensitivityZ)
      .Op("CameraRotate", &CamLook::CameraRotate);
}

void ReflectDemoshoot(engine::TypeBuilder<demoshoot>& t) {
  t.Field("ParticleFire", &demoshoot::ParticleFire).Op("paticle", &demoshoot::paticle);
}

}  // namespace

void RegisterControlTypes(engine::Registry& r) {
  RegisterTouchScreenVal1(r);
  RegisterWeaponCarousels(r);
  r.Component<dargornot>("dargornot", &ReflectDargornot);
  // The lambda reads inst when it is called, not at registration, so the answer follows the
  // current instance. It yields the name of that instance's object, or JSON null when there is
  // none, which keeps the null pointer from being dereferenced.
  r.StaticProperty("dargornot.inst", [] {
    dargornot* d = dargornot::inst.get();
    return d ? engine::Json(d->gameObject()->name()) : engine::Json(nullptr);
  });
  r.Component<UIElementDragger>("UIElementDragger", &ReflectUIElementDragger);
  r.Component<Drager>("Drager", &ReflectDrager);
  r.Component<newCotton>("newCotton", &ReflectNewCotton);
  r.Component<CamLook>("CamLook", &ReflectCamLook);
  r.Component<demoshoot>("demoshoot", &ReflectDemoshoot);
  r.Component<ZonePicture>("ZonePicture", &ZonePicture::Reflect);
  r.Component<PressedLook>("PressedLook", &PressedLook::Reflect);
  r.Component<SafeArea>("SafeArea", &SafeArea::Reflect);
}

}  // namespace ironvale
