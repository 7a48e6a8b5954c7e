// glTF models: a small model built here (as a .gltf text and as a .glb) read through the real
// loader, a table of damaged and hostile files each refused with one line, and every model the
// game ships or names in a scene.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "platform/crypto/Base64.h"
#include "platform/media/Model.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestEngine.h"

using nlohmann::json;

namespace {

// The model's binary data: one triangle facing +z in the file's axes (positions, normals,
// uv), then its three u16 indices.
std::vector<unsigned char> TriangleBytes() {
  // The corners run +x, +y, origin, which is counter-clockwise seen from +z, the front side in
  // glTF.
  const float positions[] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const float uv[] = {1, 1, 0, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2, 0};  // the last one pads to four bytes
  // 36 bytes of positions, 36 of normals, 24 of uv and 8 of indices. The byte offsets in BaseModel
  // and the byte edits in HostileFiles depend on this layout.
  std::vector<unsigned char> out(104);
  std::memcpy(out.data(), positions, 36);
  std::memcpy(out.data() + 36, normals, 36);
  std::memcpy(out.data() + 72, uv, 24);
  std::memcpy(out.data() + 96, indices, 8);
  return out;
}

// Two nodes ("Root" with mesh 0, turned 90 degrees about +y and moved to (1, 2, 3); its child
// "Door" with mesh 1, at (0.5, 0, 0), scaled 2), two materials with pictures named by URI.
// The buffer is left without a URI; Gltf() and Glb() give it one or a BIN chunk.
json BaseModel() {
  // Half of 90 degrees is 45, whose sine and cosine are both sqrt(0.5), so the quaternion in x, y,
  // z, w order is (0, h, 0, h).
  const float h = std::sqrt(0.5f);
  // A braced list becomes a JSON object when its items are pairs led by a string, and an array
  // otherwise, hence the extra braces around arrays of objects. Accessors 0 to 2 read positions,
  // normals and uv from view 0 at 0, 36 and 72; accessor 3 reads the indices from view 1. "Flap"
  // has three primitives: one with indices but no normals, one of lines, and one without indices.
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes",
       {{{"name", "Root"},
         {"mesh", 0},
         {"children", {1}},
         {"translation", {1, 2, 3}},
         {"rotation", {0, h, 0, h}}},
        {{"name", "Door"}, {"mesh", 1}, {"translation", {0.5, 0, 0}}, {"scale", {2, 2, 2}}}}},
      {"meshes",
       {{{"name", "Body"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
            {"indices", 3},
            {"material", 0}}}}},
        {{"name", "Flap"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}}}, {"indices", 3}, {"material", 1}},
           {{"attributes", {{"POSITION", 0}}}, {"mode", 1}},
           {{"attributes", {{"POSITION", 0}}}}}}}}},
      {"materials",
       {{{"name", "Paint"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {0.5, 0.25, 1, 1}},
           {"metallicFactor", 0.25},
           {"roughnessFactor", 0.5},
           {"baseColorTexture", {{"index", 0}}}}},
         {"normalTexture", {{"index", 1}, {"scale", 0.75}}},
         {"emissiveFactor", {0.5, 0.25, 0}},
         {"doubleSided", true}},
        {{"name", "Glass"}, {"alphaMode", "BLEND"}}}},
      {"textures", {{{"source", 0}}, {{"source", 1}}}},
      {"images", {{{"uri", "../textures/paint.png"}}, {{"uri", "paint_n.png"}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 0},
         {"byteOffset", 36},
         {"componentType", 5126},
         {"count", 3},
         {"type", "VEC3"}},
        {{"bufferView", 0},
         {"byteOffset", 72},
         {"componentType", 5126},
         {"count", 3},
         {"type", "VEC2"}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 96}},
        {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 6}}}},
      {"buffers", {{{"byteLength", 104}}}},
  };
}

// Works on its own copy of the model and embeds the buffer as a data URI, so the text needs no
// second file.
std::string Gltf(json model, const std::vector<unsigned char>& bytes = TriangleBytes()) {
  model["buffers"][0]["uri"] =
      "data:application/octet-stream;base64," + engine::crypto::Base64Encode(bytes);
  return model.dump();
}

