#pragma once
// Paths that come from data (the stored "GameId", "@paths" in scene files, picture
// and text fetch locations) name files inside one folder. These checks keep them
// there: both sides are made absolute and canonical (existing symbolic links are
// followed, "." and ".." folded) and then compared component by component, never as
// text, so a sibling "streaming2" is not inside "streaming".
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// True when `candidate` is `folder` itself or lies below it, after canonicalising
// both. A relative path is taken against the working folder.
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& candidate);

// Checks a relative path taken from data before it is joined under `folder`. Empty
// when it is fine, else why it is refused: a NUL or other control character, a
// backslash, a percent-encoded byte ("%2e"), a colon (a drive letter such as "C:"),
// an absolute path, a ".." component, or a path that ends up outside the folder once
// symbolic links are followed. The reason does not repeat the path.
std::string SubPathRefusal(const std::filesystem::path& folder, std::string_view relative);

// The same checks without a folder: everything except where links lead.
std::string SubPathTextRefusal(std::string_view relative);

}  // namespace engine
