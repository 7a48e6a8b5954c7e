/*
 * Defines the journal that the probe components share and registers those components by name, with
 * the fields and operations that can be reached through the registry.
 */
#include "tests/engine/Probes.h"

namespace probes {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}
void Note(const std::string& s) { Journal().push_back(s); }

void RegisterProbes() {
  auto& r = engine::Registry::Get();
  // Recorder is registered first and stands for the whole set, so this can be called before every
  // test.
  if (r.Has("Recorder")) return;
  r.Component<Recorder>("Recorder").Field("value", &Recorder::value).Op("Ping", &Recorder::Ping).Op("Add", &Recorder::Add);
  r.Component<Counter>("Counter").Field("updates", &Counter::updates).Op("Ping", &Counter::Ping);
  // The second type argument names the base, which lets queries for Counter find it.
  r.Component<SpecialCounter, Counter>("SpecialCounter");
  r.Component<Holder>("Holder")
      .Field("target", &Holder::target)
      .Field("where", &Holder::where)
      .Field("counter", &Holder::counter)
      .Field("many", &Holder::many)
      .Field("speed", &Holder::speed)
      .Field("label", &Holder::label)
      .Field("touchTargetInUpdate", &Holder::touchTargetInUpdate);
  r.Component<Quiet>("Quiet");
}

}  // namespace probes
