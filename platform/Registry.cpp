/*
 * Holds the tables through which data can name C++ types, their fields, operations, enumerations
 * and statics, and converts values on the way in and out. Registration fills the tables, and
 * lookups hand out pointers into them; a type's own lookups climb its chain of bases. Conversions
 * from JSON or text report a bad value by throwing FieldError, which gathers the path to the value
 * as it passes outwards. Calls by name choose an overload, convert the argument and only then run
 * the operation, logging failures instead of passing them on.
 */
#include "platform/Registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace engine {

Registry& Registry::Get() {
  // Built on first use, so registration code may run before main without depending on
  // initialisation order.
  static Registry r;
  return r;
}

TypeInfo& Registry::NewType(const std::string& name, std::type_index t, bool component) {
  // The TypeInfo stays at the same address when its name is registered again, so base pointers
  // held by derived types remain valid. Pointers to its old fields and operations do not.
  auto& slot = types_[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  // Registering again (a second engine in the same process) starts the type afresh.
  *slot = TypeInfo{};
  slot->name = name;
  slot->cpp = t;
  slot->isComponent = component;
  // If one C++ type is registered under two names, lookup by type finds the later one, while both
  // names still work.
  byCpp_[t] = slot.get();
  return *slot;
}

void Registry::BaseNotRegistered(const std::string& name, const std::type_info& base) {
  // Going on would give the type none of its base's fields or operations, which shows
  // only much later as values a scene file cannot set: stop with both names instead.
  const std::string line = "registry: component \"" + name + "\" is registered before its base " +
                           DemangledName(base) +
                           ", which is not registered as a component; register the base first";
  log::Error(line);
  if (!log::Echo()) std::fprintf(stderr, "%s\n", line.c_str());
  // abort() need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void Registry::AddEnum(std::type_index t, EnumInfo info) { enums_[t] = std::move(info); }

const TypeInfo* Registry::FindType(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}
const TypeInfo* Registry::FindType(std::type_index t) const {
  auto it = byCpp_.find(t);
  return it == byCpp_.end() ? nullptr : it->second;
}
const EnumInfo* Registry::FindEnum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : &it->second;
}
const EnumInfo* Registry::FindEnum(const std::string& name) const {
  // A linear search, as the map is keyed by type and not by name.
  for (auto& [_, e] : enums_)
    if (e.name == name) return &e;
  return nullptr;
}
const StaticFieldInfo* Registry::FindStatic(const std::string& n) const {
  auto it = statics_.find(n);
  return it == statics_.end() ? nullptr : &it->second;
}
const StaticOpInfo* Registry::FindStaticOp(const std::string& n) const {
  auto it = staticOps_.find(n);
  return it == staticOps_.end() ? nullptr : &it->second;
}
std::vector<const TypeInfo*> Registry::Types() const {
  std::vector<const TypeInfo*> out;
  for (auto& [_, t] : types_) out.push_back(t.get());
  return out;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  // The most derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}
const OpInfo* TypeInfo::FindOp(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}
const OpInfo* TypeInfo::FindOp(const std::string& n, bool withArgument) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == n && (o.arg != ArgKind::None) == withArgument) return &o;
  // Nothing on the whole chain fits, so the first operation of that name is returned whatever it
  // takes. This lets CallOperation report which argument was expected instead of claiming that the
  // operation does not exist.
  return FindOp(n);
}
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // The pointers refer to elements of the fields vectors, so they are good only until a field is
  // added or the type is registered again.
  if (base) out = base->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

const std::string* EnumInfo::NameOf(int v) const {
  // When several names share a value, the first one registered is returned.
  for (auto& [n, x] : values)
    if (x == v) return &n;
  return nullptr;
}
const int* EnumInfo::ValueOf(const std::string& n) const {
  for (auto& [name, x] : values)
    if (name == n) return &x;
  return nullptr;
}

const EnumInfo* FindEnumInfo(std::type_index t) { return Registry::Get().FindEnum(t); }
const TypeInfo* FindRecordInfo(std::type_index t) {
  const TypeInfo* info = Registry::Get().FindType(t);
  // A component type gives null here, so it cannot be read or written as a plain JSON record.
  return info && !info->isComponent ? info : nullptr;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

void ThrowFieldError(const std::string& expected, const Json& found) {
  // Only the start of the value is written out: a value from a file may be large or
  // nested deeply, and a whole dump would cost as much (and recurse once a level).
  throw FieldError("expected " + expected + ", found " + JsonKind(found) + " " +
                   JsonExcerpt(found));
}

// `out` is the address of a struct's first float, such as &v.x, so the struct must hold n floats
// in a row.
void FloatsFromJson(const Json& j, float* out, size_t n, const char* what) {
  if (!j.is_array() || j.size() != n) ThrowFieldError(what, j);
  // Sets the upper limit for n: no caller may ask for more than four.
  float got[4];
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) ThrowFieldError(what, j);
    // Range-checked like a plain float field: a double beyond a float's range does
    // not convert (it would become infinity, or be undefined).
    const double d = j[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      ThrowFieldError(std::string(what) + " of finite numbers in range", j);
    got[i] = static_cast<float>(d);
  }
  std::copy(got, got + n, out);  // all or nothing
}

