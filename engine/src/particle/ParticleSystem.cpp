/*
 * Emits, moves and draws particles from a fixed pool whose first count_ slots are alive. Creation
 * reads a config, sizes the pool and looks up a texture; update() then emits what is due, ages and
 * moves the live particles, and draw() turns them into quads. The position type decides which
 * space particle positions are stored in, and emission and drawing must agree on it. Stopping ends
 * emission only, so particles already alive play out.
 */
#include "eng/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) { return uint8_t(clamp01(v) * 255.f + 0.5f); }
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plistFile)) {
        ENG_LOGE("particle", "%s: particle file not found", plistFile.c_str());
        return nullptr;
    }
    std::string text = fu->getStringFromFile(plistFile, 1u << 20);
    if (text.empty()) {
        ENG_LOGE("particle", "%s: particle file empty or unreadable", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config;
    if (!readParticleConfig(text, plistFile, config)) return nullptr;
    return createWithConfig(config, plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config, name)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() = default;

// The name must be set first, since resolveTexture() uses it in messages and to find the
// neighbouring picture, and the config before the lookup that reads it. A texture that cannot be
// found does not make this fail.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& name) {
    if (!Node::init()) return false;
    file_ = name;
    setConfig(config);
    resolveTexture();
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 1, ParticleConfig::kMaxParticlesLimit);
    particles_.resize(size_t(config_.maxParticles));
    // A smaller pool cuts off the live particles beyond its end, keeping count_ within the array.
    // The texture is not looked up again here.
    count_ = std::min(count_, particles_.size());
}

void ParticleSystem::resolveTexture() {
    if (!config_.textureFrame.empty()) {
        auto* cache = SpriteFrameCache::getInstance();
        if (cache->hasSpriteFrame(config_.textureFrame)) {
            setSpriteFrame(cache->getSpriteFrameByName(config_.textureFrame));
            return;
        }
        ENG_LOGE("particle", "%s: textureFrame: no sheet frame named %s", file_.c_str(), config_.textureFrame.c_str());
        // A missing frame ends the search; textureFile is only tried when no frame name is given.
        return;
    }
    if (!config_.textureFile.empty()) {
        // Pictures come from the asset tree: no absolute paths, no climbing out of it.
        const std::string& f = config_.textureFile;
        if (!FileUtils::isAssetName(f)) {
            ENG_LOGE("particle", "%s: textureFile: %.80s leaves the asset tree, refused", file_.c_str(), f.c_str());
            return;
        }
        auto* fu = FileUtils::getInstance();
        // A picture next to the parameter file first, then the search paths.
        std::string path = config_.textureFile;
        // For a parameter file "fx/fire.plist" and texture "dot.png" this tries "fx/dot.png" first
        // and falls back to "dot.png".
        size_t slash = file_.find_last_of('/');
        if (slash != std::string::npos && fu->isFileExist(file_.substr(0, slash + 1) + path))
            path = file_.substr(0, slash + 1) + path;
        if (!fu->isFileExist(path)) {
            ENG_LOGE("particle", "%s: textureFile: %s not found", file_.c_str(), config_.textureFile.c_str());
            return;
        }
        if (Texture2D* t = TextureCache::getInstance()->addImage(path)) setTexture(t);
    }
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    uv_ = Rect(0, 0, 1, 1);
    uvRotated_ = false;
}

void ParticleSystem::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return;
    Texture2D* t = frame->getTexture();
    texture_ = RefPtr<Texture2D>(t);
    float tw = float(std::max(1, t->getPixelsWide())), th = float(std::max(1, t->getPixelsHigh()));
    const Rect& r = frame->getRectInPixels();
    uvRotated_ = frame->isRotated();
    // A rotated frame lies on its side in the sheet, so its sides swap. A 20x40 frame in a 100x200
    // sheet covers 40x20 pixels there, or 0.4 by 0.1 in texture coordinates.
    float w = uvRotated_ ? r.size.height : r.size.width, h = uvRotated_ ? r.size.width : r.size.height;
    uv_ = Rect(r.origin.x / tw, r.origin.y / th, w / tw, h / th);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Live particles vanish at once because count_ drops to 0; the pool itself stays allocated.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

