#pragma once
// A 3D model read from a glTF 2.0 file (.glb or .gltf) with tinygltf: its meshes
// (triangle lists with normals, texture coordinates and tangents), its materials
// and its node hierarchy. A MeshRenderer names one by asset path ("mesh").
//
// glTF is right-handed; the engine's world is left-handed (y up, z forward). The
// loader mirrors x (positions, normals, tangents, node translations and rotations)
// and reverses each triangle's winding, so a model made facing +z in a modelling
// tool faces +z here too.
//
// Everything a file says is checked before it is used: indices inside their
// vertex count, accessors and views inside their buffers, counts against the
// file's size, texture and buffer files inside the content folder. A file that
// fails any check is refused whole, with one line saying why.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/media/Assets.h"

namespace engine {

// A model file named in a scene: "@assets/models/rifle.glb".
struct Mesh : AssetRef {};

struct ModelVertex {
  float position[3];
  float normal[3];
  float uv[2];       // as in the file: (0, 0) the picture's top-left corner, its first row
  float tangent[4];  // xyz along +u, w the handedness of the bitangent
};

struct ModelMaterial {
  std::string name;
  Color baseColor = Color::white();  // linear, multiplies the texture
  std::string baseColorTexture;      // content-relative picture path, empty for none
  std::string normalTexture;         // content-relative picture path, empty for none
  // Pictures stored inside the file itself (a .glb's buffer), decoded; used when
  // the matching path is empty.
  std::shared_ptr<const PixelBuffer> baseColorPixels;
  std::shared_ptr<const PixelBuffer> normalPixels;
  float normalScale = 1.0f;
  float metallic = 0.0f;
  float roughness = 1.0f;
  Color emissive{0, 0, 0, 1};
  bool doubleSided = false;
  bool blend = false;  // alpha-blended (glTF alphaMode BLEND)
};

struct ModelPrimitive {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, wound clockwise seen from outside
  int material = -1;              // index into ModelData::materials, -1 default grey
  Vector3 boundsMin, boundsMax;   // of the vertices, in the mesh's own space
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
  std::string name;
  Vector3 position;  // local to the parent
  Quaternion rotation = Quaternion::identity();
  Vector3 scale{1, 1, 1};
  int mesh = -1;  // index into ModelData::meshes, -1 none
  int parent = -1;
  std::vector<int> children;
};

struct ModelData {
  std::string path;  // content-relative, as named
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the default scene's root nodes
  // The first node of that name, -1 when there is none.
  int FindNode(std::string_view name) const;
  // Bounds of a node's subtree (the whole scene for -1) in the space of that
  // node (or of the model), with the node's own transform left out.
  void Bounds(int node, Vector3& min, Vector3& max) const;
};

// Reads the model at `relative` (content-relative, e.g. "assets/models/rifle.glb")
// from under `contentDir`. Null on failure, with `error` one line (no path outside
// the content folder, no file over the size cap, nothing the checks refuse).
std::shared_ptr<const ModelData> LoadModel(const std::filesystem::path& contentDir,
                                           const std::string& relative, std::string& error);

// Reads a model from bytes (a .glb, or a .gltf text) as if it were the file
// `relative` under `contentDir` (external buffers and pictures are looked up beside it).
std::shared_ptr<const ModelData> ParseModel(const unsigned char* data, size_t size,
                                            const std::filesystem::path& contentDir,
                                            const std::string& relative, std::string& error);

}  // namespace engine
