// glTF 2.0 models through tinygltf. tinygltf parses the JSON and gathers the buffers; everything
// it hands back is then checked here before a byte of it is read, because tinygltf itself trusts
// the file's offsets and lengths. Pictures are never decoded by tinygltf: a picture named by URI
// stays a path for the renderer to load, one stored inside the file goes through the game's own
// hardened decoder.
#include "platform/media/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/JsonRead.h"
#include "platform/PathSafety.h"
#include "platform/WholeFile.h"
#include "platform/media/ImageDecode.h"

namespace engine {
namespace {

// Far above any model the game ships (the largest has some tens of thousands of vertices), low
// enough that a hostile file cannot make a phone build hundreds of megabytes of vertices.
constexpr size_t kMaxPrimitiveVertices = size_t{4} << 20;
// Summed over the whole model in Converter::Primitive, while the limit above holds for a single
// attribute accessor. 4 << 20 is 4,194,304.
constexpr size_t kMaxModelVertices = size_t{4} << 20;
// 12 << 20 is 12,582,912 indices, or 4,194,304 triangles. It caps one index accessor before its
// values are copied, and also the running total, in which strips and fans count at their size as
// triangle lists.
constexpr size_t kMaxModelIndices = size_t{12} << 20;
// 65,536. It limits the number of meshes and, separately, the primitives of all meshes together;
// point and line primitives count although they are skipped.
constexpr size_t kMaxPrimitives = size_t{1} << 16;
constexpr size_t kMaxNodes = size_t{1} << 16;
// Roots have depth 0, so a chain can be 257 nodes long. SubtreeBounds calls itself once per level,
// and this limit bounds its use of the stack.
constexpr int kMaxNodeDepth = 256;
// tinygltf turns "extras" into nested values recursively; deep nesting would take the stack.
constexpr int kMaxJsonNesting = 64;

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kChunkJson = 0x4E4F534A;
constexpr uint32_t kChunkBin = 0x004E4942;

// Thrown for anything the loader will not accept and caught in ParseModel, so it does not leave
// this file. Its own type lets ParseModel keep the whole text, where other exceptions are cut to
// their first line.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Texts are written to follow "<path>: ", which ParseModel puts in front, so callers leave the
// file name out. Being noreturn, it lets the code after a failed check rely on the checked
// condition.
[[noreturn]] void Refuse(const std::string& why) { throw Refused(why); }

std::string Num(size_t v) { return std::to_string(v); }

// A text from the file shown in an error line: no control characters (the line stays one line)
// and not too long.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  // Stops after 80 bytes; a longer text gets "..." so the reader can tell it was cut.
  for (size_t i = 0; i < text.size() && i < 80; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
  }
  if (text.size() > 80) out += "...";
  return out + "\"";
}

// The first line of a tinygltf message, cleaned of control characters.
std::string FirstLine(const std::string& text) {
  // Lines that are empty after trimming are passed over, so "\n\nbad json\n" gives "bad json".
  // Tabs and the like become spaces, and more than 200 characters are cut. A text with no usable
  // line gives an empty string, which ParseModel tests for.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) {
      for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      if (line.size() > 200) line = line.substr(0, 200) + "...";
      return line;
    }
    start = end + 1;
  }
  return {};
}

// Little-endian, put together byte by byte, so neither the alignment of `p` nor the byte order of
// the machine matters: 01 02 00 00 gives 513. The caller makes sure four bytes are there.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Judges by the ending alone, in any letter case, without opening the file. The callbacks use it
// to keep pictures apart from buffer files.
bool IsPictureFile(std::string_view path) {
  std::string lower(path);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return EndsWith(lower, ".png") || EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg") ||
         EndsWith(lower, ".webp") || EndsWith(lower, ".ktx2");
}

// What tinygltf's callbacks share with the loader.
struct LoadContext {
  // The folder the callbacks compare absolute paths with; ParseModel resolves it before the reader
  // starts.
  std::filesystem::path contentDir;  // absolute
  std::string refusal;               // the first thing a callback refused
  std::string outsideProbe;          // the first file outside the folder tinygltf looked for
  std::map<int, std::vector<unsigned char>> dataUriPictures;  // by image index
};

// Keeps the first refusal and lets later ones pass, because the first is the cause and the rest
// tend to follow from it. ParseModel reports it in place of the reader's own message.
bool InsideContent(LoadContext& ctx, const std::string& absPath, const char* doing) {
  if (IsInsideFolder(ctx.contentDir, absPath)) return true;
  if (ctx.refusal.empty()) ctx.refusal = std::string(doing) + " a file outside the content folder";
  return false;
}

// `user` is the LoadContext that ParseModel registers with the callbacks; it lives on ParseModel's
// stack for the whole load.
bool FsFileExists(const std::string& absPath, void* user) {
  auto& ctx = *static_cast<LoadContext*>(user);
  // tinygltf looks for a file in more places than beside the model; a look elsewhere is only
  // a fault when the file then cannot be found inside.
  if (!IsInsideFolder(ctx.contentDir, absPath)) {
    // Pictures are left out because ParseModel words this probe as a missing buffer file. A
    // picture's path is judged later by ResolveUri.
    if (ctx.outsideProbe.empty() && !IsPictureFile(absPath)) ctx.outsideProbe = absPath;
    return false;
  }
  // The error_code overload reports failure as false instead of throwing through the reader; a
  // folder of that name gives false too.
  std::error_code ec;
  return std::filesystem::is_regular_file(absPath, ec);
}

// No "~" or variable expansion: a path in the file means what it says.
std::string FsExpandFilePath(const std::string& path, void*) { return path; }

