// Reaching a screen's widgets by their layout names, as scripts do with @Name: the first node of
// that name in a depth-first walk below root (root included). A path "Image_current/Image_lock"
// finds the second name below the first.
#pragma once
#include <string>
#include <string_view>

#include "eng/Node.h"

namespace testsupport {

inline eng::Node* firstNamed(eng::Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = firstNamed(child, name)) return found;
    }
    return nullptr;
}

template <class T = eng::Node>
T* nodeNamed(eng::Node* root, std::string_view path) {
    eng::Node* at = root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        at = firstNamed(at, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return dynamic_cast<T*>(at);
}

}  // namespace testsupport