void FieldTraits<Quaternion>::FromJson(const Json& j, Quaternion& v, FieldContext*) {
  // The length picks the form: [0, 90, 0] is read as angles, while four numbers are read as x, y,
  // z, w and normalised, so rounded values in a file still give a unit quaternion.
  if (j.is_array() && j.size() == 3) {
    float e[3];
    FloatsFromJson(j, e, 3, "Euler degrees [x, y, z]");
    v = Quaternion::Euler(e[0], e[1], e[2]);
  } else {
    FloatsFromJson(j, &v.x, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    v = v.Normalized();
  }
}
Json FieldTraits<Quaternion>::ToJson(const Quaternion& v) {
  // Written as three angles, which FromJson reads back through its Euler branch even if the value
  // came from four numbers.
  Vector3 e = v.eulerAngles();
  return Json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::FromJson(const Json& j, Color& v, FieldContext*) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Turns the two digits at `at` into 0 to 1. For "#FF8000" the calls at 1, 3 and 5 give 1,
    // 128/255 (about 0.5) and 0.
    auto hex = [&](size_t at) {
      return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f;
    };
    // Checked before any digit is converted, because strtol would quietly accept a sign or stop at
    // a bad character. The length test comes first so that s[0] exists.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) ThrowFieldError("a colour [r, g, b, a] or \"#RRGGBB\"", j);
    v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    FloatsFromJson(j, &v.r, 3, "a colour [r, g, b, a]");
    // Three numbers mean an opaque colour. Alpha is set after the conversion, so a refused value
    // leaves the whole colour as it was.
    v.a = 1;
  } else {
    FloatsFromJson(j, &v.r, 4, "a colour [r, g, b, a] or \"#RRGGBB\"");
  }
}

std::string RefTargetName(const Object* o) {
  // A null pointer fails both casts and ends up as "?".
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->name();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->name();
  return "?";
}

void RecordFromJson(const TypeInfo& info, const Json& j, void* record, FieldContext* ctx) {
  if (!j.is_object()) ThrowFieldError("an object for " + info.name, j);
  // Only the keys present are set; other fields keep what the record already holds. FieldTraits
  // passes in a fresh record, so there they keep their defaults, and an error half way leaves the
  // real value untouched.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    if (!f) throw FieldError("unknown field \"" + log::Quoted(it.key()) + "\" of " + info.name);
    try {
      f->set(record, it.value(), ctx);
    } catch (const FieldError& e) {
      // Each level puts its own name in front, so a bad third element of a field "items" reads
      // "items: [2]: expected ...".
      throw FieldError(it.key() + ": " + e.what());  // a known field's name
    }
  }
}

Json RecordToJson(const TypeInfo& info, const void* record) {
  Json out = Json::object();
  for (const FieldInfo* f : info.AllFields()) out[f->name] = f->get(record);
  return out;
}

