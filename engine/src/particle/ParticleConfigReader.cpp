// Reads emitter parameters from a plist dictionary (format: assets/Particles/FORMAT.md).
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <string>

#include "eng/Log.h"
#include "eng/ParticleSystem.h"

namespace eng {

namespace {

// Typed access to one plist dictionary. A missing key leaves the field as it was without a
// message; a bad value leaves it too but is logged with file and key. One wrong entry thus never
// spoils the rest of the configuration.
class PlistDict {
public:
    PlistDict(pugi::xml_node dict, const std::string& file) : dict_(dict), file_(file) {}

    // The value element of a key, or an empty node.
    pugi::xml_node find(const char* key) const {
        // In a plist dict the value is the node right after its key. The parser's default options
        // drop comments and blank text, so the next sibling is the value element. With a duplicate
        // key the first one wins.
        for (pugi::xml_node k = dict_.child("key"); k; k = k.next_sibling("key"))
            if (std::strcmp(k.text().get(), key) == 0) return k.next_sibling();
        return {};
    }

    void error(const char* key, const char* what) const {
        ENG_LOGE("particle", "%s: %s: %s", file_.c_str(), key, what);
    }

    // Only real and integer elements count, so a number inside a string element is refused. The
    // finite check also keeps NaN away from the range test in number(), which NaN would pass. out
    // may be overwritten even when the result is false.
    static bool toNumber(pugi::xml_node v, double& out) {
        std::string kind = v.name();
        if (kind != "real" && kind != "integer") return false;
        const char* text = v.text().get();
        char* end = nullptr;
        out = std::strtod(text, &end);
        return end != text && std::isfinite(out);
    }

    // Both limits are inclusive. A value outside them is dropped, not clamped: 2e6 for a field
    // limited to 1e6 leaves the default.
    void number(const char* key, float& field, double lo, double hi) const {
        pugi::xml_node v = find(key);
        if (!v) return;
        double d;
        if (!toNumber(v, d)) return error(key, "not a number, default kept");
        if (d < lo || d > hi) return error(key, "out of range, default kept");
        field = float(d);
    }

    void color(const char* key, Color4F& field) const {
        pugi::xml_node v = find(key);
        if (!v) return;
        float c[4];
        // Counts the accepted components and turns -1 on the first bad or fifth one. Three valid
        // numbers end with 3 and fail the test below as well, so field is never partly written.
        int n = 0;
        if (std::strcmp(v.name(), "array") == 0) {
            for (pugi::xml_node e = v.first_child(); e; e = e.next_sibling()) {
                double d;
                if (n >= 4 || !toNumber(e, d) || d < 0 || d > 1) {
                    n = -1;
                    break;
                }
                c[n++] = float(d);
            }
        }
        if (n != 4) return error(key, "not an array of 4 numbers in 0..1, default kept");
        field = {c[0], c[1], c[2], c[3]};
    }

    void string(const char* key, std::string& field) const {
        pugi::xml_node v = find(key);
        if (!v) return;
        if (std::strcmp(v.name(), "string") != 0) return error(key, "not a string, default kept");
        field = v.text().get();
    }

private:
    pugi::xml_node dict_;
    // Kept by reference, so the file name must outlive this object, as must the document behind
    // dict_.
    const std::string& file_;
};

}  // namespace

// Fills a local config that starts from the defaults and copies it to out at the end. On false out
// is untouched; bad single values are logged but still give true.
bool readParticleConfig(const std::string& text, const std::string& fileName, ParticleConfig& out) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size());
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!ok || !dict) {
        ENG_LOGE("particle", "%s: not a plist dictionary (%s)", fileName.c_str(), ok ? "no <plist><dict>" : ok.description());
        return false;
    }
    PlistDict d(dict, fileName);
    ParticleConfig c;
    // Goes through a float because number() writes only floats. The conversion back cuts the
    // fraction: 12.9 becomes 12.
    float maxParticles = float(c.maxParticles);
    d.number("maxParticles", maxParticles, 1, ParticleConfig::kMaxParticlesLimit);
    c.maxParticles = int(maxParticles);
    d.number("duration", c.duration, -1, 1e6);
    // Folds all negative durations into -1, so -0.5 also means endless; update() ends a system
    // only when the duration is 0 or more.
    if (c.duration < 0) c.duration = -1;
    d.number("emissionRate", c.emissionRate, 0, 1e6);
    d.number("life", c.life, 0, 1e4);
    d.number("lifeVar", c.lifeVar, 0, 1e4);
    d.number("angle", c.angle, -1e5, 1e5);
    d.number("angleVar", c.angleVar, 0, 1e5);
    d.number("speed", c.speed, -1e6, 1e6);
    d.number("speedVar", c.speedVar, 0, 1e6);
    d.number("gravityX", c.gravity.x, -1e6, 1e6);
    d.number("gravityY", c.gravity.y, -1e6, 1e6);
    d.number("radialAccel", c.radialAccel, -1e6, 1e6);
    d.number("radialAccelVar", c.radialAccelVar, 0, 1e6);
    d.number("tangentialAccel", c.tangentialAccel, -1e6, 1e6);
    d.number("tangentialAccelVar", c.tangentialAccelVar, 0, 1e6);
    d.number("startSize", c.startSize, 0, 1e5);
    d.number("startSizeVar", c.startSizeVar, 0, 1e5);
    // Negative values are allowed here because emitOne() takes them as "end at the start size".
    d.number("endSize", c.endSize, -1, 1e5);
    d.number("endSizeVar", c.endSizeVar, 0, 1e5);
    d.number("startSpin", c.startSpin, -1e6, 1e6);
    d.number("startSpinVar", c.startSpinVar, 0, 1e6);
    d.number("endSpin", c.endSpin, -1e6, 1e6);
    d.number("endSpinVar", c.endSpinVar, 0, 1e6);
    d.color("startColor", c.startColor);
    d.color("startColorVar", c.startColorVar);
    d.color("endColor", c.endColor);
    d.color("endColorVar", c.endColorVar);
    d.number("positionVarX", c.sourcePositionVar.x, 0, 1e6);
    d.number("positionVarY", c.sourcePositionVar.y, 0, 1e6);
    // Preset to the default words, so a missing key passes the checks below without an error.
    std::string blend = "normal", positionType = "free";
    d.string("blend", blend);
    if (blend == "additive") c.blend = BlendFunc::ADDITIVE;
    else if (blend != "normal") d.error("blend", "neither normal nor additive, normal used");
    d.string("positionType", positionType);
    if (positionType == "relative") c.positionType = ParticleConfig::PositionType::Relative;
    else if (positionType == "grouped") c.positionType = ParticleConfig::PositionType::Grouped;
    else if (positionType != "free") d.error("positionType", "not free, relative or grouped; free used");
    d.string("textureFrame", c.textureFrame);
    d.string("textureFile", c.textureFile);
    out = c;
    return true;
}

}  // namespace eng