// Writes the low byte first whatever the host's byte order, as the .glb format demands.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

// A .glb of the model's JSON and, unless `bin` is false, the bytes as its BIN chunk.
std::string Glb(const json& model, const std::vector<unsigned char>& bytes = TriangleBytes(),
                bool bin = true) {
  // Chunks must be a multiple of four bytes long; JSON is padded with spaces, which a parser
  // skips, and binary data with zeros.
  std::string text = model.dump();
  while (text.size() % 4) text += ' ';
  std::string chunk(bytes.begin(), bytes.end());
  while (chunk.size() % 4) chunk += '\0';
  std::string out = "glTF";
  PutU32(out, 2);
  // The total covers the 12-byte header, then an 8-byte chunk header and the padded content for
  // the JSON and, if present, the BIN chunk.
  PutU32(out, uint32_t(12 + 8 + text.size() + (bin ? 8 + chunk.size() : 0)));
  PutU32(out, uint32_t(text.size()));
  // The chunk type; low byte first, it puts the letters JSON into the file.
  PutU32(out, 0x4E4F534A);
  out += text;
  if (bin) {
    PutU32(out, uint32_t(chunk.size()));
    // The letters BIN and a zero byte, written the same way.
    PutU32(out, 0x004E4942);
    out += chunk;
  }
  return out;
}

// Hands a string's bytes to the loader's in-memory entry. The path in `relative` need not exist on
// disk: it names the model in errors and is the place its URIs are resolved from.
std::shared_ptr<const engine::ModelData> Parse(const std::string& bytes,
                                               const std::filesystem::path& content,
                                               const std::string& relative, std::string& error) {
  return engine::ParseModel(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            content, relative, error);
}

