// The run trace: JSON Lines events, each stamped with the frame number and game time.
// Without a sink every call is a cheap no-op.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "eng/Types.h"

namespace eng::trace {

// A value already written as JSON (an array or object built by the caller).
struct Raw {
    std::string json;
};
using Value = std::variant<std::nullptr_t, bool, int64_t, double, std::string, Raw>;

struct Field {
    std::string_view key;
    Value value;
    Field(std::string_view k, bool v) : key(k), value(v) {}
    Field(std::string_view k, int v) : key(k), value(int64_t(v)) {}
    Field(std::string_view k, unsigned v) : key(k), value(int64_t(v)) {}
    Field(std::string_view k, int64_t v) : key(k), value(v) {}
    Field(std::string_view k, double v) : key(k), value(v) {}
    Field(std::string_view k, float v) : key(k), value(double(v)) {}
    Field(std::string_view k, const char* v) : key(k), value(std::string(v ? v : "")) {}
    Field(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    Field(std::string_view k, const std::string& v) : key(k), value(v) {}
    Field(std::string_view k, Raw v) : key(k), value(std::move(v)) {}
    Field(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
};

// Receives each event as one complete JSON object text (no newline).
using Sink = std::function<void(std::string_view line)>;
void setSink(Sink sink);
bool enabled();

// {"f":<frame>,"t":<seconds, 3 decimals>,"ev":"<ev>", fields...}
void emit(std::string_view ev, std::initializer_list<Field> fields = {});
// The same with the members of `object` (a JSON object text; empty or not an object: none) right
// after "ev", before the fields.
void emit(std::string_view ev, std::string_view object, std::initializer_list<Field> fields);

// The game's part of a `state` event: a JSON object text ("{\"scene\":2,\"forms\":[...]}") whose
// members the runner puts in the event. The runner calls collectState() on `dump`.
using StateProvider = std::function<std::string()>;
void setStateProvider(StateProvider provider);
std::string collectState();  // "" when no provider is set

// Rectangles the game offers to be drawn over the screen (the runner's `--outlines`: the areas the
// game tests touches and tools against), in world design units, each in its colour.
struct Outline {
    Rect rect;
    Color4F color;
};
using OutlineProvider = std::function<std::vector<Outline>()>;
void setOutlineProvider(OutlineProvider provider);
std::vector<Outline> collectOutlines();  // none when no provider is set

// JSON helpers for building Raw values.
std::string quote(std::string_view s);
std::string array(const std::vector<std::string>& items);  // items are JSON texts already

}  // namespace eng::trace