bool FsReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& absPath,
                     void* user) {
  auto& ctx = *static_cast<LoadContext*>(user);
  // Tested again although FsFileExists already turns outside paths away, so that reading does not
  // depend on the reader having asked first.
  if (!InsideContent(ctx, absPath, "reads")) {
    if (err) *err += "outside the content folder\n";
    return false;
  }
  // Pictures named by URI are the renderer's to load; reading them here would only be waste.
  if (IsPictureFile(absPath)) {
    // ctx.refusal stays unset here, so a picture that was not read does not by itself make
    // ParseModel refuse the model.
    if (err) *err += "pictures are not read with the model\n";
    return false;
  }
  std::string bytes, why;
  if (!ReadWholeFile(absPath, bytes, why)) {
    // The reason goes to two places: ctx.refusal for the message ParseModel prefers, and `err` for
    // the reader, which learns of the failure from the false result.
    if (ctx.refusal.empty()) ctx.refusal = "a buffer file " + why;
    if (err) *err += why + "\n";
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool FsWriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                      void*) {
  if (err) *err += "the model loader writes no files\n";
  return false;
}

// tinygltf hands over the bytes of each picture. Those of a buffer view are not touched here:
// tinygltf has not checked the view against its buffer; they are decoded after the checks. Those
// of a data: URI were decoded from the file's text and are kept for later.
bool KeepPicture(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  // Each path returns true, so this step does not fail a load; a picture without bytes is found
  // missing in Converter::Texture or Picture. The bytes are copied because the pointer belongs to
  // the reader.
  auto& ctx = *static_cast<LoadContext*>(user);
  if (image->bufferView >= 0) return true;
  if (bytes && size > 0) ctx.dataUriPictures[index].assign(bytes, bytes + size);
  return true;
}

// out = a * b + c, or false when either step overflows size_t. A wrapped result would be small and
// would pass the range check in Accessor.
bool CheckedMulAdd(size_t a, size_t b, size_t c, size_t& out) {
  size_t m;
  if (__builtin_mul_overflow(a, b, &m)) return false;
  return !__builtin_add_overflow(m, c, &out);
}

// Bytes per component; 0 marks a type this loader does not know, which Accessor refuses.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Components per element, 0 for an unknown type. The matrix types are counted so that Accessor can
// measure them; Attribute and the index check then turn them down by type.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT2:
      return 4;
    case TINYGLTF_TYPE_MAT3:
      return 9;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

// An accessor whose every element has been found inside its buffer.
struct Elements {
  // Points into a buffer of the tinygltf model without owning it, so an Elements must not outlive
  // that model. Accessor fills these fields after its checks; Float and Index do no range checks
  // of their own.
  const unsigned char* base = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;

  // Component c of element i as a float (normalized integers scaled as glTF says).
  float Float(size_t i, int c) const {
    // `stride` leads from element to element and the component size within one. With a stride of
    // 32 and floats, component 2 of element 3 starts at byte 3 * 32 + 2 * 4 = 104.
    const unsigned char* p = base + i * stride + size_t(c) * size_t(ComponentSize(componentType));
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied instead of read through a float pointer, since the file's offsets need not be
        // aligned for a float.
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[0] / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // Signed types reach one step further below zero than above: -128 / 127 is about -1.008,
        // so the result is held at -1. The 16-bit case below does the same with -32768.
        return std::max(int8_t(p[0]) / 127.0f, -1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return uint16_t(p[0] | p[1] << 8) / 65535.0f;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
        return std::max(int16_t(uint16_t(p[0] | p[1] << 8)) / 32767.0f, -1.0f);
      default:
        return 0.0f;
    }
  }
  // Meant for the three unsigned index types, which Primitive checks before calling; whatever is
  // not 8 or 16 bits wide is read as 32 bits.
  uint32_t Index(size_t i) const {
    const unsigned char* p = base + i * stride;
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return uint32_t(p[0] | p[1] << 8);
      default:
        return ReadU32(p);
    }
  }
};

