/*
 * Tells whether a relative path given as text stays under a folder, answering with a reason for
 * refusal or an empty string. SubPathRefusal checks the text first, without touching the disk,
 * then has IsInsideFolder resolve both paths and compare their components.
 */
#include "platform/PathSafety.h"

#include <cctype>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The components of a path made absolute and canonical, without empty ones (a
// trailing separator). Empty when the path cannot be made absolute.
std::vector<fs::path> CanonicalParts(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  // Resolves links in the part that exists and accepts a missing remainder, so a file not yet
  // created can be checked.
  fs::path canon = fs::weakly_canonical(abs, ec);
  if (ec) canon = abs;
  std::vector<fs::path> parts;
  for (const fs::path& part : canon.lexically_normal())
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool IsInsideFolder(const fs::path& folder, const fs::path& candidate) {
  if (folder.empty() || candidate.empty()) return false;
  const std::vector<fs::path> f = CanonicalParts(folder);
  const std::vector<fs::path> c = CanonicalParts(candidate);
  // An empty list would match every candidate, so it is refused. A folder counts as inside itself.
  if (f.empty() || c.size() < f.size()) return false;
  // Comparing whole components keeps "/database" from passing as inside "/data".
  for (size_t i = 0; i < f.size(); ++i)
    if (f[i] != c[i]) return false;
  return true;
}

std::string SubPathTextRefusal(std::string_view relative) {
  for (size_t i = 0; i < relative.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(relative[i]);
    if (ch < 0x20 || ch == 0x7f) return "it has a control character";
    if (ch == '\\') return "it has a backslash";
    if (ch == ':') return "it has a colon (a drive letter or stream name)";
    // "a%2Fb" is refused, while "50%" passes because no two hex digits follow.
    if (ch == '%' && i + 2 < relative.size() && IsHex(relative[i + 1]) && IsHex(relative[i + 2]))
      return "it has a percent-encoded character";
  }
  const fs::path p{std::string(relative)};
  // Joining an absolute path to a folder would discard the folder.
  if (p.has_root_name() || p.has_root_directory()) return "it is an absolute path";
  for (const fs::path& part : p)
    if (part == "..") return "it has a \"..\" component";
  return {};
}

std::string SubPathRefusal(const fs::path& folder, std::string_view relative) {
  if (std::string why = SubPathTextRefusal(relative); !why.empty()) return why;
  const fs::path p{std::string(relative)};
  if (!IsInsideFolder(folder, folder / p)) return "it leads outside its folder";
  return {};
}

}  // namespace engine
