// A particle emitter node read from a ".plist" file of emitter parameters (format:
// assets/Particles/FORMAT.md). All its particles are drawn in one drawQuads call; random choices
// use eng::random(), so runs are deterministic under a seed.
#pragma once
#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/SpriteFrame.h"

namespace eng {

// Emitter parameters; every field starts from a usable default.
struct ParticleConfig {
    enum class PositionType {
        Free,      // particles stay where they were emitted in the world
        Relative,  // particles move with the emitter's parent
        Grouped,   // particles move with the emitter
    };
    int maxParticles = 100;
    float duration = -1;      // seconds of emission; -1 for ever
    float emissionRate = 0;   // particles per second; 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 sourcePositionVar;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    PositionType positionType = PositionType::Free;
    std::string textureFrame;  // a sheet frame (SpriteFrameCache)
    std::string textureFile;   // or a picture file (TextureCache)

    // Largest maxParticles a file may ask for.
    static constexpr int kMaxParticlesLimit = 100000;
};

// Reads a parameter file's text. Unknown keys are ignored; bad or out-of-range values log one line
// (file and key) and keep the default. False only when the text is not a plist dictionary.
[[nodiscard]] bool readParticleConfig(const std::string& text, const std::string& fileName, ParticleConfig& out);

class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    // Null, with one error line, when the file is missing or unreadable. A missing texture logs one
    // line and the particles draw as plain coloured squares.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name = "");
    ~ParticleSystem() override;

    const ParticleConfig& getConfig() const { return config_; }
    // Changing maxParticles drops the particles beyond the new count.
    void setConfig(const ParticleConfig& config);

    // Stops emitting; live particles run out their life.
    void stopSystem();
    // Clears the particles and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    // Removed from its parent (with clean-up) once emission has ended and no particle is left.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { config_.positionType = t; }
    PositionType getPositionType() const { return config_.positionType; }
    void setDuration(float d) { config_.duration = d; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    void setTexture(Texture2D* texture);
    void setSpriteFrame(SpriteFrame* frame);
    void setBlendFunc(const BlendFunc& b) { config_.blend = b; }

    size_t getParticleCount() const { return count_; }
    const std::string& getFileName() const { return file_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void onEnter() override;
    void onExit() override;

    struct Particle {
        Vec2 pos;       // in the space of the position type
        Vec2 start;     // where it was emitted (radial and tangential acceleration are about it)
        Vec2 dir;       // velocity
        float radialAccel, tangentialAccel;
        float size, deltaSize;
        float rotation, deltaRotation;
        Color4F color, deltaColor;
        float timeToLive;
    };

private:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, const std::string& name);
    void emitOne(const Vec2& origin);
    void resolveTexture();
    AffineTransform spaceTransform() const;  // particle space to world

    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> particles_;  // first count_ are live
    size_t count_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    RefPtr<Texture2D> texture_;
    Rect uv_{0, 0, 1, 1};  // of the frame in the texture, 0..1, top-left origin
    bool uvRotated_ = false;
    std::vector<Quad> quads_;  // scratch for drawing
};

}  // namespace eng