struct Vec3d {
  float x = 0, y = 0, z = 0;
};
Vec3d Sub(const float* a, const float* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3d Cross(Vec3d a, Vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Returns false and leaves `v` alone when the length is near zero, infinite or not a number;
// callers then choose their own fallback. The test is written as !(m > ...) because a comparison
// with NaN is false, so NaN lands here too.
bool Normalize(Vec3d& v) {
  const float m = std::sqrt(Dot(v, v));
  if (!(m > 1e-20f) || !std::isfinite(m)) return false;
  v = {v.x / m, v.y / m, v.z / m};
  return true;
}

// Turns the parsed glTF into ModelData, checking each index, offset and count before it is used.
// It holds references to the parsed model, the context and the path, all of which must outlive it.
// Its counters add up over the whole model and are not reset, so one Converter serves one Run.
class Converter {
 public:
  Converter(const tinygltf::Model& gltf, LoadContext& ctx, const std::string& relative,
            size_t binChunkSize, bool glb)
      : g_(gltf), ctx_(ctx), relative_(relative), binChunkSize_(binChunkSize), glb_(glb) {}

  // The order carries the checks: views are measured against buffers, pictures and accessors then
  // read through the views, and nodes refer to meshes. Any failure leaves by Refuse, so the caller
  // never sees a half-filled model.
  std::shared_ptr<ModelData> Run() {
    auto out = std::make_shared<ModelData>();
    out->path = relative_;
    for (const std::string& ext : g_.extensionsRequired)
      Refuse("requires the extension " + Quote(ext) + ", which is not read");
    CheckBuffers();
    CheckViews();
    for (size_t i = 0; i < g_.materials.size(); ++i) out->materials.push_back(Material(i));
    if (g_.meshes.size() > kMaxPrimitives) Refuse(Num(g_.meshes.size()) + " meshes, too many");
    for (size_t i = 0; i < g_.meshes.size(); ++i) out->meshes.push_back(Mesh(i));
    Nodes(*out);
    return out;
  }

 private:
  void CheckBuffers() {
    for (size_t i = 0; i < g_.buffers.size(); ++i) {
      const tinygltf::Buffer& b = g_.buffers[i];
      // Called for its refusals; the returned path is dropped, because the reader has already
      // loaded the bytes.
      if (!b.uri.empty() && b.uri.rfind("data:", 0) != 0) ResolveUri(b.uri, "buffer");
      if (b.data.empty()) Refuse("buffer " + Num(i) + " has no data");
      // tinygltf measures the binary chunk from the file's total length; the chunk's own
      // length is what counts.
      if (glb_ && i == 0 && b.uri.empty() && b.data.size() > binChunkSize_)
        Refuse("buffer 0 claims " + Num(b.data.size()) + " bytes, the BIN chunk holds " +
               Num(binChunkSize_));
    }
  }

  void CheckViews() {
    for (size_t i = 0; i < g_.bufferViews.size(); ++i) {
      // After this loop a view's buffer index and byte range hold good, which is what ViewBytes
      // and Accessor build on.
      const tinygltf::BufferView& v = g_.bufferViews[i];
      if (v.buffer < 0 || size_t(v.buffer) >= g_.buffers.size())
        Refuse("buffer view " + Num(i) + " names buffer " + std::to_string(v.buffer) +
               ", which does not exist");
      const size_t size = g_.buffers[size_t(v.buffer)].data.size();
      if (v.byteLength == 0) Refuse("buffer view " + Num(i) + " is empty");
      // Compares by subtraction, since offset + length could overflow. For a buffer of 100 bytes,
      // offset 90 and length 20 leave 10 bytes of room, so the view reaches 10 past the end; with
      // offset 120 the first branch gives 20 + 20 = 40.
      if (v.byteOffset > size || v.byteLength > size - v.byteOffset) {
        const size_t past = v.byteOffset > size ? v.byteOffset - size + v.byteLength
                                                : v.byteLength - (size - v.byteOffset);
        Refuse("buffer view " + Num(i) + " reaches " + Num(past) +
               " bytes past the end of buffer " + std::to_string(v.buffer));
      }
    }
  }

  // No checks here: it needs CheckViews to have passed and `view` to be in range.
  const unsigned char* ViewBytes(size_t view) const {
    const tinygltf::BufferView& v = g_.bufferViews[view];
    return g_.buffers[size_t(v.buffer)].data.data() + v.byteOffset;
  }

  // A content-relative path for a URI of the file, or a refusal.
  std::string ResolveUri(const std::string& uri, const char* what) {
    if (uri.rfind("data:", 0) == 0) return {};
    if (!uri.empty() && uri[0] == '/')
      Refuse(std::string(what) + " URI " + Quote(uri) + " is an absolute path");
    // URIs count from the model's own folder. For "models/gun/a.gltf", "../tex/b.png" becomes
    // "models/tex/b.png". Normalizing comes first, so that an upward path which stays inside is
    // accepted and one that climbs out shows itself by a leading "..".
    const std::filesystem::path joined =
        (std::filesystem::path(relative_).parent_path() / uri).lexically_normal();
    const std::string rel = joined.generic_string();
    if (rel.empty() || rel == "." || rel == ".." || rel.rfind("../", 0) == 0 ||
        joined.is_absolute())
      Refuse(std::string(what) + " URI " + Quote(uri) + " leaves the content folder");
    // The text checks above cannot see the disk; this one is given the content folder as well as
    // the path.
    const std::string why = SubPathRefusal(ctx_.contentDir, rel);
    if (!why.empty()) Refuse(std::string(what) + " URI " + Quote(uri) + " is refused: " + why);
    return rel;
  }

  // Proves that each of the accessor's elements lies inside its buffer view and returns a reader
  // for them. `cap` is tested against the claimed count before a caller sizes any vector by it;
  // `role` names the user of the accessor in the message.
  Elements Accessor(int index, const std::string& role, size_t cap) {
    if (index < 0 || size_t(index) >= g_.accessors.size())
      Refuse(role + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& a = g_.accessors[size_t(index)];
    const std::string name = "accessor " + std::to_string(index);
    if (a.sparse.isSparse) Refuse(name + " is sparse, which is not read");
    if (a.bufferView < 0) Refuse(name + " has no buffer view (zero-filled accessors are not read)");
    if (size_t(a.bufferView) >= g_.bufferViews.size())
      Refuse(name + " names buffer view " + std::to_string(a.bufferView) +
             ", which does not exist");
    const int csize = ComponentSize(a.componentType), comps = ComponentCount(a.type);
    if (csize == 0 || comps == 0) Refuse(name + " has an unknown component or element type");
    if (a.count == 0) Refuse(name + " has no elements");
    if (a.count > cap)
      Refuse(name + " claims " + Num(a.count) + " elements, more than the " + Num(cap) +
             " allowed");
    const tinygltf::BufferView& v = g_.bufferViews[size_t(a.bufferView)];
    const size_t element = size_t(csize) * size_t(comps);
    // A stride of 0 means tightly packed. Interleaved data has a larger one; a smaller one would
    // make elements overlap and is refused.
    const size_t stride = v.byteStride ? v.byteStride : element;
    if (stride < element)
      Refuse(name + "'s buffer view " + std::to_string(a.bufferView) + " has a stride of " +
             Num(stride) + " bytes, less than its " + Num(element) + "-byte elements");
    size_t end;
    // The last element needs its own size, not a full stride: three 12-byte elements at stride 32
    // end at 32 * 2 + 12 = 76, plus the accessor's offset. Count is at least 1 here, so count - 1
    // does not wrap.
    if (!CheckedMulAdd(stride, a.count - 1, element, end) ||
        __builtin_add_overflow(end, a.byteOffset, &end))
      Refuse(name + " claims more bytes than can be counted");
    if (end > v.byteLength)
      Refuse(name + " reads " + Num(end - v.byteLength) + " bytes past the end of buffer view " +
             std::to_string(a.bufferView));
    Elements e;
    e.base = ViewBytes(size_t(a.bufferView)) + a.byteOffset;
    e.stride = stride;
    e.count = a.count;
    e.components = comps;
    e.componentType = a.componentType;
    e.normalized = a.normalized;
    return e;
  }

  Elements Attribute(const tinygltf::Primitive& p, const char* attr, const std::string& where,
                     int type, bool uv) {
    // at() throws when the attribute is missing, so Primitive tests count() before calling.
    const int index = p.attributes.at(attr);
    Elements e = Accessor(index, where + " " + attr, kMaxPrimitiveVertices);
    const bool floats = e.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Integer components pass for texture coordinates alone, and then only when marked normalized.
    // Elements::Float scales integers without looking at that mark, which is right because of this
    // test.
    const bool normalizedUv = uv && e.normalized &&
                              (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                               e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (g_.accessors[size_t(index)].type != type || !(floats || normalizedUv))
      Refuse(where + " " + attr + " (accessor " + std::to_string(index) +
             ") has a type this loader does not read");
    return e;
  }

  std::shared_ptr<const PixelBuffer> Picture(int image) {
    // Several materials may share an image, so decoded pixels are kept by image index and handed
    // out as one shared buffer. A picture that fails to decode ends the load, so no failure needs
    // remembering.
    auto found = pictures_.find(image);
    if (found != pictures_.end()) return found->second;
    const tinygltf::Image& img = g_.images[size_t(image)];
    const std::string name = "image " + std::to_string(image);
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    // A picture in a buffer view is read from there, after CheckViews has measured the view;
    // otherwise its bytes must be those KeepPicture saved from a data: URI.
    if (img.bufferView >= 0) {
      if (size_t(img.bufferView) >= g_.bufferViews.size())
        Refuse(name + " names buffer view " + std::to_string(img.bufferView) +
               ", which does not exist");
      bytes = ViewBytes(size_t(img.bufferView));
      size = g_.bufferViews[size_t(img.bufferView)].byteLength;
    } else {
      auto kept = ctx_.dataUriPictures.find(image);
      if (kept == ctx_.dataUriPictures.end()) Refuse(name + "'s data URI holds no picture");
      bytes = kept->second.data();
      size = kept->second.size();
    }
    auto pixels = std::make_shared<PixelBuffer>();
    std::string why;
    if (!DecodePicture(bytes, size, Texture2D::kMaxPictureSide, *pixels, why))
      Refuse(name + " cannot be decoded: " + FirstLine(why));
    pictures_[image] = pixels;
    return pixels;
  }

  // A material's picture: a path when the file names one, decoded pixels when it holds one.
  void Texture(int texture, const std::string& where, std::string& path,
               std::shared_ptr<const PixelBuffer>& pixels) {
    // A negative index means the material has no such picture; path and pixels stay as they were.
    if (texture < 0) return;
    if (size_t(texture) >= g_.textures.size())
      Refuse(where + " names texture " + std::to_string(texture) + ", which does not exist");
    const int source = g_.textures[size_t(texture)].source;
    if (source < 0) return;  // a picture only an extension describes: none for us
    if (size_t(source) >= g_.images.size())
      Refuse("texture " + std::to_string(texture) + " names image " + std::to_string(source) +
             ", which does not exist");
    const tinygltf::Image& img = g_.images[size_t(source)];
    // A data: picture may reach this point with an empty URI, so the bytes KeepPicture saved count
    // as a source too.
    if (img.bufferView < 0 && img.uri.empty() && !ctx_.dataUriPictures.count(source))
      Refuse("image " + std::to_string(source) + " has neither a URI nor a buffer view");
    if (img.bufferView < 0 && !img.uri.empty() && img.uri.rfind("data:", 0) != 0)
      path = ResolveUri(img.uri, "picture");
    else
      pixels = Picture(source);
  }

  // Factor lists of an unexpected length are passed over and leave ModelMaterial's own defaults in
  // place.
  ModelMaterial Material(size_t i) {
    const tinygltf::Material& m = g_.materials[i];
    const std::string where = "material " + Num(i);
    ModelMaterial out;
    out.name = m.name;
    const auto& pbr = m.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      out.baseColor = Color{float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                            float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
    out.metallic = float(pbr.metallicFactor);
    out.roughness = float(pbr.roughnessFactor);
    if (m.emissiveFactor.size() == 3)
      out.emissive = Color{float(m.emissiveFactor[0]), float(m.emissiveFactor[1]),
                           float(m.emissiveFactor[2]), 1};
    out.doubleSided = m.doubleSided;
    out.blend = m.alphaMode == "BLEND";
    out.normalScale = float(m.normalTexture.scale);
    Texture(pbr.baseColorTexture.index, where, out.baseColorTexture, out.baseColorPixels);
    Texture(m.normalTexture.index, where, out.normalTexture, out.normalPixels);
    // Tests the floats that are kept, not the file's doubles, so the check covers the values the
    // rest of the engine receives.
    for (float f :
         {out.baseColor.r, out.baseColor.g, out.baseColor.b, out.baseColor.a, out.metallic,
          out.roughness, out.emissive.r, out.emissive.g, out.emissive.b, out.normalScale})
      if (!std::isfinite(f)) Refuse(where + " has a factor that is not a finite number");
    return out;
  }

  ModelMesh Mesh(size_t i) {
    const tinygltf::Mesh& m = g_.meshes[i];
    ModelMesh out;
    out.name = m.name;
    for (size_t p = 0; p < m.primitives.size(); ++p) {
      // Counted before the mode is looked at, and across meshes, so skipped primitives use up the
      // limit as well.
      if (++primitiveCount_ > kMaxPrimitives)
        Refuse("has more than " + Num(kMaxPrimitives) + " primitives");
      const std::string where = "mesh " + Num(i) + " primitive " + Num(p);
      const tinygltf::Primitive& prim = m.primitives[p];
      // tinygltf gives a negative mode when the file names none; glTF's default is a triangle
      // list.
      const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
      if (mode == TINYGLTF_MODE_POINTS || mode == TINYGLTF_MODE_LINE ||
          mode == TINYGLTF_MODE_LINE_LOOP || mode == TINYGLTF_MODE_LINE_STRIP)
        continue;  // points and lines are not drawn
      if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
          mode != TINYGLTF_MODE_TRIANGLE_FAN)
        Refuse(where + " has the unknown mode " + std::to_string(mode));
      // Skipped primitives leave no gap, so positions in this list can differ from the file's;
      // `where` keeps the file's number for messages. The mesh itself is kept even when empty, so
      // node mesh indices still fit.
      out.primitives.push_back(Primitive(prim, mode, where));
    }
    return out;
  }

  // Reads one primitive into a triangle list with complete vertices. The steps depend on each
  // other: attributes, indices, missing normals, unit normals, missing tangents, the change of
  // axes, and bounds last.
  ModelPrimitive Primitive(const tinygltf::Primitive& prim, int mode, const std::string& where) {
    ModelPrimitive out;
    if (prim.material >= 0 && size_t(prim.material) >= g_.materials.size())
      Refuse(where + " names material " + std::to_string(prim.material) + ", which does not exist");
    out.material = prim.material < 0 ? -1 : prim.material;
    if (!prim.attributes.count("POSITION")) Refuse(where + " has no POSITION");
    const Elements pos = Attribute(prim, "POSITION", where, TINYGLTF_TYPE_VEC3, false);
    const size_t n = pos.count;
    // Tested before the vertex vector is allocated. Attribute limits each `n`, so the sum passes
    // the limit long before it could wrap.
    totalVertices_ += n;
    if (totalVertices_ > kMaxModelVertices)
      Refuse("has more than " + Num(kMaxModelVertices) + " vertices");
    // The loops below read `n` elements from each attribute, so a shorter one would be read past
    // its end.
    auto sameCount = [&](const char* attr, const Elements& e) {
      if (e.count != n)
        Refuse(where + " " + attr + " has " + Num(e.count) + " elements, POSITION " + Num(n));
    };
    const bool hasNormal = prim.attributes.count("NORMAL") > 0;
    const bool hasUv = prim.attributes.count("TEXCOORD_0") > 0;
    const bool hasTangent = prim.attributes.count("TANGENT") > 0;

    std::vector<ModelVertex>& v = out.vertices;
    // Normals start at zero because SmoothNormals adds into them; the tangent default is a valid
    // direction with sign +1.
    v.assign(n, ModelVertex{{0, 0, 0}, {0, 0, 0}, {0, 0}, {1, 0, 0, 1}});
    for (size_t k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) {
        v[k].position[c] = pos.Float(k, c);
        if (!std::isfinite(v[k].position[c]))
          Refuse(where + " has a vertex position that is not a finite number");
      }
    if (hasNormal) {
      const Elements e = Attribute(prim, "NORMAL", where, TINYGLTF_TYPE_VEC3, false);
      sameCount("NORMAL", e);
      for (size_t k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) v[k].normal[c] = e.Float(k, c);
    }
    if (hasUv) {
      const Elements e = Attribute(prim, "TEXCOORD_0", where, TINYGLTF_TYPE_VEC2, true);
      sameCount("TEXCOORD_0", e);
      for (size_t k = 0; k < n; ++k)
        for (int c = 0; c < 2; ++c) v[k].uv[c] = e.Float(k, c);
    }
    if (hasTangent) {
      const Elements e = Attribute(prim, "TANGENT", where, TINYGLTF_TYPE_VEC4, false);
      sameCount("TANGENT", e);
      for (size_t k = 0; k < n; ++k) {
        for (int c = 0; c < 3; ++c) v[k].tangent[c] = e.Float(k, c);
        // The fourth number is only a sign, so it is brought to exactly -1 or 1.
        v[k].tangent[3] = e.Float(k, 3) < 0 ? -1.0f : 1.0f;
      }
    }

    // The vertex order as the file gives it, then turned into a triangle list.
    std::vector<uint32_t> order;
    if (prim.indices >= 0) {
      const Elements e = Accessor(prim.indices, where + " indices", kMaxModelIndices);
      const tinygltf::Accessor& a = g_.accessors[size_t(prim.indices)];
      if (a.type != TINYGLTF_TYPE_SCALAR ||
          (e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
           e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
           e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        Refuse(where + " indices (accessor " + std::to_string(prim.indices) +
               ") are not unsigned integers");
      order.resize(e.count);
      // Checked one by one here, so SmoothNormals and Tangents can index the vertices without
      // tests.
      for (size_t k = 0; k < e.count; ++k) {
        order[k] = e.Index(k);
        if (order[k] >= n)
          Refuse("accessor " + std::to_string(prim.indices) + " holds index " + Num(order[k]) +
                 " at element " + Num(k) + ", but " + where + " has " + Num(n) + " vertices");
      }
    } else {
      // Without indices the vertices are used in file order: 0, 1, 2 and so on.
      order.resize(n);
      for (size_t k = 0; k < n; ++k) order[k] = uint32_t(k);
    }
    std::vector<uint32_t>& tri = out.indices;
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      if (order.size() % 3 != 0)
        Refuse(where + " has " + Num(order.size()) + " indices, not a multiple of 3");
      tri = std::move(order);
    } else if (order.size() >= 3) {
      // Each vertex after the second adds a triangle: 6 vertices give 4 triangles and 12 indices.
      // The total is tested before memory is reserved, since a strip or fan grows up to threefold
      // here. Fewer than 3 vertices give no triangles.
      const size_t count = order.size() - 2;
      if (totalIndices_ + count * 3 > kMaxModelIndices)
        Refuse("has more than " + Num(kMaxModelIndices) + " indices");
      tri.reserve(count * 3);
      // A strip over 0 1 2 3 4 gives 0 1 2, then 1 3 2, then 2 3 4. A fan over the same gives 1 2
      // 0, 2 3 0 and 3 4 0.
      for (size_t k = 0; k < count; ++k) {
        if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)  // every other one turned to keep the winding
          tri.insert(tri.end(), {order[k], order[k + 1 + k % 2], order[k + 2 - k % 2]});
        else
          tri.insert(tri.end(), {order[k + 1], order[k + 2], order[0]});
      }
    }
    totalIndices_ += tri.size();
    if (totalIndices_ > kMaxModelIndices)
      Refuse("has more than " + Num(kMaxModelIndices) + " indices");

    // Must run while positions and winding are still the file's; after the mirroring below the
    // cross products would no longer match.
    if (!hasNormal) SmoothNormals(out);
    for (ModelVertex& vx : v) {
      // Covers normals from the file as well as computed ones. One that is zero or not a number,
      // such as that of a vertex no triangle uses, becomes straight up.
      Vec3d nrm{vx.normal[0], vx.normal[1], vx.normal[2]};
      if (!Normalize(nrm)) nrm = {0, 1, 0};
      vx.normal[0] = nrm.x, vx.normal[1] = nrm.y, vx.normal[2] = nrm.z;
    }
    // Comes after the normals have unit length, which the projection in Tangents relies on.
    if (!hasTangent) Tangents(out, hasUv);

    // Right-handed to left-handed: mirror x, and turn each triangle round so that what faced
    // out in the file is wound clockwise here.
    for (ModelVertex& vx : v) {
      // The tangent's sign flips because a mirror reverses a cross product. With normal (0,0,1)
      // and tangent (1,0,0) their cross is (0,1,0); with the tangent mirrored to (-1,0,0) it is
      // (0,-1,0), while the true bitangent has not moved.
      vx.position[0] = -vx.position[0];
      vx.normal[0] = -vx.normal[0];
      vx.tangent[0] = -vx.tangent[0];
      vx.tangent[3] = -vx.tangent[3];
    }
    // Triangle 0 1 2 becomes 0 2 1. This belongs with the mirroring above: either one without the
    // other turns the surface inside out.
    for (size_t k = 0; k + 2 < tri.size(); k += 3) std::swap(tri[k + 1], tri[k + 2]);

    if (n > 0) {
      // Taken after the mirroring, which swaps the low and high ends of x. Starting from the first
      // vertex avoids a made-up start value that could widen the box.
      out.boundsMin = out.boundsMax = {v[0].position[0], v[0].position[1], v[0].position[2]};
      for (const ModelVertex& vx : v) {
        out.boundsMin = {std::min(out.boundsMin.x, vx.position[0]),
                         std::min(out.boundsMin.y, vx.position[1]),
                         std::min(out.boundsMin.z, vx.position[2])};
        out.boundsMax = {std::max(out.boundsMax.x, vx.position[0]),
                         std::max(out.boundsMax.y, vx.position[1]),
                         std::max(out.boundsMax.z, vx.position[2])};
      }
    }
    return out;
  }

  // Each vertex's normal the area-weighted sum of its triangles' (the file's counter-clockwise
  // winding, before the change of axes).
  static void SmoothNormals(ModelPrimitive& p) {
    auto& v = p.vertices;
    for (size_t k = 0; k + 2 < p.indices.size(); k += 3) {
      const uint32_t a = p.indices[k], b = p.indices[k + 1], c = p.indices[k + 2];
      // The cross product's length is twice the triangle's area, so adding it unscaled gives the
      // weighting: a triangle of area 4 counts four times as much as one of area 1. The caller
      // brings the sums to unit length.
      const Vec3d f = Cross(Sub(v[b].position, v[a].position), Sub(v[c].position, v[a].position));
      for (uint32_t i : {a, b, c}) {
        v[i].normal[0] += f.x;
        v[i].normal[1] += f.y;
        v[i].normal[2] += f.z;
      }
    }
  }

  // Tangents along +u, the bitangent's sign from +v read upwards in the picture (glTF's v runs
  // down the picture, so it is turned round here), made perpendicular to the normal.
  static void Tangents(ModelPrimitive& p, bool hasUv) {
    auto& v = p.vertices;
    // Sums per vertex of the u and v directions, starting at zero; a vertex that gets no share
    // falls through to the fallback below.
    std::vector<Vec3d> tan(v.size()), bit(v.size());
    if (hasUv) {
      for (size_t k = 0; k + 2 < p.indices.size(); k += 3) {
        const uint32_t a = p.indices[k], b = p.indices[k + 1], c = p.indices[k + 2];
        const Vec3d e1 = Sub(v[b].position, v[a].position), e2 = Sub(v[c].position, v[a].position);
        // Solves the two edges for the directions in which u and v grow. Corners (0,0,0), (1,0,0),
        // (0,1,0) with uv (0,1), (1,1), (0,0) give du1 = 1, dv1 = 0, du2 = 0, dv2 = 1, so det = 1,
        // s = (1,0,0) and t = (0,1,0).
        const float du1 = v[b].uv[0] - v[a].uv[0], dv1 = -(v[b].uv[1] - v[a].uv[1]);
        const float du2 = v[c].uv[0] - v[a].uv[0], dv2 = -(v[c].uv[1] - v[a].uv[1]);
        const float det = du1 * dv2 - du2 * dv1;
        // Triangles whose uv corners fall on one line or point have no such directions, and
        // dividing by their det would blow up. They add nothing.
        if (!(std::fabs(det) > 1e-20f)) continue;
        const float r = 1.0f / det;
        const Vec3d s{(e1.x * dv2 - e2.x * dv1) * r, (e1.y * dv2 - e2.y * dv1) * r,
                      (e1.z * dv2 - e2.z * dv1) * r};
        const Vec3d t{(e2.x * du1 - e1.x * du2) * r, (e2.y * du1 - e1.y * du2) * r,
                      (e2.z * du1 - e1.z * du2) * r};
        // 1 / det can still be huge; one infinite share would spoil the sums of all three
        // vertices.
        if (!std::isfinite(Dot(s, s)) || !std::isfinite(Dot(t, t))) continue;
        for (uint32_t i : {a, b, c}) {
          tan[i] = {tan[i].x + s.x, tan[i].y + s.y, tan[i].z + s.z};
          bit[i] = {bit[i].x + t.x, bit[i].y + t.y, bit[i].z + t.z};
        }
      }
    }
    for (size_t i = 0; i < v.size(); ++i) {
      const Vec3d n{v[i].normal[0], v[i].normal[1], v[i].normal[2]};
      // Takes away the part of the tangent that lies along the normal. This is exact only for a
      // unit normal.
      const float d = Dot(n, tan[i]);
      Vec3d t{tan[i].x - n.x * d, tan[i].y - n.y * d, tan[i].z - n.z * d};
      if (!Normalize(t)) {
        // No usable uv here: any direction across the normal.
        t = std::fabs(n.x) < 0.9f ? Vec3d{1, 0, 0} : Vec3d{0, 1, 0};
        // The axis picked above is one the normal does not run along, so something is left after
        // the projection.
        const float dd = Dot(n, t);
        t = {t.x - n.x * dd, t.y - n.y * dd, t.z - n.z * dd};
        if (!Normalize(t)) t = {1, 0, 0};
      }
      v[i].tangent[0] = t.x, v[i].tangent[1] = t.y, v[i].tangent[2] = t.z;
      // +1 when the summed v direction agrees with normal x tangent, -1 for mirrored uv. With no
      // uv the sum is zero and the sign is +1.
      v[i].tangent[3] = Dot(Cross(n, t), bit[i]) < 0 ? -1.0f : 1.0f;
    }
  }

  // Expects a pure rotation; Placement has already taken out scale, mirroring and shear.
  static Quaternion FromMatrix(const double r[3][3]) {
    // r[row][col]; the usual trace-based conversion.
    const double tr = r[0][0] + r[1][1] + r[2][2];
    // Each branch takes the root for a component that is not near zero and divides the others by
    // it. The identity has trace 3, so s = 4 and w = 1. A half turn about x has diagonal (1, -1,
    // -1), trace -1, and goes to the second branch: s = 4, x = 1, w = 0.
    double x, y, z, w;
    if (tr > 0) {
      const double s = std::sqrt(tr + 1.0) * 2;
      w = 0.25 * s, x = (r[2][1] - r[1][2]) / s, y = (r[0][2] - r[2][0]) / s,
      z = (r[1][0] - r[0][1]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
      const double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2;
      w = (r[2][1] - r[1][2]) / s, x = 0.25 * s, y = (r[0][1] + r[1][0]) / s,
      z = (r[0][2] + r[2][0]) / s;
    } else if (r[1][1] > r[2][2]) {
      const double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2;
      w = (r[0][2] - r[2][0]) / s, x = (r[0][1] + r[1][0]) / s, y = 0.25 * s,
      z = (r[1][2] + r[2][1]) / s;
    } else {
      const double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2;
      w = (r[1][0] - r[0][1]) / s, x = (r[0][2] + r[2][0]) / s, y = (r[1][2] + r[2][1]) / s,
      z = 0.25 * s;
    }
    return Quaternion{float(x), float(y), float(z), float(w)}.Normalized();
  }

  // A node's placement in the file's axes.
  static void Placement(const tinygltf::Node& n, const std::string& where, Vector3& t,
                        Quaternion& q, Vector3& s) {
    // The bound of 1e30 leaves room below the largest float, about 3.4e38, so the narrowing below
    // stays finite.
    auto finite = [&](const std::vector<double>& values) {
      for (double d : values)
        if (!std::isfinite(d) || std::fabs(d) > 1e30) Refuse(where + " has a non-finite placement");
    };
    finite(n.matrix), finite(n.translation), finite(n.rotation), finite(n.scale);
    // A matrix takes precedence, and translation, rotation and scale are then not looked at. Parts
    // the node leaves out are not written, so the caller must pass in the identity placement.
    if (!n.matrix.empty()) {
      if (n.matrix.size() != 16) Refuse(where + "'s matrix does not have 16 numbers");
      const auto& m = n.matrix;  // column-major
      // Entries 3, 7, 11 and 15 are the bottom row, which must read 0 0 0 1.
      if (std::fabs(m[3]) > 1e-6 || std::fabs(m[7]) > 1e-6 || std::fabs(m[11]) > 1e-6 ||
          std::fabs(m[15] - 1) > 1e-6)
        Refuse(where + "'s matrix is a projection, not a placement");
      double col[3][3];
      double len[3];
      for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) col[c][r] = m[size_t(c * 4 + r)];
        // The length of a column is the scale along that axis. An axis of no length would be
        // divided by below.
        len[c] = std::sqrt(col[c][0] * col[c][0] + col[c][1] * col[c][1] + col[c][2] * col[c][2]);
        if (!(len[c] > 1e-12)) Refuse(where + "'s matrix flattens an axis");
      }
      const double det = col[0][0] * (col[1][1] * col[2][2] - col[1][2] * col[2][1]) -
                         col[1][0] * (col[0][1] * col[2][2] - col[0][2] * col[2][1]) +
                         col[2][0] * (col[0][1] * col[1][2] - col[0][2] * col[1][1]);
      // A rotation cannot mirror, so a negative determinant is put on the x scale. The diagonal
      // (-1, 1, 1) has lengths 1 and determinant -1; with len[0] = -1 the division leaves the
      // identity, and the scale is (-1, 1, 1).
      if (det < 0) len[0] = -len[0];  // a mirror is a negative scale
      double r[3][3];
      for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r[row][c] = col[c][row] / len[c];
      for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
          // The columns have unit length, so this is the cosine between two axes, zero at a right
          // angle. The limit of 1e-3 allows about 0.06 degrees of rounding.
          const double d = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b];
          if (std::fabs(d) > 1e-3) Refuse(where + "'s matrix shears, which a placement cannot");
        }
      t = {float(m[12]), float(m[13]), float(m[14])};
      s = {float(len[0]), float(len[1]), float(len[2])};
      q = FromMatrix(r);
      return;
    }
    if (!n.translation.empty()) {
      if (n.translation.size() != 3) Refuse(where + "'s translation does not have 3 numbers");
      t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    }
    if (!n.rotation.empty()) {
      if (n.rotation.size() != 4) Refuse(where + "'s rotation does not have 4 numbers");
      q = Quaternion{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]),
                     float(n.rotation[3])}
              .Normalized();
    }
    if (!n.scale.empty()) {
      if (n.scale.size() != 3) Refuse(where + "'s scale does not have 3 numbers");
      s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    }
  }

  // Fills the nodes, links parents and children, proves that the links form trees, then picks the
  // roots to show. Node numbers stay the file's, so indices need no translation.
  void Nodes(ModelData& out) {
    const size_t count = g_.nodes.size();
    if (count > kMaxNodes)
      Refuse("has " + Num(count) + " nodes, more than the " + Num(kMaxNodes) + " allowed");
    out.nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const tinygltf::Node& n = g_.nodes[i];
      const std::string where = "node " + Num(i);
      ModelNode& node = out.nodes[i];
      node.name = n.name;
      if (n.mesh >= 0 && size_t(n.mesh) >= g_.meshes.size())
        Refuse(where + " names mesh " + std::to_string(n.mesh) + ", which does not exist");
      node.mesh = n.mesh < 0 ? -1 : n.mesh;
      // These defaults stand for whatever parts of the placement the file leaves out.
      Vector3 t, s{1, 1, 1};
      Quaternion q = Quaternion::identity();
      Placement(n, where, t, q, s);
      // The same mirroring of x as for the vertices in Primitive; the two must change together.
      // Under it a turn about x stays and turns about y and z reverse, hence the signs, while a
      // scale along the axes is unaffected.
      node.position = {-t.x, t.y, t.z};
      node.rotation = {q.x, -q.y, -q.z, q.w};
      node.scale = s;
    }
    for (size_t i = 0; i < count; ++i)
      for (int c : g_.nodes[i].children) {
        if (c < 0 || size_t(c) >= count)
          Refuse("node " + Num(i) + " names child " + std::to_string(c) + ", which does not exist");
        ModelNode& child = out.nodes[size_t(c)];
        // Relies on a new ModelNode having a negative parent. A child listed twice by the same
        // node is caught here as well.
        if (child.parent >= 0)
          Refuse("node " + std::to_string(c) + " has two parents (" + std::to_string(child.parent) +
                 " and " + Num(i) + ")");
        child.parent = int(i);
        out.nodes[i].children.push_back(c);
      }
    // Every node must hang from a root: one that does not sits on a loop of children.
    std::vector<int> depth(count, -1);
    // An explicit stack, so a long chain costs no call depth. With one parent at most, a node is
    // pushed no more than once and the walk ends even if the file holds a loop, because a loop is
    // not reachable from a root.
    std::vector<int> stack;
    for (size_t i = 0; i < count; ++i)
      if (out.nodes[i].parent < 0) {
        depth[i] = 0;
        stack.push_back(int(i));
      }
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      for (int c : out.nodes[size_t(at)].children) {
        depth[size_t(c)] = depth[size_t(at)] + 1;
        if (depth[size_t(c)] > kMaxNodeDepth)
          Refuse("node " + std::to_string(c) + " lies deeper than " +
                 std::to_string(kMaxNodeDepth) + " levels");
        stack.push_back(c);
      }
    }
    for (size_t i = 0; i < count; ++i)
      if (depth[i] < 0) Refuse("node " + Num(i) + " is part of a cycle of children");

    // The default scene, else the first one. All scenes are checked, but only the chosen one fills
    // `roots`.
    int scene = g_.defaultScene;
    if (scene >= 0 && size_t(scene) >= g_.scenes.size())
      Refuse("the default scene " + std::to_string(scene) + " does not exist");
    if (scene < 0 && !g_.scenes.empty()) scene = 0;
    for (size_t si = 0; si < g_.scenes.size(); ++si) {
      std::vector<bool> listed(count, false);
      for (int r : g_.scenes[si].nodes) {
        if (r < 0 || size_t(r) >= count)
          Refuse("scene " + Num(si) + " names node " + std::to_string(r) +
                 ", which does not exist");
        if (out.nodes[size_t(r)].parent >= 0)
          Refuse("scene " + Num(si) + " names node " + std::to_string(r) +
                 " as a root, but it has a parent");
        // A root listed twice would be drawn twice.
        if (listed[size_t(r)])
          Refuse("scene " + Num(si) + " names node " + std::to_string(r) + " twice");
        listed[size_t(r)] = true;
        if (int(si) == scene) out.roots.push_back(r);
      }
    }
    if (scene < 0)  // no scenes at all: every root node is shown
      for (size_t i = 0; i < count; ++i)
        if (out.nodes[i].parent < 0) out.roots.push_back(int(i));
  }

  const tinygltf::Model& g_;
  LoadContext& ctx_;
  const std::string& relative_;
  size_t binChunkSize_;
  bool glb_;
  size_t primitiveCount_ = 0;
  size_t totalVertices_ = 0;
  size_t totalIndices_ = 0;
  std::map<int, std::shared_ptr<const PixelBuffer>> pictures_;
};

