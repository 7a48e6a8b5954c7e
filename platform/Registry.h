#pragma once
// Type registry: every component type, record type and enumeration the scene
// files, UI bindings, delayed calls by name and the scenario runner can name,
// with their fields (get/set/copy) and bound operations. Static fields and
// static operations register under "Type.name".
//
//   void Reflect(engine::TypeBuilder<GameManager1>& t) {
//     t.Field("PlayButton", &GameManager1::PlayButton)
//      .Field("GamePlayed", &GameManager1::GamePlayed, engine::kCodeSet)
//      .Op("StartGame", &GameManager1::StartGame);
//   }
//   registry.Component<GameManager1>("GameManager1", Reflect);
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {

class GameObject;
using Json = nlohmann::json;

// A field value that does not fit its field; the message says what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves "#id" references and "@path" assets while fields are set from a file.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object with that id; throws FieldError when there is none.
  virtual GameObject* ObjectById(const std::string& id) = 0;
  // A prefab file under the content folder, loaded as a template.
  virtual GameObject* Prefab(const std::string& path) = 0;
  // Full path of a content file.
  virtual std::string ContentPath(const std::string& path) = 0;
};

// Maps the objects and components of a copied hierarchy to their copies.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual Object* Map(Object* original) const = 0;  // nullptr: not inside the copy
};

// Content referenced by path in scene files ("@sounds/click.wav").
struct AssetRef {
  std::string path;  // as written, relative to the content folder
  std::string name;  // file name without extension
  bool empty() const { return path.empty() && name.empty(); }
  bool operator==(const AssetRef&) const = default;
};

enum FieldFlags : unsigned {
  kSceneSet = 0,  // editor-set: scene files may set it
  kCodeSet = 1,   // set by code; read-only in scene files
};

struct FieldInfo {
  std::string name;
  bool sceneSettable = true;
  std::function<void(void*, const Json&, FieldContext*)> set;
  std::function<Json(const void*)> get;
  std::function<void(void*, const void*)> copy;
  std::function<void(void*, const RefRemap&)> remap;
};

enum class ArgKind { None, Bool, Int, Float, String };
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
const char* ArgKindName(ArgKind k);
// Converts a text argument (scene binding, scenario) to the operation's kind.
OpArg ParseOpArg(ArgKind kind, const std::string& text);

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool routine = false;  // starting it starts a routine on the component
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp = typeid(void);
  bool isComponent = false;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<std::unique_ptr<engine::Component>()> create;  // components only
  const ComponentType* componentType = nullptr;

  const FieldInfo* FindField(const std::string& n) const;
  const OpInfo* FindOp(const std::string& n) const;
  // Operations may share a name when one takes no argument and the other one
  // argument: the one that fits, else the first of that name.
  const OpInfo* FindOp(const std::string& n, bool withArgument) const;
  // Base type's fields first, then this type's, in declaration order.
  std::vector<const FieldInfo*> AllFields() const;
  bool IsA(const TypeInfo* other) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int v) const;
  const int* ValueOf(const std::string& n) const;
};

struct StaticFieldInfo {
  std::string name;  // "Type.field"
  std::function<void(const Json&)> set;
  std::function<Json()> get;
};

struct StaticOpInfo {
  std::string name;  // "Type.operation"
  // Overloads by argument count; arguments arrive as texts.
  std::map<size_t, std::function<void(const std::vector<std::string>&)>> byArity;
};

class Registry;
template <class T>
class TypeBuilder;

// ---- field value traits ----

template <class T, class Enable = void>
struct FieldTraits;

std::string JsonKind(const Json& j);
[[noreturn]] void ThrowFieldError(const std::string& expected, const Json& found);

