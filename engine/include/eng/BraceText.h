// Reads the braced number texts of sheets and records ("{1.5,-2}", "{{0,0},{64,32}}",
// "{10,20,30,40}"): plain decimal numbers only (no "inf", "nan" or hex), magnitude at most 1e7.
#pragma once
#include <cstddef>

namespace eng {

class BraceText {
public:
    explicit BraceText(const char* text) : p_(text ? text : "") {}
    // Each consumes what it reads and returns false (consuming nothing more) when the text differs.
    bool literal(char c);
    bool number(float& out);
    // "{a,b}" into out[0..1].
    bool pair(float* out) { return literal('{') && number(out[0]) && literal(',') && number(out[1]) && literal('}'); }
    // Only blanks left.
    bool atEnd();
    // The leading numbers of a flat "{a,b,...}" list into out (at most max); how many were read.
    // What follows a number that does not read is ignored.
    size_t leadingList(float* out, size_t max);

private:
    void skipBlanks();
    const char* p_;
};

}  // namespace eng
