#pragma once
// Fuzz targets. Each takes one input and returns an empty text when the code under test held
// up, or what it got wrong (memory errors and undefined behaviour need no text: the sanitizers
// stop the run). The libFuzzer programs call one target each (FuzzEntry.cpp); the ordinary test
// build replays every corpus file through the same functions (CorpusReplayTest.cpp), so a
// finding kept in the corpus stays a regression test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

using Target = std::string (*)(const uint8_t* data, size_t size);

// The settings store's file: load, and what loads cleanly saves to the same bytes and reloads.
std::string StoreFile(const uint8_t* data, size_t size);
// A scene file (and, after a NUL byte, a prefab file it may refer to as "@prefabs/fuzz.json"),
// loaded headless through the engine's scene loader and run for two frames.
std::string SceneFile(const uint8_t* data, size_t size);
// The scenario parser and its name check.
std::string ScenarioText(const uint8_t* data, size_t size);
// Base64 and the privacy text's decryption with the game's pass phrase.
std::string Decrypt(const uint8_t* data, size_t size);
// JPEG and PNG decoding, directly and into a texture.
std::string Picture(const uint8_t* data, size_t size);
// Push message data handed to the game's messaging component (see PushData.cpp for the layout).
std::string PushData(const uint8_t* data, size_t size);
// A glTF model (.glb or .gltf) through the model loader, as a file of an empty content folder.
std::string GltfModel(const uint8_t* data, size_t size);

struct NamedTarget {
  const char* name;  // the corpus folder under tests/fuzz/corpus/
  Target run;
};
const std::vector<NamedTarget>& AllTargets();  // defined with the corpus replay test

// ---- helpers shared by the targets ----

// A folder of this process under the system's temporary folder, made on first use.
const std::filesystem::path& ScratchDir(const std::string& tag);
// Replaces the folder's contents with nothing.
void EmptyFolder(const std::filesystem::path& dir);
void WriteFile(const std::filesystem::path& file, const void* data, size_t size);
std::string ReadFile(const std::filesystem::path& file);
// The source tree's content folder (scenes/, assets/).
std::filesystem::path SourceContent();
// Switches the log's stderr echo off once (each input would print pages otherwise).
void QuietLog();

}  // namespace fuzz
