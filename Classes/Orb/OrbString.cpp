/*
 * Formats a signed integer as decimal text: -42 gives "-42".
 */
#include "Orb/OrbString.h"

#include <cstdio>

std::string OrbString::int2String(int64_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    return buf;
}
