/*
 * Finds objects below a root by name or slash-separated path, and builds such a path from an
 * object. Both searches share one pre-order walk that stops as soon as its callback accepts an
 * object. A path search uses that walk just for the first name and resolves the remainder through
 * Transform::Find, so a failed branch sends it on to the next candidate.
 */
#include "platform/ui/TreeSearch.h"

#include <cctype>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/text/AsciiCase.h"

namespace eng::ui {
namespace {

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? EqualsIgnoreCase(a, b) : a == b;
}

template <class Fn>
GameObject* DepthFirst(const GameObject& root, Fn&& accept) {
    for (Transform* c : root.transform().Children()) {
        GameObject& child = c->gameObject();
        if (accept(child))
            return &child;
        if (GameObject* found = DepthFirst(child, accept))
            return found;
    }
    return nullptr;
}

// `rest` ("b/c") below `from`, each name a direct child.
GameObject* ChildPath(GameObject& from, std::string_view rest) {
    if (rest.empty())
        return &from;
    Transform* t = from.transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
}

bool ValidPath(std::string_view path) {
    // Checked after FindPath strips a leading slash, so "/" alone arrives here empty and is
    // refused, as is "a/".
    if (path.empty() || path.back() == '/' || path.find("//") != std::string_view::npos)
        return false;
    return true;
}

}  // namespace

GameObject* FindDescendant(const GameObject& root, std::string_view name, bool ignoreCase) {
    return DepthFirst(root,
                      [&](const GameObject& o) { return SameName(o.name, name, ignoreCase); });
}

GameObject* FindPath(const GameObject& root, std::string_view path) {
    bool anchored = false;
    if (!path.empty() && path.front() == '/') {
        anchored = true;
        path.remove_prefix(1);
    }
    if (!ValidPath(path))
        return nullptr;
    // For "a/b/c", slash is 1, first is "a" and rest is "b/c"; a single name leaves rest empty,
    // and ChildPath then returns the matched object itself.
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (anchored) {
        for (Transform* c : root.transform().Children()) {
            if (c->gameObject().name == first) {
                // Siblings may share a name, so a match lacking the rest of the path does not end
                // the loop.
                if (GameObject* found = ChildPath(c->gameObject(), rest))
                    return found;
            }
        }
        return nullptr;
    }
    GameObject* result = nullptr;
    DepthFirst(root, [&](GameObject& o) {
        if (o.name != first)
            return false;
        // Returning false when the rest is missing keeps the walk going, into this object's own
        // subtree first, so an `a` nested in another `a` is still tried.
        result = ChildPath(o, rest);
        return result != nullptr;
    });
    return result;
}

std::string PathOf(const GameObject& object, const GameObject* stopAt) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        chain.push_back(&t->gameObject());
        // The test follows the push, so stopAt's own name begins the path. If stopAt is null or
        // not an ancestor, the climb runs to the top of the hierarchy.
        if (&t->gameObject() == stopAt)
            break;
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->name;
    }
    return path;
}

}  // namespace eng::ui