void RecordRemap(const TypeInfo& info, void* record, const RefRemap& m) {
  // A property registered without a setter has no remap function, hence the test.
  for (const FieldInfo* f : info.AllFields())
    if (f->remap) f->remap(record, m);
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

OpArg ParseOpArg(ArgKind kind, const std::string& text) {
  // Declared to return OpArg, though it always throws, so that the cases can write `return
  // fail()`.
  auto fail = [&]() -> OpArg {
    throw FieldError(std::string("expected ") + ArgKindName(kind) + ", found \"" +
                     log::Quoted(text) + "\"");
  };
  switch (kind) {
    case ArgKind::None:
      return std::monostate{};
    case ArgKind::String:
      return text;
    case ArgKind::Bool:
      // Only these four spellings count as a bool; "True" or "yes" is refused.
      if (text == "true" || text == "1") return true;
      if (text == "false" || text == "0") return false;
      return fail();
    case ArgKind::Int: {
      // A number beyond an int is refused, not wrapped.
      char* end = nullptr;
      // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good
      // number fail.
      errno = 0;
      long v = std::strtol(text.c_str(), &end, 10);
      // The end pointer catches trailing text such as "12x". The range test is needed where long
      // is wider than int: "3000000000" parses there without ERANGE.
      if (text.empty() || *end != '\0' || errno == ERANGE || !std::in_range<int>(v)) return fail();
      return static_cast<int>(v);
    }
    case ArgKind::Float: {
      // Like a float field: a number beyond a float's range is refused, not infinity.
      char* end = nullptr;
      // strtof also accepts "inf" and "nan"; the finite test below refuses both, along with
      // "1e39", which overflows.
      float v = std::strtof(text.c_str(), &end);
      // (An overflow comes back as infinity; an underflow as a tiny number, kept.)
      if (text.empty() || *end != '\0' || !std::isfinite(v)) return fail();
      return v;
    }
  }
  return fail();
}

const OpInfo* FindOperation(const Component& c, const std::string& name) {
  // info is null for a component type that was never registered, which then simply has no
  // operations.
  const TypeInfo* info = c.componentType().info;
  return info ? info->FindOp(name) : nullptr;
}

const FieldInfo* FindField(const Component& c, const std::string& name) {
  const TypeInfo* info = c.componentType().info;
  return info ? info->FindField(name) : nullptr;
}

bool CallOperation(Component& c, const std::string& name, const std::string* textArg) {
  const TypeInfo* info = c.componentType().info;
  // Whether a text was given decides between overloads that share the name.
  const OpInfo* op = info ? info->FindOp(name, textArg != nullptr) : nullptr;
  if (!op) {
    log::Error(c.name() + ": " + c.TypeName() + " has no operation \"" + name + "\"");
    return false;
  }
  OpArg arg;
  try {
    if (op->arg != ArgKind::None) {
      if (!textArg) throw FieldError(std::string("expected ") + ArgKindName(op->arg));
      arg = ParseOpArg(op->arg, *textArg);
    }
  } catch (const FieldError& e) {
    log::Error(c.name() + ": " + c.TypeName() + "." + name + ": " + e.what());
    return false;
  }
  // Kept apart from the parsing above, so a FieldError thrown by the operation itself is not taken
  // for a bad argument. The result is true even if the operation throws: it was found and called.
  try {
    op->call(c, arg);
  } catch (const std::exception& e) {
    ReportComponentError(&c, name, e.what());
  }
  return true;
}

namespace {

// The argument converted to what the operation takes; false when it cannot be.
bool FitArg(ArgKind kind, const OpArg& arg, OpArg& out) {
  switch (kind) {
    case ArgKind::None:
      if (!std::holds_alternative<std::monostate>(arg)) return false;
      out = std::monostate{};
      return true;
    case ArgKind::Float:
      // The comma expression stores the value and then returns true.
      if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
      if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
      return false;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
      if (auto* f = std::get_if<float>(&arg)) {
        // The limit lies below the largest int, 2147483647, so the rounded value fits. NaN and
        // infinity are refused before lround, which has no defined result for them.
        if (!std::isfinite(*f) || std::fabs(*f) > 2.0e9f) return false;
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return out = static_cast<int>(std::lround(*f)), true;
      }
      return false;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
      return false;
    case ArgKind::String:
      if (auto* t = std::get_if<std::string>(&arg)) return out = *t, true;
      return false;
  }
  return false;
}

}  // namespace

int SendMessage(GameObject& go, const std::string& name, const OpArg& arg) {
  // Receivers may add or remove components: walk a snapshot and skip the dead.
  std::vector<Ref<Component>> receivers;
  // Components added by a receiver are not in the snapshot, so they miss this message.
  for (const auto& c : go.components()) receivers.emplace_back(c.get());
  const bool withArgument = !std::holds_alternative<std::monostate>(arg);
  int count = 0;
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (!c) continue;
    const TypeInfo* info = c->componentType().info;
    const OpInfo* op = info ? info->FindOp(name, withArgument) : nullptr;
    OpArg fitted;
    // FindOp may fall back to an operation with the wrong argument count. A message without
    // argument can thus find one that takes an int; FitArg refuses it, and the component is
    // skipped without being counted.
    if (!op || !FitArg(op->arg, arg, fitted)) continue;
    // Counted before the call, so a receiver that throws is included.
    ++count;
    try {
      op->call(*c, fitted);
    } catch (const std::exception& e) {
      ReportComponentError(c, name, e.what());
    }
  }
  return count;
}

int SendMessageUpwards(GameObject& go, const std::string& name, const OpArg& arg) {
  std::vector<Ref<GameObject>> chain;
  // The chain is collected before anything is sent, so a receiver that changes parents does not
  // alter who is reached. Objects destroyed along the way are skipped.
  for (Transform* t = go.transform(); t; t = t->parent()) chain.emplace_back(t->gameObject());
  int count = 0;
  for (const Ref<GameObject>& ref : chain)
    if (GameObject* g = ref.get()) count += SendMessage(*g, name, arg);
  return count;
}

}  // namespace engine
