#include <GLES2/gl2.h>

#include <fstream>

#include "GLFixture.h"
#include "eng/GLProgram.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

Sprite* placed(Texture2D* t, float x, float y, Scene* into, int z = 0) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    into->addChild(s, z);
    return s;
}

TEST_F(GLTest, SolidColoursLandWhereTheyAreDrawn) {
    // Layer, textured sprite and an opaque sprite over the layer, each checked inside and just outside.
    scene_->addChild(LayerColor::create(Color4B{0, 0, 255, 255}, 50, 100));
    placed(solid(40, 40, kRed), 60, 60, scene_);     // 20x20 units at (60,60)
    placed(solid(40, 40, kGreen), 10, 10, scene_);   // over the blue layer
    frame();
    struct { float x, y; Color4B want; } cases[] = {
        {25, 90, kBlue}, {75, 40, kBlack},  {70, 70, kRed},   {79, 79, kRed},
        {81, 70, kBlack}, {15, 15, kGreen}, {31, 31, kBlue}, {58, 70, kBlack},
    };
    for (auto& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.want)) << "at " << c.x << "," << c.y;
}

TEST_F(GLTest, PremultipliedBlending) {
    scene_->addChild(LayerColor::create(kWhite, 100, 100));
    // Half-transparent red texture: premultiplied on load, "over" white gives pink.
    placed(solid(20, 20, Color4B{255, 0, 0, 128}), 0, 0, scene_);
    // An opaque sprite at half opacity.
    placed(solid(20, 20, kBlue), 20, 0, scene_)->setOpacity(128);
    // Additive blend of green over white saturates.
    Sprite* add = placed(solid(20, 20, Color4B{0, 128, 0, 255}), 40, 0, scene_);
    add->setBlendFunc(BlendFunc::ADDITIVE);
    // A tinted sprite: colour multiplies the texture.
    placed(solid(20, 20, kWhite), 60, 0, scene_)->setColor(Color3B{255, 0, 0});
    frame();
    EXPECT_TRUE(near(at(5, 5), Color4B{255, 127, 127, 255}, 4));
    EXPECT_TRUE(near(at(25, 5), Color4B{127, 127, 255, 255}, 4));
    EXPECT_TRUE(near(at(45, 5), kWhite, 2));
    EXPECT_TRUE(near(at(65, 5), kRed, 2));
}

TEST_F(GLTest, ContentScaleShowsPicturesAtHalfTheirPixels) {
    Sprite* s = placed(solid(100, 60, kRed), 0, 0, scene_);  // 50 x 30 design units
    EXPECT_FLOAT_EQ(s->getContentSize().width, 50);
    frame();
    EXPECT_TRUE(near(at(49, 29), kRed));
    EXPECT_TRUE(near(at(51, 15), kBlack));
    EXPECT_TRUE(near(at(25, 31), kBlack));
}

// Draw calls and breaks are what the batching rules promise, and both renderers count alike.
struct BatchCase {
    const char* name;
    int sprites;
    bool twoTextures;  // alternate between two textures in creation order
    bool twoZ;         // the second texture's sprites at z 1 (drawn after all of the first)
    uint32_t drawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class BatchTest : public GLTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, CountsMatchTheOrder) {
    const BatchCase& c = GetParam();
    Texture2D* a = solid(4, 4, kRed);
    Texture2D* b = solid(4, 4, kGreen);
    for (int i = 0; i < c.sprites; ++i) {
        bool second = c.twoTextures && (i % 2 == 1);
        placed(second ? b : a, float(i % 90), float(i % 70), scene_, second && c.twoZ ? 1 : 0);
    }
    frame();
    RenderStats gl = stats();
    EXPECT_EQ(gl.drawCalls, c.drawCalls);
    EXPECT_EQ(gl.quads, uint32_t(c.sprites));
    EXPECT_EQ(gl.vertices, uint32_t(c.sprites) * 4);

    NullRenderer null;
    Director::getInstance()->setRenderer(&null);
    Director::getInstance()->mainLoop(1.f / 60.f);
    Director::getInstance()->setRenderer(surface_->renderer());
    const RenderStats& n = null.getStats();
    EXPECT_EQ(n.drawCalls, gl.drawCalls);
    EXPECT_EQ(n.quads, gl.quads);
    for (size_t r = 0; r < size_t(BatchBreak::Count); ++r) EXPECT_EQ(n.breaks[r], gl.breaks[r]) << "reason " << r;
}

