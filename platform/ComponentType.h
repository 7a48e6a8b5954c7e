#pragma once
// Per-C++-type component description: a dense id (for the engine's per-type
// update lists and the type queries' cast memo, see ComponentCast), the name, and
// which frame callbacks the type overrides.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/Component.h"

namespace engine {

uint32_t NextComponentTypeId();
std::string DemangledName(const std::type_info& t);

template <class T>
constexpr uint8_t CallbackMaskOf() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kOnGUI;
  return m;
}

template <class T>
ComponentType& MutableComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  static ComponentType type = [] {
    ComponentType t;
    t.id = NextComponentTypeId();
    t.name = DemangledName(typeid(T));
    t.mask = CallbackMaskOf<T>();
    return t;
  }();
  return type;
}

template <class T>
const ComponentType& ComponentTypeOf() {
  return MutableComponentTypeOf<T>();
}

}  // namespace engine