// Checks a .glb's container; on success `jsonSize` and `binOffset`/`binSize` say where its
// chunks are (binOffset 0 for none) and `length` how many bytes it has.
void CheckGlb(const unsigned char* data, size_t size, size_t& length, size_t& jsonSize,
              size_t& binOffset, size_t& binSize) {
  // The caller has already matched the magic in bytes 0 to 3. Version and total length follow,
  // then at byte 12 the first chunk's length, at 16 its type and at 20 its data.
  if (size < 12) Refuse("is truncated: " + Num(size) + " bytes, less than a .glb header");
  const uint32_t version = ReadU32(data + 4);
  if (version != 2)
    Refuse("is glTF binary version " + std::to_string(version) + ", only 2 is read");
  length = ReadU32(data + 8);
  if (length > size)
    Refuse("is truncated: its header claims " + Num(length) + " bytes, the file has " + Num(size));
  // 12 bytes of header and 8 of chunk header; from here on length - 20 cannot wrap.
  if (length < 20) Refuse("has no JSON chunk");
  jsonSize = ReadU32(data + 12);
  if (ReadU32(data + 16) != kChunkJson) Refuse("does not start with a JSON chunk");
  if (jsonSize > length - 20)
    Refuse("has a JSON chunk that claims " + Num(jsonSize) + " bytes, only " + Num(length - 20) +
           " follow");
  binOffset = binSize = 0;
  // With length 100 and a JSON chunk of 40 bytes, next is 60, the chunk header takes 60 to 67,
  // binOffset is 68 and at most 32 bytes can follow.
  const size_t next = 20 + jsonSize;
  if (next < length) {
    if (length - next < 8)
      Refuse("is truncated: a chunk header at byte " + Num(next) + " is cut short");
    const size_t chunk = ReadU32(data + next);
    const uint32_t type = ReadU32(data + next + 4);
    if (chunk > length - next - 8)
      Refuse("has a chunk that claims " + Num(chunk) + " bytes, only " + Num(length - next - 8) +
             " follow");
    // Only the chunk right after the JSON is looked at. One of another type leaves binSize at 0,
    // and CheckBuffers then refuses a buffer 0 that has bytes but no URI.
    if (type == kChunkBin) {
      binOffset = next + 8;
      binSize = chunk;
    }
  }
}

}  // namespace