INSTANTIATE_TEST_SUITE_P(Batching, BatchTest,
                         ::testing::Values(BatchCase{"OneTexture", 1000, false, false, 1},
                                           BatchCase{"AlternatingTwoZ", 1000, true, true, 2},
                                           BatchCase{"AlternatingSameZ", 100, true, false, 100},
                                           BatchCase{"BeyondOneBuffer", 17000, false, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLTest, UntexturedDrawsShareTheWhiteTexture) {
    // Colour layers break only against a textured sprite, not against each other.
    scene_->addChild(LayerColor::create(kBlue, 10, 10));
    scene_->addChild(LayerColor::create(kRed, 10, 10));
    placed(solid(4, 4, kGreen), 50, 50, scene_);
    scene_->addChild(LayerColor::create(kRed, 10, 10));
    frame();
    EXPECT_EQ(stats().drawCalls, 3u);
    EXPECT_EQ(stats().breaks[size_t(BatchBreak::Texture)], 2u);
}

TEST_F(GLTest, MissingTextureDrawsNothingAndLogsOnce) {
    captureLog();
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    Sprite* s = Sprite::create("no/such/picture.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(50, 50);
    scene_->addChild(s);
    frame();
    EXPECT_TRUE(near(at(50, 50), kBlue));
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_GE(errors_.size(), 1u);
    size_t before = errors_.size();
    frame();
    EXPECT_EQ(errors_.size(), before) << "a missing texture must not log every frame";
}

TEST_F(GLTest, GLErrorsAreLoggedOncePerKind) {
    captureLog();
    auto glErrors = [&] {
        size_t n = 0;
        for (auto& e : errors_) n += e.find("GL error") != std::string::npos;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        glEnable(0x7fff);  // an invalid enum, as a driver or a stray call might leave behind
        frame();
    }
    EXPECT_EQ(glErrors(), 1u);
    glBindFramebuffer(0x7fff, 0);  // the same kind again: still one line
    frame();
    EXPECT_EQ(glErrors(), 1u);
    glLineWidth(-1);  // another kind (invalid value): one more line
    frame();
    EXPECT_EQ(glErrors(), 2u);
}

class ShaderTest : public GLTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string vertex() {
        return write("ok.vsh", R"(
attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix; varying vec2 v_uv; varying vec4 v_color;
void main() { gl_Position = u_MVPMatrix * a_position; v_uv = a_texCoord; v_color = a_color; })");
    }
};

TEST_F(ShaderTest, ProgramFromFilesWithExtraSamplerAndUniform) {
    std::string fsh = write("mix.fsh", R"(
precision mediump float; varying vec2 v_uv; varying vec4 v_color;
uniform sampler2D u_texture; uniform sampler2D u_texture1; uniform vec4 u_tint;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * 0.0 + texture2D(u_texture1, v_uv) * u_tint; })");
    GLProgram* p = GLProgram::createWithFilenames(vertex(), fsh);
    ASSERT_NE(p, nullptr);
    p->setUniformTexture("u_texture1", solid(4, 4, kWhite));
    p->setUniformVec4("u_tint", 0, 1, 0, 1);
    Sprite* s = placed(solid(40, 40, kRed), 0, 0, scene_);
    s->setProgram(p);
    frame();
    EXPECT_TRUE(near(at(10, 10), kGreen));
    p->setUniformVec4("u_tint", 0, 0, 1, 1);  // uniforms apply at the next draw
    frame();
    EXPECT_TRUE(near(at(10, 10), kBlue));
    // A change between two draws of one frame leaves the first draw as it was queued.
    Sprite* second = placed(solid(40, 40, kRed), 50, 0, scene_);
    second->setProgram(p);
    struct Tint : Node {
        GLProgram* p = nullptr;
        void draw(Renderer&, const AffineTransform&) override { p->setUniformVec4("u_tint", 1, 0, 0, 1); }
    };
    auto* tint = new Tint();
    tint->init();
    tint->autorelease();
    tint->p = p;
    scene_->addChild(tint, 0);  // drawn between the two sprites (order of arrival)
    scene_->reorderChild(second, 1);
    frame();
    EXPECT_TRUE(near(at(10, 10), kBlue));
    EXPECT_TRUE(near(at(60, 10), kRed));
}

TEST_F(ShaderTest, BrokenProgramLogsFilesAndFallsBack) {
    captureLog();
    std::string fsh = write("broken.fsh", "precision mediump float; void main() { gl_FragColor = oops; }");
    std::string vsh = vertex();
    GLProgram* p = GLProgram::createWithFilenames(vsh, fsh);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_[0].find("broken.fsh"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("ok.vsh"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("oops"), std::string::npos) << "the info log is missing: " << errors_[0];
    // A missing file falls back the same way.
    GLProgram* missing = GLProgram::createWithFilenames(vsh, (dir_ / "none.fsh").string());
    ASSERT_NE(missing, nullptr);

    placed(solid(20, 20, kRed), 0, 0, scene_)->setProgram(p);
    placed(solid(20, 20, kGreen), 20, 0, scene_)->setProgram(missing);
    frame();
    EXPECT_TRUE(near(at(5, 5), kRed));
    EXPECT_TRUE(near(at(25, 5), kGreen));
}

}  // namespace
}  // namespace eng::test
