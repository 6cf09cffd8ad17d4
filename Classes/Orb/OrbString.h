// Number-to-text formatting.
#pragma once
#include <cstdint>
#include <string>

class OrbString {
public:
    // "%lld" into a 16-byte buffer: at most 15 characters, longer numbers are cut.
    static std::string int2String(int64_t value);
};