// Maps stored particle positions to world space. Free particles are already in world space,
// Relative ones live in the parent's space, and Grouped ones in this node's own space, so they
// follow its movement.
AffineTransform ParticleSystem::spaceTransform() const {
    switch (config_.positionType) {
        case PositionType::Free: return AffineTransform::identity();
        case PositionType::Relative:
            return parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::identity();
        case PositionType::Grouped: break;
    }
    return getNodeToWorldTransform();
}

// Takes the next free slot, so count_ must be below the pool size; update() ensures that by
// limiting n to the room left. The origin must be in the space that spaceTransform() maps from.
void ParticleSystem::emitOne(const Vec2& origin) {
    Random& rnd = random();
    const ParticleConfig& c = config_;
    Particle& p = particles_[count_++];
    p.start = origin;
    p.pos = origin + Vec2(c.sourcePositionVar.x * rnd.minus1to1(), c.sourcePositionVar.y * rnd.minus1to1());
    // The lower bound keeps the divisions by life below from hitting zero when life is 0 or its
    // variation takes it negative.
    float life = std::max(1e-3f, c.life + c.lifeVar * rnd.minus1to1());
    p.timeToLive = life;
    float a = (c.angle + c.angleVar * rnd.minus1to1()) * kDegToRad;
    float speed = c.speed + c.speedVar * rnd.minus1to1();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * rnd.minus1to1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd.minus1to1();
    float s0 = std::max(0.f, c.startSize + c.startSizeVar * rnd.minus1to1());
    float s1 = c.endSize < 0 ? s0 : std::max(0.f, c.endSize + c.endSizeVar * rnd.minus1to1());
    p.size = s0;
    // Change per second, so the end value is reached as the life runs out: from 10 to 30 over 2
    // seconds is 10 per second.
    p.deltaSize = (s1 - s0) / life;
    float r0 = c.startSpin + c.startSpinVar * rnd.minus1to1();
    float r1 = c.endSpin + c.endSpinVar * rnd.minus1to1();
    p.rotation = r0;
    p.deltaRotation = (r1 - r0) / life;
    Color4F a0{clamp01(c.startColor.r + c.startColorVar.r * rnd.minus1to1()),
               clamp01(c.startColor.g + c.startColorVar.g * rnd.minus1to1()),
               clamp01(c.startColor.b + c.startColorVar.b * rnd.minus1to1()),
               clamp01(c.startColor.a + c.startColorVar.a * rnd.minus1to1())};
    Color4F a1{clamp01(c.endColor.r + c.endColorVar.r * rnd.minus1to1()),
               clamp01(c.endColor.g + c.endColorVar.g * rnd.minus1to1()),
               clamp01(c.endColor.b + c.endColorVar.b * rnd.minus1to1()),
               clamp01(c.endColor.a + c.endColorVar.a * rnd.minus1to1())};
    p.color = a0;
    p.deltaColor = {(a1.r - a0.r) / life, (a1.g - a0.g) / life, (a1.b - a0.b) / life, (a1.a - a0.a) / life};
}

