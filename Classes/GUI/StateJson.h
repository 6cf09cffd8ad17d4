// Writing a screen's part of the runner's `state` event: the JSON writer every screen writes into,
// and the small helpers they share (one member of the open object, points and rectangles in world
// units, whether a node is shown). A screen writes what it knows in `Form::writeState`.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "eng/Node.h"
#include "eng/Types.h"

using StateJson = rapidjson::Writer<rapidjson::StringBuffer>;

namespace statejson {

inline void put(StateJson& w, const char* key, int v) {
    w.Key(key);
    w.Int(v);
}
inline void put(StateJson& w, const char* key, double v) {
    w.Key(key);
    w.Double(v);
}
inline void put(StateJson& w, const char* key, bool v) {
    w.Key(key);
    w.Bool(v);
}
inline void put(StateJson& w, const char* key, const std::string& v) {
    w.Key(key);
    w.String(v.data(), rapidjson::SizeType(v.size()));
}

// Visible on screen: the node and every ancestor shown.
inline bool shown(const eng::Node* node) {
    if (!node) return false;
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// A world point as [x, y].
inline void putPoint(StateJson& w, const char* key, eng::Vec2 p) {
    w.Key(key);
    w.StartArray();
    w.Double(p.x);
    w.Double(p.y);
    w.EndArray();
}

// A world rectangle as [x, y, w, h].
inline void putRect(StateJson& w, const char* key, const eng::Rect& r) {
    w.Key(key);
    w.StartArray();
    w.Double(r.origin.x);
    w.Double(r.origin.y);
    w.Double(r.size.width);
    w.Double(r.size.height);
    w.EndArray();
}

// The world centre of a node's content.
inline eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

}  // namespace statejson
