/*
 * Reads brace lists such as {1, 2.5} by moving one cursor through zero-terminated text; a failed
 * literal or number leaves it just past the blanks, so another read can be tried there.
 */
#include "eng/BraceText.h"

#include <cmath>
#include <cstdlib>

namespace eng {

void BraceText::skipBlanks() {
    while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') ++p_;
}

bool BraceText::literal(char c) {
    skipBlanks();
    if (*p_ != c) return false;
    ++p_;
    return true;
}

bool BraceText::number(float& out) {
    skipBlanks();
    const char* q = p_;
    if (*q == '-' || *q == '+') ++q;
    // strtod alone would also accept inf and nan, so a digit or dot is required first.
    if (!((*q >= '0' && *q <= '9') || *q == '.')) return false;
    char* end = nullptr;
    double v = std::strtod(p_, &end);
    if (end == p_ || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = float(v);
    p_ = end;
    return true;
}

bool BraceText::atEnd() {
    skipBlanks();
    return *p_ == '\0';
}

size_t BraceText::leadingList(float* out, size_t max) {
    if (!literal('{')) return 0;
    size_t n = 0;
    while (n < max && number(out[n])) {
        ++n;
        if (!literal(',')) break;
    }
    return n;
}

}  // namespace eng
