// A GLSL ES 1.00 program made from a vertex and a fragment file. Implemented by the GL renderer module;
// the core only passes pointers to it.
#pragma once
#include <string>

#include "eng/Ref.h"

namespace eng {

class Texture2D;

class GLProgram : public Ref {
public:
    // Loads both files through FileUtils. On a compile or link error logs the file names and the
    // info log and returns the default program instead (never null once a GL context exists).
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    // Extra uniforms; applied when the program is next used for a draw.
    virtual void setUniformFloat(const std::string& name, float v) = 0;
    virtual void setUniformVec2(const std::string& name, float x, float y) = 0;
    virtual void setUniformVec4(const std::string& name, float x, float y, float z, float w) = 0;
    // Extra samplers such as "u_texture1" bound to texture units from 1 up.
    virtual void setUniformTexture(const std::string& name, Texture2D* texture) = 0;

protected:
    GLProgram() = default;
};

}  // namespace eng