// A failure is reported at the lines in this helper, so `what` has to say which value was wrong.
void ExpectNear3(const engine::Vector3& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

engine::Vector3 Pos(const engine::ModelVertex& v) {
  return {v.position[0], v.position[1], v.position[2]};
}

// Checks the whole of BaseModel as loaded, so a change there has to be followed here. An ASSERT in
// this function leaves just the function; the calling test goes on.
void CheckBaseModel(const engine::ModelData& m, const std::string& form) {
  SCOPED_TRACE(form);
  ASSERT_EQ(m.nodes.size(), 2u);
  EXPECT_EQ(m.roots, std::vector<int>{0});
  EXPECT_EQ(m.FindNode("Door"), 1);
  EXPECT_EQ(m.FindNode("Root"), 0);
  EXPECT_EQ(m.FindNode("Window"), -1);
  const engine::ModelNode& root = m.nodes[0];
  const engine::ModelNode& door = m.nodes[1];
  EXPECT_EQ(root.children, std::vector<int>{1});
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(door.parent, 0);
  EXPECT_EQ(root.mesh, 0);
  EXPECT_EQ(door.mesh, 1);
  // Mirrored x: the translation's x and the rotation's y and z change sign. A quarter turn
  // about +y (right-handed) is a quarter turn the other way in the engine's left-handed axes.
  ExpectNear3(root.position, -1, 2, 3, "root position");
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(root.rotation.x, 0, 1e-6f);
  EXPECT_NEAR(root.rotation.y, -h, 1e-6f);
  EXPECT_NEAR(root.rotation.z, 0, 1e-6f);
  EXPECT_NEAR(root.rotation.w, h, 1e-6f);
  ExpectNear3(door.position, -0.5f, 0, 0, "door position");
  ExpectNear3(door.scale, 2, 2, 2, "door scale");

  ASSERT_EQ(m.meshes.size(), 2u);
  EXPECT_EQ(m.meshes[0].name, "Body");
  ASSERT_EQ(m.meshes[0].primitives.size(), 1u);
  // The lines primitive is left out; the one without indices is read in order.
  ASSERT_EQ(m.meshes[1].primitives.size(), 2u);
  const engine::ModelPrimitive& body = m.meshes[0].primitives[0];
  ASSERT_EQ(body.vertices.size(), 3u);
  EXPECT_EQ(body.material, 0);
  EXPECT_EQ(m.meshes[1].primitives[0].material, 1);
  EXPECT_EQ(m.meshes[1].primitives[1].material, -1);
  // The vertex at +x in the file is at -x here; the winding is turned round.
  ExpectNear3(Pos(body.vertices[0]), -1, 0, 0, "vertex 0");
  ExpectNear3(Pos(body.vertices[1]), 0, 1, 0, "vertex 1");
  // The file's order 0, 1, 2 with the last two swapped. Mirroring x alone would leave the triangle
  // facing the other way. The primitive without indices gets 0, 1, 2 first and then the same swap.
  EXPECT_EQ(body.indices, (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(m.meshes[1].primitives[1].indices, (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_FLOAT_EQ(body.vertices[0].uv[0], 1);
  EXPECT_FLOAT_EQ(body.vertices[1].uv[1], 0);
  for (const auto& mesh : m.meshes)
    for (const engine::ModelPrimitive& p : mesh.primitives) {
      ASSERT_EQ(p.indices.size(), 3u);
      // Seen from the side the normal points to, in left-handed axes, a clockwise triangle
      // has cross(b - a, c - a) along that normal.
      const engine::Vector3 a = Pos(p.vertices[p.indices[0]]), b = Pos(p.vertices[p.indices[1]]),
                            c = Pos(p.vertices[p.indices[2]]);
      const engine::Vector3 n{p.vertices[0].normal[0], p.vertices[0].normal[1],
                              p.vertices[0].normal[2]};
      // "Body" brings its normals along; both "Flap" primitives have none, so theirs are computed
      // from the triangle and must agree.
      ExpectNear3(n, 0, 0, 1, "normal (given or computed)");
      // The two short sides have length 1, so the cross product has length 1 too and a right
      // winding gives 1; a reversed one gives -1.
      EXPECT_GT(engine::Vector3::Dot(engine::Vector3::Cross(b - a, c - a), n), 0.5f);
      // Tangents (computed: none in the file) lie across the normal, unit length.
      const engine::Vector3 t{p.vertices[0].tangent[0], p.vertices[0].tangent[1],
                              p.vertices[0].tangent[2]};
      EXPECT_NEAR(t.magnitude(), 1, 1e-5f);
      EXPECT_NEAR(engine::Vector3::Dot(t, n), 0, 1e-5f);
      // The fourth component is a sign, telling which way the bitangent runs.
      EXPECT_EQ(std::fabs(p.vertices[0].tangent[3]), 1.0f);
    }
  // With uv, the tangent runs along +u: u grows from vertex 1 (0, 0) to vertex 0 (1, 1), and
  // in the engine's axes that is towards -x.
  EXPECT_NEAR(body.vertices[0].tangent[0], -1, 1e-5f);
  // The file's x range 0 to 1 is mirrored to -1 to 0, so the bounds must be taken after the change
  // of axes.
  ExpectNear3(body.boundsMin, -1, 0, 0, "body min");
  ExpectNear3(body.boundsMax, 0, 1, 0, "body max");

  ASSERT_EQ(m.materials.size(), 2u);
  const engine::ModelMaterial& paint = m.materials[0];
  EXPECT_EQ(paint.name, "Paint");
  EXPECT_FLOAT_EQ(paint.baseColor.r, 0.5f);
  EXPECT_FLOAT_EQ(paint.baseColor.g, 0.25f);
  EXPECT_FLOAT_EQ(paint.baseColor.b, 1);
  EXPECT_FLOAT_EQ(paint.metallic, 0.25f);
  EXPECT_FLOAT_EQ(paint.roughness, 0.5f);
  EXPECT_FLOAT_EQ(paint.normalScale, 0.75f);
  EXPECT_FLOAT_EQ(paint.emissive.r, 0.5f);
  EXPECT_FLOAT_EQ(paint.emissive.g, 0.25f);
  EXPECT_TRUE(paint.doubleSided);
  EXPECT_FALSE(paint.blend);
  // URIs are resolved against the model's own folder and kept relative to the content folder:
  // "../textures/paint.png" seen from assets/models is assets/textures/paint.png.
  EXPECT_EQ(paint.baseColorTexture, "assets/textures/paint.png");
  EXPECT_EQ(paint.normalTexture, "assets/models/paint_n.png");
  // Pixels are filled just for pictures embedded in the model; one named by a path leaves them
  // null.
  EXPECT_EQ(paint.baseColorPixels, nullptr);
  const engine::ModelMaterial& glass = m.materials[1];
  EXPECT_EQ(glass.name, "Glass");
  EXPECT_TRUE(glass.blend);
  EXPECT_FALSE(glass.doubleSided);
  EXPECT_FLOAT_EQ(glass.metallic, 1);  // glTF's defaults
  EXPECT_EQ(glass.baseColorTexture, "");

  engine::Vector3 min, max;
  m.Bounds(1, min, max);  // the door's own mesh, its own placement left out
  ExpectNear3(min, -1, 0, 0, "door min");
  ExpectNear3(max, 0, 1, 0, "door max");
  m.Bounds(0, min, max);  // the door scaled 2 and moved to -0.5, and the root's own mesh
  // The door's x range -1 to 0 becomes -2 to 0 when scaled and -2.5 to -0.5 when moved. Joined
  // with the root's own -1 to 0, that makes -2.5 to 0.
  ExpectNear3(min, -2.5f, 0, 0, "root min");
  ExpectNear3(max, 0, 2, 0, "root max");
  m.Bounds(-1, min, max);  // turned a quarter about y (x to z), then moved to (-1, 2, 3)
  // The root's x range -2.5 to 0 turns into z and is moved by 3, giving 0.5 to 3. Its flat z
  // becomes an x of -1 throughout, and y 0 to 2 becomes 2 to 4.
  ExpectNear3(min, -1, 2, 0.5f, "scene min");
  ExpectNear3(max, -1, 4, 3, "scene max");
}

TEST(ModelLoad, SmallModelAsTextAndBinary) {
  const auto content = testing_support::MakeTempDir("gltf-model");
  std::string error;
  auto text = Parse(Gltf(BaseModel()), content, "assets/models/crate.gltf", error);
  ASSERT_NE(text, nullptr) << error;
  // A successful load leaves the error empty.
  EXPECT_EQ(error, "");
  EXPECT_EQ(text->path, "assets/models/crate.gltf");
  CheckBaseModel(*text, ".gltf");

  auto binary = Parse(Glb(BaseModel()), content, "assets/models/crate.glb", error);
  ASSERT_NE(binary, nullptr) << error;
  CheckBaseModel(*binary, ".glb");

  // From files: a .gltf beside its own buffer file, and the .glb.
  std::filesystem::create_directories(content / "assets/models");
  json external = BaseModel();
  // A relative buffer URI is looked up beside the model file, so crate.bin goes into the same
  // folder.
  external["buffers"][0]["uri"] = "crate.bin";
  const auto bytes = TriangleBytes();
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before LoadModel opens it.
  std::ofstream(content / "assets/models/crate.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(content / "assets/models/crate.gltf") << external.dump();
  std::ofstream(content / "assets/models/crate.glb", std::ios::binary) << Glb(BaseModel());
  for (const char* file : {"assets/models/crate.gltf", "assets/models/crate.glb"}) {
    auto loaded = engine::LoadModel(content, file, error);
    ASSERT_NE(loaded, nullptr) << error;
    CheckBaseModel(*loaded, file);
  }
  // A file that cannot be read gives null and an error naming it, the same as a damaged one.
  EXPECT_EQ(engine::LoadModel(content, "assets/models/none.glb", error), nullptr);
  EXPECT_NE(error.find("assets/models/none.glb: "), std::string::npos) << error;
}

TEST(ModelLoad, MatrixNodesAndStripsAndEmbeddedPictures) {
  const auto content = testing_support::MakeTempDir("gltf-matrix");
  json model = BaseModel();
  // The same placement as a matrix (column-major): a quarter turn about +y, then (1, 2, 3).
  model["nodes"][0].erase("translation");
  // glTF lets a node have either a matrix or separate translation, rotation and scale, so the
  // separate parts go first.
  model["nodes"][0].erase("rotation");
  // Read in fours, these are the columns: the images of x, y and z, then the translation. +x goes
  // to -z and +z to +x, which is a quarter turn about +y.
  model["nodes"][0]["matrix"] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
  model["meshes"][1]["primitives"][1]["mode"] = 5;  // a strip of one triangle
  // A 1 x 1 picture stored in a data URI.
  const picture_fixtures::Bytes png = picture_fixtures::EncodePngRgba(1, 1, {10, 20, 30, 255});
  model["images"][0]["uri"] = "data:image/png;base64," + engine::crypto::Base64Encode(png);
  std::string error;
  auto m = Parse(Gltf(model), content, "assets/models/crate.gltf", error);
  ASSERT_NE(m, nullptr) << error;
  // An embedded picture has no path of its own: the texture name stays empty and the decoded
  // pixels are held in the material.
  EXPECT_EQ(m->materials[0].baseColorTexture, "");
  ASSERT_NE(m->materials[0].baseColorPixels, nullptr);
  EXPECT_EQ(m->materials[0].baseColorPixels->width, 1);
  // One pixel of four channels.
  EXPECT_EQ(m->materials[0].baseColorPixels->rgba.size(), 4u);
  const engine::ModelNode& root = m->nodes[0];
  ExpectNear3(root.position, -1, 2, 3, "root position");
  // q and -q are the same rotation, and taking one out of a matrix may give either. The size of y
  // is checked here; the product of y and w below keeps its sign under that flip and so shows the
  // direction.
  EXPECT_NEAR(std::fabs(root.rotation.y), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(root.rotation.y * root.rotation.w, -0.5f, 1e-5f);  // the same turn, either sign
  ExpectNear3(root.scale, 1, 1, 1, "root scale");
  EXPECT_EQ(m->meshes[1].primitives[1].indices, (std::vector<uint32_t>{0, 2, 1}));

  // The picture inside a .glb's buffer, as modelling tools write it.
  std::vector<unsigned char> bytes = TriangleBytes();
  // The picture goes right behind the 104 bytes of geometry, so the existing views keep their
  // offsets.
  const size_t at = bytes.size();
  bytes.insert(bytes.end(), png.begin(), png.end());
  json glb = BaseModel();
  // The buffer's stated length has to grow along with it, or the new view would reach past the
  // end.
  glb["buffers"][0]["byteLength"] = bytes.size();
  // This becomes view 2, the index that the image entry below refers to.
  glb["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}});
  // Image 1 is the normal map. Replacing the entry drops its URI, so the view is its one source.
  glb["images"][1] = {{"bufferView", 2}, {"mimeType", "image/png"}};
  m = Parse(Glb(glb, bytes), content, "assets/models/crate.glb", error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->materials[0].normalTexture, "");
  ASSERT_NE(m->materials[0].normalPixels, nullptr);
  EXPECT_EQ(m->materials[0].normalPixels->height, 1);
}

struct Hostile {
  const char* name;
  std::string bytes;
  const char* fault;  // a part of the one error line
  // The error line must start with this name. The binary cases override it with a .glb name, under
  // which a file without the glTF magic is refused instead of being read as text.
  const char* file = "assets/models/x.gltf";
};

// Builds the table of damaged files. Each entry spoils one thing in a sound model, so the fault it
// expects can be put down to that change.
std::vector<Hostile> HostileFiles() {
  // Applies one change to a fresh BaseModel, so the entries do not affect each other.
  auto with = [](auto change) {
    json m = BaseModel();
    change(m);
    return m;
  };
  std::vector<unsigned char> badIndex = TriangleBytes();
  // Indices start at byte 96 and take two bytes each, so the third is at 100. With three vertices
  // the highest valid index is 2.
  badIndex[100] = 3;  // the third index
  const std::string glb = Glb(BaseModel());
  std::string lyingJson = glb;
  // Byte 12, right behind the file header, is the low byte of that length. The claim becomes too
  // long just while the true low byte is below 0xf0, so a change in BaseModel's size may call for
  // another value here.
  lyingJson[12] = char(0xf0);  // the JSON chunk's length
  std::string lyingBin = glb;
  // Counted from the end: 104 bytes of data, 8 of chunk header, then one byte on to the second
  // byte of the length, which is zero for 104.
  lyingBin[lyingBin.size() - 104 - 8 + 1] = char(0x10);  // the BIN chunk's length, plus 4096
  std::string magic = glb;
  magic[3] = 'X';
  // Closed again below with as many brackets, so the JSON is well formed and its depth is the one
  // thing wrong.
  std::string deep(200, '[');
  // The byte counts in the messages follow from BaseModel. 100000 elements of 12 bytes are
  // 1200000, less the view's 96 gives 1199904. Accessor 2 moved to 80 needs 24 bytes, ending at
  // 104, 8 past the view. View 1 starts at 96, so a length of 100 ends at 196, 92 past the
  // buffer's 104. Changing the sizes there means changing these texts too.
  return {
      {"bad index", Gltf(BaseModel(), badIndex), "accessor 3 holds index 3 at element 2"},
      {"huge accessor count", Gltf(with([](json& m) { m["accessors"][0]["count"] = 1000000000; })),
       "accessor 0 claims 1000000000 elements, more than the"},
      {"count the view cannot hold",
       Gltf(with([](json& m) { m["accessors"][0]["count"] = 100000; })),
       "accessor 0 reads 1199904 bytes past the end of buffer view 0"},
      {"accessor past its view", Gltf(with([](json& m) { m["accessors"][2]["byteOffset"] = 80; })),
       "accessor 2 reads 8 bytes past the end of buffer view 0"},
      {"view past its buffer", Gltf(with([](json& m) { m["bufferViews"][1]["byteLength"] = 100; })),
       "buffer view 1 reaches 92 bytes past the end of buffer 0"},
      {"view at a huge offset",
       Gltf(with([](json& m) { m["bufferViews"][1]["byteOffset"] = 4000000000u; })),
       "buffer view 1 reaches"},
      {"missing buffer data", Glb(BaseModel(), {}, false), "BIN chunk", "assets/models/x.glb"},
      {"buffer without a URI in a text file", BaseModel().dump(), "buffer"},
      {"picture URI up and out",
       Gltf(with([](json& m) { m["images"][0]["uri"] = "../../../etc/passwd"; })),
       "picture URI \"../../../etc/passwd\" leaves the content folder"},
      {"absolute picture URI", Gltf(with([](json& m) { m["images"][1]["uri"] = "/etc/passwd"; })),
       "picture URI \"/etc/passwd\" is an absolute path"},
      {"buffer URI outside the content folder",
       with([](json& m) { m["buffers"][0]["uri"] = "../../../outside.bin"; }).dump(),
       "outside the content folder"},
      {"cyclic nodes", Gltf(with([](json& m) { m["nodes"][1]["children"] = {0}; })),
       "is part of a cycle of children"},
      {"node its own child", Gltf(with([](json& m) {
         // Keeps the door as a child and adds the root itself, the shortest possible cycle.
         m["nodes"][0]["children"] = {1, 0};
       })),
       "node 0 is part of a cycle"},
      {"node with two parents", Gltf(with([](json& m) {
         // The new node is number 2 and also claims the door, which already belongs to node 0.
         m["nodes"].push_back({{"name", "Other"}, {"children", {1}}});
       })),
       "node 1 has two parents (0 and 2)"},
      {"child that does not exist", Gltf(with([](json& m) { m["nodes"][1]["children"] = {7}; })),
       "node 1 names child 7, which does not exist"},
      {"mesh that does not exist", Gltf(with([](json& m) { m["nodes"][1]["mesh"] = 9; })),
       "node 1 names mesh 9"},
      {"material that does not exist",
       Gltf(with([](json& m) { m["meshes"][0]["primitives"][0]["material"] = 5; })),
       "mesh 0 primitive 0 names material 5"},
      {"texture that does not exist", Gltf(with([](json& m) {
         // The "Glass" material has none of these objects; indexing a non-const json creates them
         // on the way down.
         m["materials"][1]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 4;
       })),
       "material 1 names texture 4"},
      {"image that does not exist", Gltf(with([](json& m) { m["textures"][1]["source"] = 6; })),
       "texture 1 names image 6"},
      {"scene that does not exist", Gltf(with([](json& m) { m["scene"] = 3; })),
       "the default scene 3 does not exist"},
      {"sheared matrix", Gltf(with([](json& m) {
         m["nodes"][1].erase("translation");
         m["nodes"][1].erase("scale");
         // The second column is (1, 1, 0), so y leans into x. No mix of translation, rotation and
         // scale can stand for that.
         m["nodes"][1]["matrix"] = {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
       })),
       "node 1's matrix shears"},
      {"position as integers",
       Gltf(with([](json& m) { m["accessors"][0]["componentType"] = 5123; })),
       "mesh 0 primitive 0 POSITION (accessor 0) has a type this loader does not read"},
      {"deep JSON",
       Gltf(with([&](json& m) { m["extras"] = json::parse(deep + std::string(200, ']')); })),
       "nests its JSON"},
      {"truncated .glb", glb.substr(0, glb.size() / 2), "is truncated", "assets/models/x.glb"},
      {"cut inside the header", glb.substr(0, 10), "is truncated", "assets/models/x.glb"},
      {".glb whose JSON chunk length lies", lyingJson, "JSON chunk that claims",
       "assets/models/x.glb"},
      {".glb whose buffer claims more than its BIN chunk",
       Glb(with([](json& m) { m["buffers"][0]["byteLength"] = 112; })), "112",
       "assets/models/x.glb"},
      {".glb whose BIN chunk length lies", lyingBin, "has a chunk that claims",
       "assets/models/x.glb"},
      {"wrong magic", magic, "does not start with the glTF binary magic", "assets/models/x.glb"},
      {"invalid JSON", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [", "parse error"},
      {"empty file", "", "", "assets/models/x.gltf"},
  };
}

TEST(ModelLoad, DamagedAndHostileFilesAreRefusedWithOneLine) {
  const auto root = testing_support::MakeTempDir("gltf-hostile");
  const auto content = root / "content";
  std::filesystem::create_directories(content / "assets/models");
  // A real buffer just outside the content folder, where a hostile URI points.
  const auto bytes = TriangleBytes();
  // It has to exist and hold good data: otherwise that case could be refused because the file is
  // missing, which proves nothing about its place.
  std::ofstream(root / "outside.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.name);
    std::string error;
    EXPECT_EQ(Parse(h.bytes, content, h.file, error), nullptr);
    // rfind from position 0 succeeds just when the line starts with the file's name.
    EXPECT_EQ(error.rfind(std::string(h.file) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(h.fault), std::string::npos) << error;
    // A single line without a break, even where the message quotes text from the file.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Bounds the message too, so quoted content cannot make it run on.
    EXPECT_LT(error.size(), 300u) << error;
  }
}

// Each model file shipped under assets/models.
std::vector<std::string> ShippedModels() {
  std::vector<std::string> out;
  const auto dir = testing_support::SourceContentDir() / "assets" / "models";
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".glb")
      out.push_back("assets/models/" + e.path().filename().string());
  return out;
}

// Loaded primitives hold plain triangle lists, strips included, so three indices make one
// triangle.
size_t Triangles(const engine::ModelData& m) {
  size_t n = 0;
  for (const auto& mesh : m.meshes)
    for (const auto& p : mesh.primitives) n += p.indices.size() / 3;
  return n;
}

TEST(ModelLoad, EveryShippedModelLoads) {
  for (const std::string& file : ShippedModels()) {
    std::string error;
    auto m = engine::LoadModel(testing_support::SourceContentDir(), file, error);
    EXPECT_NE(m, nullptr) << error;
    // Goes on to the next file, so one bad model does not hide the state of the others.
    if (!m) continue;
    EXPECT_GT(Triangles(*m), 0u) << file;
    // Wound clockwise seen from outside: in left-handed axes cross(b - a, c - a) of nearly
    // every triangle points the way its vertex normals do.
    size_t agree = 0, faces = 0;
    for (const auto& mesh : m->meshes)
      for (const auto& p : mesh.primitives)
        for (size_t k = 0; k + 2 < p.indices.size(); k += 3) {
          const auto& a = p.vertices[p.indices[k]];
          const auto& b = p.vertices[p.indices[k + 1]];
          const auto& c = p.vertices[p.indices[k + 2]];
          const engine::Vector3 face = engine::Vector3::Cross(Pos(b) - Pos(a), Pos(c) - Pos(a));
          // The sum of the three corner normals is left at its own length, since just the sign of
          // the dot product is used.
          const engine::Vector3 n{a.normal[0] + b.normal[0] + c.normal[0],
                                  a.normal[1] + b.normal[1] + c.normal[1],
                                  a.normal[2] + b.normal[2] + c.normal[2]};
          // A triangle with next to no area has no dependable direction, so it counts neither for
          // nor against.
          if (face.magnitude() < 1e-12f) continue;
          ++faces;
          if (engine::Vector3::Dot(face, n) > 0) ++agree;
        }
    // At least 95 in 100 faces must agree, which leaves room for a few with smoothed normals.
    // Multiplying instead of dividing also copes with no faces at all.
    EXPECT_GE(agree * 100, faces * 95) << file << ": " << agree << " of " << faces;
    engine::Vector3 min, max;
    m->Bounds(-1, min, max);
    // Equality is allowed because a flat model has no depth along one axis. A NaN bound fails
    // these comparisons as well.
    EXPECT_TRUE(min.x <= max.x && min.y <= max.y && min.z <= max.z) << file;
  }
}

// Every MeshRenderer with a "mesh" in the value: where it is and what it names.
void FindMeshRenderers(const json& v, const std::string& file,
                       std::vector<std::pair<std::string, json>>& out) {
  // Goes into every value of every object and array, so renderers in nested children are found at
  // any depth, and the search carries on below one already found.
  if (v.is_object()) {
    if (v.value("type", "") == "MeshRenderer" && v.contains("mesh")) out.push_back({file, v});
    for (const auto& [key, child] : v.items()) FindMeshRenderers(child, file, out);
  } else if (v.is_array()) {
    for (const auto& child : v) FindMeshRenderers(child, file, out);
  }
}

TEST(ModelLoad, EveryModelAScenePrefabNamesLoadsWithItsNode) {
  const auto content = testing_support::SourceContentDir();
  std::vector<std::filesystem::path> files;
  // The scenes folder is required, so its absence throws; the prefabs folder below may be missing,
  // which gives no files.
  for (const auto& e : std::filesystem::directory_iterator(content / "scenes"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::error_code ec;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(content / "assets/prefabs", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::vector<std::pair<std::string, json>> renderers;
  for (const auto& f : files) {
    std::ifstream in(f);
    // With exceptions turned off, bad JSON comes back as a discarded value instead of ending the
    // test.
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) continue;  // the scene tests speak for files that do not parse
    FindMeshRenderers(doc, f.lexically_relative(content).generic_string(), renderers);
  }
  // Loads each model once, however many renderers share it. A failed load is stored as null, so it
  // is reported the first time and later renderers of that file are passed over.
  std::map<std::string, std::shared_ptr<const engine::ModelData>> loaded;
  for (const auto& [file, r] : renderers) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(r["mesh"].is_string()) << r.dump();
    const std::string ref = r["mesh"];
    // An asset reference is "@" followed by the path from the content folder; the sign is cut off
    // before loading.
    ASSERT_EQ(ref.rfind("@", 0), 0u) << ref;
    const std::string path = ref.substr(1);
    if (!loaded.count(path)) {
      std::string error;
      loaded[path] = engine::LoadModel(content, path, error);
      EXPECT_NE(loaded[path], nullptr) << error;
    }
    const auto& m = loaded[path];
    if (!m) continue;
    EXPECT_GT(Triangles(*m), 0u) << path;
    // A renderer without a node name, or with an empty one, asks for no particular node, so it is
    // enough that the file loads.
    if (r.contains("node") && r["node"].is_string() && !r["node"].get<std::string>().empty()) {
      EXPECT_GE(m->FindNode(r["node"].get<std::string>()), 0)
          << path << " has no node " << r["node"].dump();
    }
  }
}

// The fuzz target's corpus, replayed in the ordinary build.
TEST(ModelLoad, FuzzCorpusHoldsUp) {
  const auto dir = testing_support::SourceContentDir() / "tests/fuzz/corpus/model";
  size_t count = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The target hands back a description of what went wrong, empty when the input was handled
    // properly; a refused model is no failure in itself.
    EXPECT_EQ(fuzz::GltfModel(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << e.path().filename();
    ++count;
  }
  // Guards against passing with an empty or mostly lost corpus folder, when the loop would have
  // checked next to nothing.
  EXPECT_GE(count, 3u);
}

}  // namespace
