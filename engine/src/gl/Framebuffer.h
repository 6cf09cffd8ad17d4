// Small GL helpers shared by the renderer's targets and the headless surface.
#pragma once
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace eng::gl {

// A depth-stencil renderbuffer of w x h attached to the bound framebuffer; returns its name.
inline GLuint attachDepthStencil(int w, int h) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
#ifdef __EMSCRIPTEN__
    // WebGL 1 has no packed-depth-stencil extension; its own DEPTH_STENCIL format and attachment point
    // give the same buffer (the separate depth and stencil attachments may not share one there).
    constexpr GLenum kDepthStencil = 0x84F9, kDepthStencilAttachment = 0x821A;
    glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencil, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER, rb);
#else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
#endif
    return rb;
}

}  // namespace eng::gl
