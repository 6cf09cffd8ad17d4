/*
 * Plays music and effects for the game by passing each request to a single backend. That backend
 * is built on first use or handed in through setBackend; when the platform offers none, a null
 * backend takes its place, which records calls and tracks music state and volumes without making a
 * sound. Preload and play calls first turn the name into a full path and end there if the file is
 * missing. Volumes and pan are clamped and unusable pitches replaced before the backend sees them.
 */
#include "eng/AudioEngine.h"

#include <cmath>
#include <unordered_set>

#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {

namespace {

AudioEngine* g_instance = nullptr;
// Missing files already reported, so a button pressed often logs its missing sound once.
std::unordered_set<std::string>& reportedMissing() {
    static std::unordered_set<std::string> s;
    return s;
}

float clampVolume(float v, float old) {
    // NaN fails both comparisons below and would pass through unchanged, so it is caught first.
    // Finite values are clamped: 1.4 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(v)) return old;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    // Set to null so that the next getInstance builds a fresh engine; pointers taken earlier are
    // dangling by then.
    g_instance = nullptr;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

bool AudioEngine::init() {
    // A later call returns the current backend's answer instead of creating another one, and this
    // holds for a backend given to setBackend too.
    if (initTried_ && backend_) return backend_->isReal();
    initTried_ = true;
    backend_ = createPlatformAudioBackend();
    if (!backend_) {
        ENG_LOGI("audio", "no audio device: sounds are recorded, not played");
        // Keeps backend_ non-null after init, which getBackend's callers depend on when they use
        // the pointer unchecked.
        backend_ = std::make_unique<NullAudioBackend>();
    }
    return backend_->isReal();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    initTried_ = true;
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioBackend* AudioEngine::getBackend() {
    if (!backend_) init();
    return backend_.get();
}

// The full path of a sound, or "" (one error line per path) when there is no such file.
static std::string resolveSound(const std::string& path, const char* what) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // insert is reached only for a missing file, and its second is true just the first time, which
    // limits the log to one line per path. Music and effects share the set.
    if (full.empty() && reportedMissing().insert(path).second)
        ENG_LOGE("audio", "%s: %s file not found", path.c_str(), what);
    return full;
}

void AudioEngine::preloadBackgroundMusic(const std::string& fullPath) {
    std::string p = resolveSound(fullPath, "music");
    if (!p.empty()) getBackend()->preloadMusic(p);
}

void AudioEngine::playBackgroundMusic(const std::string& fullPath, bool loop) {
    std::string p = resolveSound(fullPath, "music");
    if (!p.empty()) getBackend()->playMusic(p, loop);
}

void AudioEngine::stopBackgroundMusic() { getBackend()->stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { getBackend()->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { getBackend()->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() { return getBackend()->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioBackend* b = getBackend();
    b->setMusicVolume(clampVolume(volume, b->getMusicVolume()));
}

float AudioEngine::getBackgroundMusicVolume() { return getBackend()->getMusicVolume(); }

void AudioEngine::preloadEffect(const std::string& fullPath) {
    std::string p = resolveSound(fullPath, "effect");
    if (!p.empty()) getBackend()->preloadEffect(p);
}

void AudioEngine::unloadEffect(const std::string& fullPath) {
    // No error for a missing file here: a sound loaded earlier may have left the disk, and the
    // backend is then asked with the name as given.
    std::string p = FileUtils::getInstance()->fullPathForFilename(fullPath);
    getBackend()->unloadEffect(p.empty() ? fullPath : p);
}

unsigned AudioEngine::playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) {
    std::string p = resolveSound(fullPath, "effect");
    // 0 stands for no sound, and stopEffect ignores it, so callers can pass the result back
    // unchecked.
    if (p.empty()) return 0;
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1;
    if (!std::isfinite(pan)) pan = 0;
    // A gain that is not finite becomes 1, since there is no earlier value to keep.
    gain = clampVolume(gain, 1);
    return getBackend()->playEffect(p, loop, pitch, pan < -1 ? -1 : (pan > 1 ? 1 : pan), gain);
}

void AudioEngine::stopEffect(unsigned handle) {
    if (handle != 0) getBackend()->stopEffect(handle);
}

void AudioEngine::stopAllEffects() { getBackend()->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { getBackend()->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { getBackend()->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    AudioBackend* b = getBackend();
    b->setEffectsVolume(clampVolume(volume, b->getEffectsVolume()));
}

float AudioEngine::getEffectsVolume() { return getBackend()->getEffectsVolume(); }

// --- the null backend ----------------------------------------------------------------------------

void NullAudioBackend::preloadMusic(const std::string& path) { calls_.push_back({"preloadMusic", path}); }

void NullAudioBackend::playMusic(const std::string& path, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    calls_.push_back({"playMusic", path, 0, loop});
}

void NullAudioBackend::stopMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    calls_.push_back({"stopMusic", ""});
}

void NullAudioBackend::pauseMusic() {
    // Pausing with no music playing leaves the flag off.
    musicPaused_ = musicPlaying_;
    calls_.push_back({"pauseMusic", ""});
}

void NullAudioBackend::resumeMusic() {
    musicPaused_ = false;
    calls_.push_back({"resumeMusic", ""});
}

void NullAudioBackend::setMusicVolume(float v) {
    musicVolume_ = v;
    calls_.push_back({"setMusicVolume", "", 0, false, v});
}

void NullAudioBackend::preloadEffect(const std::string& path) { calls_.push_back({"preloadEffect", path}); }
void NullAudioBackend::unloadEffect(const std::string& path) { calls_.push_back({"unloadEffect", path}); }

unsigned NullAudioBackend::playEffect(const std::string& path, bool loop, float, float, float gain) {
    unsigned h = nextHandle_++;
    // After the largest unsigned value the counter wraps to 0, which playEffect in the engine
    // returns for failure, so it is moved on to 1.
    if (nextHandle_ == 0) nextHandle_ = 1;
    calls_.push_back({"playEffect", path, h, loop, gain});
    return h;
}

void NullAudioBackend::stopEffect(unsigned handle) { calls_.push_back({"stopEffect", "", handle}); }
void NullAudioBackend::stopAllEffects() { calls_.push_back({"stopAllEffects", ""}); }
void NullAudioBackend::pauseAllEffects() { calls_.push_back({"pauseAllEffects", ""}); }
void NullAudioBackend::resumeAllEffects() { calls_.push_back({"resumeAllEffects", ""}); }

void NullAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = v;
    calls_.push_back({"setEffectsVolume", "", 0, false, v});
}

}  // namespace eng
