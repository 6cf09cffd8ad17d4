// The statistics against the GL calls really made: this test program defines glDrawElements itself,
// counts each call and forwards it to the driver's.
#include <dlfcn.h>

#include <GLES2/gl2.h>

#include "GLFixture.h"
#include "eng/ClippingNode.h"
#include "eng/DrawNode.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/Sprite.h"

namespace {
unsigned g_drawElements = 0;
}  // namespace

extern "C" GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    using Fn = void (*)(GLenum, GLsizei, GLenum, const void*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "glDrawElements"));
    ++g_drawElements;
    real(mode, count, type, indices);
}

namespace eng::test {
namespace {

// A frame with every way a batch ends: texture changes, a stencil clip, a shape of more triangles
// than one draw holds, and a projection change in the middle of the frame's draws.
TEST_F(GLTest, StatisticsMatchTheDrawCallsIssued) {
    Texture2D* red = solid(4, 4, kRed);
    Texture2D* blue = solid(4, 4, kBlue);
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 3 == 2 ? blue : red);
        s->setPosition(float(10 + i * 10), 20);
        scene_->addChild(s);
    }
    DrawNode* disc = DrawNode::create();
    for (int i = 0; i < 5; ++i)  // about 20,000 triangles: more than one draw holds
        disc->drawSolidCircle(Vec2(50, 50), float(20 - i), 0, 4096, Color4F{0, 1, 0, 1});
    scene_->addChild(disc);
    DrawNode* mask = DrawNode::create();
    mask->drawSolidRect(Vec2(0, 0), Vec2(30, 30), Color4F{1, 1, 1, 1});
    ClippingNode* clip = ClippingNode::create(mask);
    clip->addChild(LayerColor::create(kGreen, 100, 100));
    clip->addChild(Sprite::createWithTexture(red));
    scene_->addChild(clip);
    scene_->addChild(Sprite::createWithTexture(blue));

    Director* d = Director::getInstance();
    d->mainLoop(1.f / 60.f);  // uploads and first-use work out of the way
    g_drawElements = 0;
    d->mainLoop(1.f / 60.f);
    const unsigned issued = g_drawElements;
    const RenderStats gl = stats();
    EXPECT_EQ(gl.drawCalls, issued);
    EXPECT_GE(issued, 8u);

    // The null renderer counts the same frame alike.
    NullRenderer null;
    d->setRenderer(&null);
    d->mainLoop(1.f / 60.f);
    d->setRenderer(surface_->renderer());
    EXPECT_EQ(null.getStats().drawCalls, gl.drawCalls);
    EXPECT_EQ(null.getStats().vertices, gl.vertices);
    EXPECT_EQ(null.getStats().quads, gl.quads);

    // A clear or read between draws issues what is pending; the next draw is a call of its own.
    Renderer* r = surface_->renderer();
    RenderState st;
    st.texture = red;
    Quad q{};
    g_drawElements = 0;
    r->beginFrame();
    r->drawQuads(&q, 1, st);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(surface_->readPixels(px, w, h));
    r->drawQuads(&q, 1, st);
    r->endFrame();
    EXPECT_EQ(g_drawElements, 2u);
    EXPECT_EQ(r->getStats().drawCalls, 2u);
}

}  // namespace
}  // namespace eng::test
