#pragma once
namespace ironvale {
// Registers every game component, record, enumeration, static field and static
// operation with the engine's registry. Safe to call more than once.
void RegisterGameTypes();
}  // namespace ironvale