template <>
struct FieldTraits<bool> {
  static void FromJson(const Json& j, bool& v, FieldContext*) {
    if (!j.is_boolean()) ThrowFieldError("a bool", j);
    v = j.get<bool>();
  }
  static Json ToJson(const bool& v) { return v; }
  static void Remap(bool&, const RefRemap&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void FromJson(const Json& j, T& v, FieldContext*) {
    // A value outside the field's range is an error, not a wrapped number; a float is
    // range-checked before it is converted (an out-of-range conversion is undefined).
    if (j.is_number_unsigned()) {
      const auto u = j.get<unsigned long long>();
      if (!std::in_range<T>(u)) ThrowFieldError(IntRange(), j);
      v = static_cast<T>(u);
    } else if (j.is_number_integer()) {
      const auto s = j.get<long long>();
      if (!std::in_range<T>(s)) ThrowFieldError(IntRange(), j);
      v = static_cast<T>(s);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!(d == std::trunc(d) && d > -9.2e18 && d < 9.2e18)) ThrowFieldError("an integer", j);
      const auto s = static_cast<long long>(d);
      if (!std::in_range<T>(s)) ThrowFieldError(IntRange(), j);
      v = static_cast<T>(s);
    } else {
      ThrowFieldError("an integer", j);
    }
  }
  static std::string IntRange() {
    return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
  }
  static Json ToJson(const T& v) { return v; }
  static void Remap(T&, const RefRemap&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void FromJson(const Json& j, T& v, FieldContext*) {
    if (!j.is_number()) ThrowFieldError("a number", j);
    const double d = j.get<double>();
    // Checked before narrowing: a double beyond the field's range does not convert.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      ThrowFieldError("a finite number in range", j);
    v = static_cast<T>(d);
  }
  static Json ToJson(const T& v) { return v; }
  static void Remap(T&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::string> {
  static void FromJson(const Json& j, std::string& v, FieldContext*) {
    if (!j.is_string()) ThrowFieldError("a string", j);
    v = j.get<std::string>();
  }
  static Json ToJson(const std::string& v) { return v; }
  static void Remap(std::string&, const RefRemap&) {}
};

// Fixed-size float tuples: Vector2, Vector3, Quaternion (Euler [x,y,z] or [x,y,z,w]),
// Color ([r,g,b], [r,g,b,a] or "#RRGGBB[AA]"), Rect ([x,y,w,h]).
void FloatsFromJson(const Json& j, float* out, size_t n, const char* what);
template <>
struct FieldTraits<Vector2> {
  static void FromJson(const Json& j, Vector2& v, FieldContext*) {
    FloatsFromJson(j, &v.x, 2, "[x, y]");
  }
  static Json ToJson(const Vector2& v) { return Json::array({v.x, v.y}); }
  static void Remap(Vector2&, const RefRemap&) {}
};
template <>
struct FieldTraits<Vector3> {
  static void FromJson(const Json& j, Vector3& v, FieldContext*) {
    FloatsFromJson(j, &v.x, 3, "[x, y, z]");
  }
  static Json ToJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Remap(Vector3&, const RefRemap&) {}
};
template <>
struct FieldTraits<Rect> {
  static void FromJson(const Json& j, Rect& v, FieldContext*) {
    FloatsFromJson(j, &v.x, 4, "[x, y, width, height]");
  }
  static Json ToJson(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
  static void Remap(Rect&, const RefRemap&) {}
};
template <>
struct FieldTraits<Quaternion> {
  static void FromJson(const Json& j, Quaternion& v, FieldContext*);
  static Json ToJson(const Quaternion& v);
  static void Remap(Quaternion&, const RefRemap&) {}
};
template <>
struct FieldTraits<Color> {
  static void FromJson(const Json& j, Color& v, FieldContext*);
  static Json ToJson(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Remap(Color&, const RefRemap&) {}
};

// Enumerations: by registered value name, or by number.
const EnumInfo* FindEnumInfo(std::type_index t);
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void FromJson(const Json& j, E& v, FieldContext*) {
    const EnumInfo* info = FindEnumInfo(typeid(E));
    if (j.is_number_integer()) {
      const auto n = j.get<long long>();
      if (!std::in_range<int>(n)) ThrowFieldError("an enumeration value name or number", j);
      v = static_cast<E>(static_cast<int>(n));
      return;
    }
    if (!j.is_string()) ThrowFieldError("an enumeration value name", j);
    const std::string s = j.get<std::string>();
    const int* value = info ? info->ValueOf(s) : nullptr;
    if (!value) {
      std::string names;
      if (info)
        for (auto& [n, _] : info->values) names += (names.empty() ? "" : ", ") + n;
      throw FieldError("unknown value \"" + log::Quoted(s) + "\"" +
                       (names.empty() ? "" : " (expected one of " + names + ")"));
    }
    v = static_cast<E>(*value);
  }
  static Json ToJson(const E& v) {
    const EnumInfo* info = FindEnumInfo(typeid(E));
    if (info)
      if (const std::string* n = info->NameOf(static_cast<int>(v))) return *n;
    return static_cast<int>(v);
  }
  static void Remap(E&, const RefRemap&) {}
};

template <class T>
struct IsTemplateField : std::false_type {};
template <class T>
struct IsTemplateField<Ref<T>> : std::true_type {};
template <class T, class A>
struct IsTemplateField<std::vector<T, A>> : std::true_type {};

// References: "#id" (the object, its transform, or the first component of the
// field's type on it), "@path" (a prefab), or null.
std::string RefTargetName(const Object* o);
template <class T>
T* PickRefTarget(GameObject* go, const std::string& id) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return go->transform();
  } else {
    if (T* c = go->GetComponent<T>()) return c;
    throw FieldError("object \"" + log::Quoted(id) + "\" has no " + ComponentTypeOf<T>().name);
  }
}
template <class T>
struct FieldTraits<Ref<T>> {
  static void FromJson(const Json& j, Ref<T>& v, FieldContext* ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) ThrowFieldError("a reference \"#id\" or \"@path\"", j);
    const std::string s = j.get<std::string>();
    if (!ctx) throw FieldError("references can only be set from a scene file");
    if (s.size() > 1 && s[0] == '#') {
      v = Ref<T>(PickRefTarget<T>(ctx->ObjectById(s.substr(1)), s.substr(1)));
    } else if (s.size() > 1 && s[0] == '@') {
      v = Ref<T>(PickRefTarget<T>(ctx->Prefab(s.substr(1)), s));
    } else {
      throw FieldError("expected a reference \"#id\" or \"@path\", found \"" + log::Quoted(s) +
                       "\"");
    }
  }
  static Json ToJson(const Ref<T>& v) {
    if (!v) return nullptr;
    return RefTargetName(v.get());
  }
  static void Remap(Ref<T>& v, const RefRemap& m) {
    if (!v.raw()) return;
    if (Object* n = m.Map(v.raw())) v = Ref<T>(static_cast<T*>(n));
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void FromJson(const Json& j, std::vector<T>& v, FieldContext* ctx) {
    if (!j.is_array()) ThrowFieldError("an array", j);
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::FromJson(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
  static Json ToJson(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldTraits<T>::ToJson(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const RefRemap& m) {
    for (T& e : v) FieldTraits<T>::Remap(e, m);
  }
};

// Assets: "@path".
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_base_of_v<AssetRef, T>>> {
  static void FromJson(const Json& j, T& v, FieldContext* ctx) {
    if (j.is_null()) {
      v = T{};
      return;
    }
    if (!j.is_string()) ThrowFieldError("an asset \"@path\"", j);
    std::string s = j.get<std::string>();
    v = T{};
    if (!s.empty() && s[0] == '@') s = s.substr(1);
    if (ctx && !s.empty()) ctx->ContentPath(s);  // refuses paths leaving the content folder
    v.path = s;
    size_t slash = s.find_last_of('/');
    std::string file = slash == std::string::npos ? s : s.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    v.name = dot == std::string::npos ? file : file.substr(0, dot);
  }
  static Json ToJson(const T& v) {
    if (v.empty()) return nullptr;
    return "@" + v.path;
  }
  static void Remap(T&, const RefRemap&) {}
};

// Record types (plain structs registered with Registry::Record): a JSON object.
const TypeInfo* FindRecordInfo(std::type_index t);
void RecordFromJson(const TypeInfo& info, const Json& j, void* record, FieldContext* ctx);
Json RecordToJson(const TypeInfo& info, const void* record);
void RecordRemap(const TypeInfo& info, void* record, const RefRemap& m);
template <class T>
struct FieldTraits<T,
                   std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<AssetRef, T> &&
                                    !std::is_base_of_v<Object, T> && !IsTemplateField<T>::value>> {
  static const TypeInfo& Info() {
    const TypeInfo* info = FindRecordInfo(typeid(T));
    if (!info) throw FieldError("record type " + DemangledName(typeid(T)) + " is not registered");
    return *info;
  }
  static void FromJson(const Json& j, T& v, FieldContext* ctx) {
    T fresh{};
    RecordFromJson(Info(), j, &fresh, ctx);
    v = std::move(fresh);
  }
  static Json ToJson(const T& v) { return RecordToJson(Info(), &v); }
  static void Remap(T& v, const RefRemap& m) { RecordRemap(Info(), &v, m); }
};

// ---- registration ----

namespace detail {
template <class T>
T* Self(void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(p));
  else
    return static_cast<T*>(p);
}
template <class T>
const T* Self(const void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<const T*>(static_cast<const Component*>(p));
  else
    return static_cast<const T*>(p);
}
template <class A>
constexpr ArgKind KindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else
    static_assert(sizeof(A) == 0,
                  "bound operations take no argument, or one bool, int, float or string");
}
template <class A>
std::decay_t<A> ArgAs(const OpArg& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return std::get<bool>(a);
  else if constexpr (std::is_integral_v<D>)
    return static_cast<D>(std::get<int>(a));
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(std::get<float>(a));
  else
    return std::get<std::string>(a);
}
template <class A>
std::decay_t<A> TextAs(const std::string& s) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>)
    return s;
  else
    return ArgAs<A>(ParseOpArg(KindOf<A>(), s));
}
RoutineHandle StartRoutineOn(Component& c, Routine r, const std::string& name);
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member, unsigned flags = kSceneSet) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another type");
    FieldInfo f;
    f.name = name;
    f.sceneSettable = !(flags & kCodeSet);
    f.set = [member](void* p, const Json& j, FieldContext* ctx) {
      FieldTraits<M>::FromJson(j, detail::Self<T>(p)->*member, ctx);
    };
    f.get = [member](const void* p) { return FieldTraits<M>::ToJson(detail::Self<T>(p)->*member); };
    f.copy = [member](void* dst, const void* src) {
      detail::Self<T>(dst)->*member = detail::Self<T>(src)->*member;
    };
    f.remap = [member](void* p, const RefRemap& m) {
      FieldTraits<M>::Remap(detail::Self<T>(p)->*member, m);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value reached through accessors (for instance an engine property).
  template <class V>
  TypeBuilder& Property(const std::string& name, std::function<V(const T&)> get,
                        std::function<void(T&, const V&)> set, unsigned flags = kSceneSet) {
    FieldInfo f;
    f.name = name;
    f.sceneSettable = !(flags & kCodeSet) && set != nullptr;
    if (set)
      f.set = [get, set](void* p, const Json& j, FieldContext* ctx) {
        V v = get(*detail::Self<T>(p));
        FieldTraits<V>::FromJson(j, v, ctx);
        set(*detail::Self<T>(p), v);
      };
    f.get = [get](const void* p) { return FieldTraits<V>::ToJson(get(*detail::Self<T>(p))); };
    if (set) {
      f.copy = [get, set](void* dst, const void* src) {
        set(*detail::Self<T>(dst), get(*detail::Self<T>(src)));
      };
      f.remap = [get, set](void* p, const RefRemap& m) {
        V v = get(*detail::Self<T>(p));
        FieldTraits<V>::Remap(v, m);
        set(*detail::Self<T>(p), v);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A bound operation: no argument, or one bool, int, float or string. A member
  // function returning Routine is started as a routine (routines by name).
  template <class R, class C, class... A>
  TypeBuilder& Op(const std::string& name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "bound operations take at most one argument");
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    OpInfo op;
    op.name = name;
    op.routine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 1) op.arg = detail::KindOf<A...>();
    op.call = [fn, name](Component& c, const OpArg& arg) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 0)
          detail::StartRoutineOn(c, (self.*fn)(), name);
        else
          detail::StartRoutineOn(c, (self.*fn)(detail::ArgAs<A...>(arg)), name);
      } else {
        if constexpr (sizeof...(A) == 0) {
          (void)arg;
          (self.*fn)();
        } else {
          (self.*fn)(detail::ArgAs<A...>(arg));
        }
      }
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& Get();

  // With a Base, that base must be registered already: its fields and operations
  // are the type's too, and registering out of order stops the program at once.
  template <class T, class Base = void>
  TypeBuilder<T> Component(const std::string& name, void (*reflect)(TypeBuilder<T>&) = nullptr) {
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                    "the base is a base class of the component");
      base = FindType(typeid(Base));
      if (!base || !base->isComponent) BaseNotRegistered(name, typeid(Base));
    }
    TypeInfo& info = NewType(name, typeid(T), true);
    info.base = base;
    ComponentType& ct = MutableComponentTypeOf<T>();
    ct.name = name;
    ct.info = &info;
    info.componentType = &ct;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = []() -> std::unique_ptr<engine::Component> { return std::make_unique<T>(); };
    TypeBuilder<T> b(info);
    if (reflect) reflect(b);
    return b;
  }

  template <class T>
  TypeBuilder<T> Record(const std::string& name, void (*reflect)(TypeBuilder<T>&) = nullptr) {
    TypeInfo& info = NewType(name, typeid(T), false);
    TypeBuilder<T> b(info);
    if (reflect) reflect(b);
    return b;
  }

  template <class E>
  void Enum(const std::string& name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info;
    info.name = name;
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
    AddEnum(typeid(E), std::move(info));
  }

  template <class V>
  void StaticField(const std::string& qualifiedName, V* var) {
    StaticFieldInfo f;
    f.name = qualifiedName;
    f.set = [var](const Json& j) { FieldTraits<V>::FromJson(j, *var, nullptr); };
    f.get = [var]() { return FieldTraits<V>::ToJson(*var); };
    statics_[qualifiedName] = std::move(f);
  }
  // A static field reached through accessors (a reference, say, read as its name).
  void StaticProperty(const std::string& qualifiedName, std::function<Json()> get,
                      std::function<void(const Json&)> set = nullptr) {
    StaticFieldInfo f;
    f.name = qualifiedName;
    f.get = std::move(get);
    f.set = std::move(set);
    statics_[qualifiedName] = std::move(f);
  }

  // A static operation; register overloads separately (they differ by argument count).
  template <class... A>
  void StaticOp(const std::string& qualifiedName, void (*fn)(A...)) {
    StaticOpInfo& op = staticOps_[qualifiedName];
    op.name = qualifiedName;
    op.byArity[sizeof...(A)] = [fn](const std::vector<std::string>& args) {
      CallWithTexts(fn, args, std::index_sequence_for<A...>{});
    };
  }

  const TypeInfo* FindType(const std::string& name) const;
  const TypeInfo* FindType(std::type_index t) const;
  const EnumInfo* FindEnum(std::type_index t) const;
  const EnumInfo* FindEnum(const std::string& name) const;
  const StaticFieldInfo* FindStatic(const std::string& qualifiedName) const;
  const StaticOpInfo* FindStaticOp(const std::string& qualifiedName) const;
  std::vector<const TypeInfo*> Types() const;
  bool Has(const std::string& name) const { return FindType(name) != nullptr; }

 private:
  template <class... A, size_t... I>
  static void CallWithTexts(void (*fn)(A...), const std::vector<std::string>& args,
                            std::index_sequence<I...>) {
    fn(detail::TextAs<A>(args[I])...);
  }
  TypeInfo& NewType(const std::string& name, std::type_index t, bool component);
  [[noreturn]] static void BaseNotRegistered(const std::string& name, const std::type_info& base);
  void AddEnum(std::type_index t, EnumInfo info);

  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
  std::map<std::type_index, TypeInfo*> byCpp_;
  std::map<std::type_index, EnumInfo> enums_;
  std::map<std::string, StaticFieldInfo> statics_;
  std::map<std::string, StaticOpInfo> staticOps_;
};

// Finds a bound operation on a component (its type or its base types).
const OpInfo* FindOperation(const Component& c, const std::string& name);
// Calls an operation by name with a text argument; false (and an error line) when
// the component has no such operation or the argument does not fit.
bool CallOperation(Component& c, const std::string& name, const std::string* textArg = nullptr);
// Messages: calls operation `name` on every component of the object whose type has
// one that takes `arg` (no argument when `arg` is empty; a float also reaches an
// int operation, rounded, and an int a float one). A receiver that throws is
// reported like a failing callback and the others still get the message. Returns
// how many components received it; none is not an error.
int SendMessage(GameObject& go, const std::string& name, const OpArg& arg = {});
// The object first, then each ancestor up to the root.
int SendMessageUpwards(GameObject& go, const std::string& name, const OpArg& arg = {});
// Field access by name on a component (for tools and scenario expectations).
const FieldInfo* FindField(const Component& c, const std::string& name);

}  // namespace engine
