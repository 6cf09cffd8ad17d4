// Background music and sound effects. Backends: SDL2_mixer (OGG) and a null backend that records
// every call (tests, and machines with no audio device, where the engine falls back to it).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Closes the device and forgets the instance.
    static void destroyInstance();

    // Opens the audio device (SDL2_mixer). Without one, switches to the null backend with one info
    // line. Returns true when a real device is used. Called lazily by the first play or preload.
    bool init();
    // Replaces the backend (tests install a NullAudioBackend to read its record).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend();

    void preloadBackgroundMusic(const std::string& fullPath);
    void playBackgroundMusic(const std::string& fullPath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);  // 0..1
    float getBackgroundMusicVolume();

    void preloadEffect(const std::string& fullPath);
    void unloadEffect(const std::string& fullPath);
    // Returns the effect's handle (never 0), or 0 when it could not start (missing file: one error line).
    unsigned playEffect(const std::string& fullPath, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);  // 0..1
    float getEffectsVolume();

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    bool initTried_ = false;
};

// What a backend does; AudioEngine forwards to it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isReal() const = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual float getMusicVolume() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() = 0;
};

// Records every call in order ("playMusic path loop=1", ...) and plays nothing. Music counts as playing
// from playMusic until stopMusic; effect handles count up from 1.
class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;    // "preloadMusic", "playMusic", "stopMusic", "playEffect", "stopEffect", ...
        std::string path;  // empty where none
        unsigned handle = 0;
        bool loop = false;
        float value = 0;   // volume or gain
    };
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    bool isReal() const override { return false; }
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override { return musicPlaying_; }
    void setMusicVolume(float v) override;
    float getMusicVolume() override { return musicVolume_; }
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() override { return effectsVolume_; }

private:
    std::vector<Call> calls_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextHandle_ = 1;
};

// The platform's backend (defined by the platform target: SDL2_mixer on the desktop). Null when no
// real audio device can be opened.
std::unique_ptr<AudioBackend> createPlatformAudioBackend();

}  // namespace eng