// Gives the first match in file order, or -1. Names need not be unique, and an empty name finds
// the first unnamed node.
int ModelData::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  return -1;
}

namespace {

// The first point sets both corners, so what `min` and `max` held before does not matter while
// `any` is false.
void Grow(bool& any, Vector3& min, Vector3& max, const Vector3& p) {
  if (!any) {
    min = max = p;
    any = true;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// The subtree's box in the node's own space; false when it holds no vertices.
bool SubtreeBounds(const ModelData& m, int node, Vector3& min, Vector3& max) {
  // The node's own placement is not applied; that is left to the caller, which is the parent's
  // call for children. The recursion ends because Converter::Nodes has ruled out loops and limited
  // the depth.
  bool any = false;
  const ModelNode& n = m.nodes[size_t(node)];
  if (n.mesh >= 0 && size_t(n.mesh) < m.meshes.size())
    for (const ModelPrimitive& p : m.meshes[size_t(n.mesh)].primitives)
      if (!p.vertices.empty()) {
        Grow(any, min, max, p.boundsMin);
        Grow(any, min, max, p.boundsMax);
      }
  for (int c : n.children) {
    Vector3 cmin, cmax;
    if (!SubtreeBounds(m, c, cmin, cmax)) continue;
    const ModelNode& cn = m.nodes[size_t(c)];
    // Bits 0, 1 and 2 of `corner` choose the high end of x, y and z: 5 is high x, low y, high z.
    // All eight are placed because a turn can make any of them the outermost. The result encloses
    // the child but may be larger than a box around its vertices.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p{corner & 1 ? cmax.x : cmin.x, corner & 2 ? cmax.y : cmin.y,
                      corner & 4 ? cmax.z : cmin.z};
      Grow(any, min, max, cn.position + cn.rotation * Vector3::Scale(cn.scale, p));
    }
  }
  return any;
}

}  // namespace

