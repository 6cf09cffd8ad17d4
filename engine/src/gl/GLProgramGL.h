// The GL side of GLProgram: a linked program shared through the renderer's cache, plus this object's
// own extra uniforms, applied every time a batch with this program is drawn.
#pragma once
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "eng/GLProgram.h"
#include "eng/Ref.h"
#include "eng/Texture2D.h"

namespace eng::gl {

// Attribute locations bound before linking, the same for every program.
enum : GLuint { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

struct LinkedProgram {
    GLuint name = 0;
    GLint mvp = -1;
    GLint texture = -1;
    GLint alphaThreshold = -1;
    uint64_t mvpSerial = 0;  // projection last uploaded to this program
};

class GLProgramGL : public GLProgram {
public:
    GLProgramGL(std::string vsh, std::string fsh, bool fallback)
        : vsh_(std::move(vsh)), fsh_(std::move(fsh)), fallback_(fallback) {}

    void setUniformFloat(const std::string& name, float v) override { set(name, 1, v, 0, 0, 0); }
    void setUniformVec2(const std::string& name, float x, float y) override { set(name, 2, x, y, 0, 0); }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w) override {
        set(name, 4, x, y, z, w);
    }
    void setUniformTexture(const std::string& name, Texture2D* texture) override;

    struct Uniform {
        std::string name;
        int kind = 0;  // 1, 2, 4 floats; 0 a sampler
        float v[4] = {};
        RefPtr<Texture2D> texture;
        GLint location = -1;
        GLuint locatedIn = 0;  // program name the location belongs to
    };

    const std::string& vertexFile() const { return vsh_; }
    const std::string& fragmentFile() const { return fsh_; }
    // True when the files did not build and the default program stands in.
    bool isFallback() const { return fallback_; }
    void markFallback() { fallback_ = true; }
    std::vector<Uniform>& uniforms() { return uniforms_; }

    // The linked program this object draws with, resolved by the renderer (per context generation).
    LinkedProgram* linked = nullptr;
    uint64_t generation = 0;

private:
    void set(const std::string& name, int kind, float a, float b, float c, float d);
    Uniform& slot(const std::string& name);

    std::string vsh_, fsh_;
    bool fallback_;
    std::vector<Uniform> uniforms_;
};

}  // namespace eng::gl
