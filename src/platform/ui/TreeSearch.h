// TreeSearch: finding UI elements below an object by name or by path, depth-first.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

namespace eng::ui {

// The first descendant of `root` (root itself excluded) named `name`, depth-first: a child, then
// that child's subtree, then the next child. Inactive objects are searched too. Null if none.
GameObject* FindDescendant(const GameObject& root, std::string_view name, bool ignoreCase = false);

// "a/b/c": the first element `a` below root (depth-first, as FindDescendant) under which the
// child path "b/c" exists, each later name a direct child. A leading "/" anchors `a` to root's
// direct children. Null if none, or for an empty path or an empty segment.
GameObject* FindPath(const GameObject& root, std::string_view path);

// "Canvas/Panel/Button": the names from the top of the hierarchy down to `object`.
std::string PathOf(const GameObject& object, const GameObject* stopAt = nullptr);

}  // namespace eng::ui