// For a node, the box is in that node's own space, without its placement. A negative `node` asks
// for the whole shown scene, with each root's placement applied.
void ModelData::Bounds(int node, Vector3& min, Vector3& max) const {
  // This zero box is also the answer for a node out of range, or when nothing below holds a
  // vertex.
  min = max = Vector3::zero();
  if (node >= 0) {
    if (size_t(node) < nodes.size()) SubtreeBounds(*this, node, min, max);
    return;
  }
  bool any = false;
  for (int r : roots) {
    Vector3 rmin, rmax;
    if (r < 0 || size_t(r) >= nodes.size() || !SubtreeBounds(*this, r, rmin, rmax)) continue;
    const ModelNode& rn = nodes[size_t(r)];
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p{corner & 1 ? rmax.x : rmin.x, corner & 2 ? rmax.y : rmin.y,
                      corner & 4 ? rmax.z : rmin.z};
      Grow(any, min, max, rn.position + rn.rotation * Vector3::Scale(rn.scale, p));
    }
  }
}

// Works on bytes in memory; the content folder is still needed for buffer files and pictures the
// model names. Returns null with `error` set on failure. The checks on nesting and on the
// container run before the reader sees the data, the Converter's afterwards.
std::shared_ptr<const ModelData> ParseModel(const unsigned char* data, size_t size,
                                            const std::filesystem::path& contentDir,
                                            const std::string& relative, std::string& error) {
  error.clear();
  try {
    // Checked first, because the path goes into baseDir and all relative URIs are resolved from
    // it.
    const std::string why = SubPathTextRefusal(relative);
    if (!why.empty()) Refuse("is not a content path: " + why);
    LoadContext ctx;
    std::error_code ec;
    ctx.contentDir = std::filesystem::weakly_canonical(std::filesystem::absolute(contentDir), ec);
    // If the folder cannot be resolved on disk, it is tidied as text, so the callbacks still have
    // an absolute folder to compare with.
    if (ec) ctx.contentDir = std::filesystem::absolute(contentDir).lexically_normal();
    const std::string baseDir = (ctx.contentDir / std::filesystem::path(relative).parent_path())
                                    .lexically_normal()
                                    .string();

    // The content decides the format, not the name. The size test keeps ReadU32 within the data.
    const bool glb = size >= 4 && ReadU32(data) == kGlbMagic;
    std::string lowerName = relative;
    for (char& c : lowerName) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!glb && EndsWith(lowerName, ".glb")) Refuse("does not start with the glTF binary magic");

    size_t length = size, jsonOffset = 0, jsonSize = size, binOffset = 0, binSize = 0;
    if (glb) {
      CheckGlb(data, size, length, jsonSize, binOffset, binSize);
      // The JSON text starts after the 12-byte header and the 8-byte chunk header. A plain .gltf
      // is JSON from its first byte.
      jsonOffset = 20;
    }
    const std::string_view jsonText(reinterpret_cast<const char*>(data + jsonOffset), jsonSize);
    // A position before the end of the text marks where the nesting went too deep. This has to
    // happen before parsing, which is where the recursion would take place.
    if (DepthExceededAt(jsonText, kMaxJsonNesting) < jsonText.size())
      Refuse("nests its JSON more than the " + std::to_string(kMaxJsonNesting) + " levels allowed");

    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{&FsFileExists, &FsExpandFilePath, &FsReadWholeFile, &FsWriteWholeFile,
                             &ctx};
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(&KeepPicture, &ctx);
    tinygltf::Model gltf;
    std::string err, warn;
    bool ok;
    if (glb) {
      // Some slack after the bytes: tinygltf takes the binary chunk to run to the end of the
      // file's length and may read a few bytes past the chunk; the chunk's true size is checked
      // afterwards.
      std::vector<unsigned char> copy(length + 16, 0);
      std::memcpy(copy.data(), data, length);
      ok = loader.LoadBinaryFromMemory(&gltf, &err, &warn, copy.data(), unsigned(length), baseDir);
    } else {
      // The length is handed over as unsigned, so a larger size would be silently cut. The binary
      // branch cannot meet this, as its length comes from a 32-bit field.
      if (size > std::numeric_limits<unsigned>::max()) Refuse("is too large");
      ok = loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(data),
                                      unsigned(size), baseDir);
    }
    // Looked at before `ok`: a callback's refusal names the real cause and stands even if the
    // reader carried on.
    if (!ctx.refusal.empty()) Refuse(ctx.refusal);
    if (!ok) {
      // Counts only after a failed load, since the reader may look outside and then find the file
      // inside.
      if (!ctx.outsideProbe.empty()) Refuse("names a buffer file outside the content folder");
      std::string line = FirstLine(err);
      if (line.empty()) line = FirstLine(warn);
      Refuse(line.empty() ? std::string("is refused by the glTF reader")
                          : "the glTF reader refuses it: " + line);
    }
    // Given binSize, the BIN chunk's own length, for the check in CheckBuffers.
    Converter convert(gltf, ctx, relative, binSize, glb);
    return convert.Run();
  } catch (const Refused& r) {
    // This handler must stay ahead of the std::exception one, which would also match Refused and
    // shorten its text.
    error = relative + ": " + r.what();
  } catch (const std::exception& e) {  // allocation failure and the like
    error = relative + ": " + FirstLine(e.what());
  }
  return nullptr;
}

// Checks the path, reads the file and passes the bytes to ParseModel. The returned model does not
// point into `bytes`, which is gone when this returns.
std::shared_ptr<const ModelData> LoadModel(const std::filesystem::path& contentDir,
                                           const std::string& relative, std::string& error) {
  error.clear();
  // Comes before any read, so a path the check turns down is not opened.
  const std::string why = SubPathRefusal(contentDir, relative);
  if (!why.empty()) {
    error = relative + ": " + why;
    return nullptr;
  }
  std::string bytes, readWhy;
  if (!ReadWholeFile((contentDir / relative).string(), bytes, readWhy)) {
    error = relative + ": " + readWhy;
    return nullptr;
  }
  return ParseModel(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), contentDir,
                    relative, error);
}

}  // namespace engine