void ParticleSystem::update(float dt) {
    // A negative or non-finite step would corrupt the positions and timers for good, so it counts
    // as no time passing.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (active_) {
        // Without a set rate the pool fills once per lifetime: 100 particles with a life of 2
        // seconds give 50 per second.
        float rate = config_.emissionRate > 0 ? config_.emissionRate
                                              : float(config_.maxParticles) / std::max(1e-3f, config_.life);
        const float interval = 1.f / rate;
        emitCounter_ += dt;
        // Whole emissions due (a tiny tolerance so 0.5 s at 60/s gives 30, not 29 by rounding).
        double due = std::floor(double(emitCounter_) * rate + 1e-4);
        size_t room = particles_.size() - count_;
        // Compared as double before the cast, since a long step can make due larger than size_t
        // may hold.
        size_t n = due <= 0 ? 0 : (due >= double(room) ? room : size_t(due));
        if (n > 0) {
            Vec2 origin;
            switch (config_.positionType) {
                case PositionType::Free: origin = getNodeToWorldTransform().apply(Vec2()); break;
                case PositionType::Relative: origin = position_; break;
                case PositionType::Grouped: break;
            }
            for (size_t i = 0; i < n; ++i) emitOne(origin);
        }
        // Keeps the unused fraction: at 10 per second a step of 0.25 emits 2 and leaves 0.05. The
        // tolerance above can make the difference slightly negative, hence the lower bound.
        emitCounter_ = std::max(0.f, emitCounter_ - float(n) * interval);
        // A full system does not bank emissions for later.
        if (count_ == particles_.size()) emitCounter_ = std::min(emitCounter_, interval);
        elapsed_ += dt;
        // Checked after emitting, so the step that reaches the duration still emits its share.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    const Vec2 gravity = config_.gravity;
    Particle* ps = particles_.data();
    size_t n = count_;
    for (size_t i = 0; i < n;) {
        Particle& p = ps[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last live particle and does not advance i, because the moved
            // one has not been updated yet. With 5 alive and index 1 dying, slot 4 goes to slot 1
            // and 4 remain. This changes the drawing order.
            p = ps[--n];
            continue;
        }
        Vec2 d = p.pos - p.start;
        float len2 = d.x * d.x + d.y * d.y;
        // Unit vector away from the emission origin. A particle exactly on it has no direction, so
        // only gravity acts on it.
        Vec2 radial = len2 > 0 ? d * (1.f / std::sqrt(len2)) : Vec2();
        // The tangential part is the radial vector turned by 90 degrees. With radial (1, 0),
        // radialAccel 5, tangentialAccel 2 and gravity (0, -10), the result is (5, -8).
        Vec2 acc(gravity.x + radial.x * p.radialAccel - radial.y * p.tangentialAccel,
                 gravity.y + radial.y * p.radialAccel + radial.x * p.tangentialAccel);
        // Velocity changes before position, so the new speed already counts in this step.
        p.dir += acc * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    count_ = n;

    // Needs emission to have ended, so a momentary gap between particles does not remove the node.
    // An endless system gets here only after stopSystem().
    if (!active_ && count_ == 0 && autoRemove_ && parent_) {
        // Kept alive until the end of the frame: the scheduler is still inside this update.
        retain();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (count_ == 0) return;
    // Grouped uses the transform passed in; the other types must ignore it, because their
    // particles are not stored in this node's space.
    AffineTransform m = config_.positionType == PositionType::Grouped ? worldTransform : spaceTransform();
    quads_.resize(count_);
    const float u0 = uv_.origin.x, v0 = uv_.origin.y, u1 = u0 + uv_.size.width, v1 = v0 + uv_.size.height;
    const float nodeAlpha = float(displayedOpacity_) / 255.f;
    const Color3B& nc = displayedColor_;
    const float cr = nc.r / 255.f, cg = nc.g / 255.f, cb = nc.b / 255.f;
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        float h = p.size * 0.5f;
        // Negated because a positive angle in the cos and sin below turns counterclockwise.
        float r = -p.rotation * kDegToRad;
        float c = std::cos(r) * h, s = std::sin(r) * h;
        // Corners about the centre, turned clockwise by the particle's rotation.
        Vec2 ex(c, s), ey(-s, c);
        Quad& q = quads_[i];
        q.bl.pos = m.apply(p.pos - ex - ey);
        q.br.pos = m.apply(p.pos + ex - ey);
        q.tl.pos = m.apply(p.pos - ex + ey);
        q.tr.pos = m.apply(p.pos + ex + ey);
        float a = clamp01(p.color.a) * nodeAlpha;
        // Colour is multiplied by alpha, matching the premultiplied texture pixels. Full red at
        // alpha 0.5 on an opaque white node becomes 128, 0, 0, 128.
        Color4B col{toByte(p.color.r * cr * a), toByte(p.color.g * cg * a), toByte(p.color.b * cb * a), toByte(a)};
        q.bl.color = q.br.color = q.tl.color = q.tr.color = col;
        if (!uvRotated_) {
            // v0 goes to the top corners because the smaller v is the upper edge of the picture.
            q.bl.u = u0, q.bl.v = v1, q.br.u = u1, q.br.v = v1;
            q.tl.u = u0, q.tl.v = v0, q.tr.u = u1, q.tr.v = v0;
        } else {
            // Turns the sideways picture upright: the quad's left edge runs along the top of the
            // sheet area, from u0 at the bottom to u1 at the top.
            q.bl.u = u0, q.bl.v = v0, q.tl.u = u1, q.tl.v = v0;
            q.br.u = u0, q.br.v = v1, q.tr.u = u1, q.tr.v = v1;
        }
    }
    RenderState state;
    state.texture = texture_.get();
    state.program = getProgram();
    state.blend = config_.blend;
    renderer.drawQuads(quads_.data(), count_, state);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() { Node::onExit(); }

}  // namespace eng
