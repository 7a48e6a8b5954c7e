// A glTF model from untrusted bytes (a .glb when it starts with the binary magic, a .gltf text
// otherwise), read as a file of an empty content folder. A refused model comes with one line
// naming the file; a loaded one holds together: indices inside their vertices, whole triangles,
// a node tree whose links agree, materials and meshes that exist.
#include <cmath>
#include <cstring>

#include "platform/media/Model.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

std::string GltfModel(const uint8_t* data, size_t size) {
  static const auto& content = ScratchDir("model");
  const bool glb = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string file = glb ? "assets/models/fuzz.glb" : "assets/models/fuzz.gltf";
  std::string error;
  const auto m = engine::ParseModel(data, size, content, file, error);
  if (!m) {
    if (error.rfind(file + ": ", 0) != 0) return "a refusal that does not name the file: " + error;
    if (error.find('\n') != std::string::npos) return "a refusal of more than one line";
    return {};
  }
  if (!error.empty()) return "a loaded model with an error: " + error;
  for (const auto& mesh : m->meshes)
    for (const auto& p : mesh.primitives) {
      if (p.indices.size() % 3) return "a primitive with a part of a triangle";
      for (uint32_t i : p.indices)
        if (i >= p.vertices.size()) return "an index past the vertices";
      if (p.material < -1 || p.material >= int(m->materials.size()))
        return "a primitive's material does not exist";
      for (const auto& v : p.vertices)
        for (float f : v.position)
          if (!std::isfinite(f)) return "a position that is not a number";
    }
  const int nodes = int(m->nodes.size());
  for (int i = 0; i < nodes; ++i) {
    const auto& n = m->nodes[size_t(i)];
    if (n.mesh < -1 || n.mesh >= int(m->meshes.size())) return "a node's mesh does not exist";
    if (n.parent < -1 || n.parent >= nodes) return "a node's parent does not exist";
    for (int c : n.children)
      if (c < 0 || c >= nodes || m->nodes[size_t(c)].parent != i)
        return "a child that does not name its parent";
    if (m->FindNode(n.name) > i) return "FindNode missed a node";
    engine::Vector3 min, max;
    m->Bounds(i, min, max);
  }
  for (int r : m->roots)
    if (r < 0 || r >= nodes || m->nodes[size_t(r)].parent != -1) return "a root with a parent";
  engine::Vector3 min, max;
  m->Bounds(-1, min, max);
  return {};
}

}  // namespace fuzz
