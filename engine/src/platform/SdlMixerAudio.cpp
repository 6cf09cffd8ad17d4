// The SDL2_mixer audio backend (OGG music and effects). Only this folder may include SDL headers.
#include "eng/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/Log.h"

namespace eng::platform {

namespace {

// Plays music and sound effects through SDL_mixer, loading each file on first use and keeping it
// in a cache by path. The factory at the end starts SDL audio and the mixer, and only then builds
// the backend, whose destructor shuts both down again. Effects run on a fixed set of mixer
// channels; two arrays indexed by channel remember which handle and gain each one was last given.
// Callers hold handles rather than channel numbers, because channels are reused.
constexpr int kChannels = 32;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA's own messages while SDL looks for a device ("cannot find card '0'" and eight more lines on a
// machine without one) say nothing the game's single "no audio device" line does not; they go.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Finds the setter at run time, so the program need not link to ALSA; without the library or the
// symbol nothing changes. The library is not closed again, which keeps the installed handler in
// place.
void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // SDL opens the library itself later; opening it here only reaches the same handle first.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
}
#else
void quietAlsa() {}
#endif

// Adds a half to round, then clamps to the mixer's range of 0 to 128: 0.5 gives int(64.5) = 64,
// and 1.5 gives 128.
int toMixVolume(float v) { return std::clamp(int(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

class SdlMixerBackend : public AudioBackend {
public:
    // Handle 0 means no effect; real handles start at 1.
    SdlMixerBackend() : channelHandle_(kChannels, 0), channelGain_(kChannels, 1.f) {}
    ~SdlMixerBackend() override {
        // Playback stops before the chunks and music are freed, and they are freed before the
        // device closes. The last three calls undo the factory's setup in reverse order.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        for (auto& [path, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isReal() const override { return true; }

    void preloadMusic(const std::string& path) override { loadMusic(path); }
    void playMusic(const std::string& path, bool loop) override {
        if (Mix_Music* m = loadMusic(path)) {
            // For music the count is the number of plays, so 1 means once and -1 means forever.
            if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
                ENG_LOGE("audio", "%s: cannot play music: %s", path.c_str(), Mix_GetError());
        }
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    // Paused music still counts as playing, since SDL_mixer does not look at the pause here.
    bool isMusicPlaying() override { return Mix_PlayingMusic() != 0; }
    void setMusicVolume(float v) override {
        // Kept as given, so the getter returns the caller's value even when the mixer gets a
        // clamped one.
        musicVolume_ = v;
        Mix_VolumeMusic(toMixVolume(v));
    }
    float getMusicVolume() override { return musicVolume_; }

    void preloadEffect(const std::string& path) override { loadChunk(path); }
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        // A chunk must not be freed while a channel plays it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        // The entry is erased along with the chunk, so the cache holds no freed pointer and a
        // later play loads the file again.
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
    // Returns a handle for stopEffect, or 0 when the file cannot be loaded or no channel is free.
    unsigned playEffect(const std::string& path, bool loop, float /*pitch: not supported*/, float pan,
                        float gain) override {
        Mix_Chunk* chunk = loadChunk(path);
        if (!chunk) return 0;
        // Here the count is of extra repeats, unlike for music: 0 plays once. Channel -1 takes the
        // first free one.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) {
            ENG_LOGW("audio", "%s: no free channel for the effect", path.c_str());
            return 0;
        }
        unsigned handle = nextHandle_++;
        // When the counter wraps it skips 0, which callers get as the failure value.
        if (nextHandle_ == 0) nextHandle_ = 1;
        channelHandle_[size_t(ch)] = handle;
        // The effect's own gain is stored apart from the overall volume, so setEffectsVolume can
        // rescale it later. With both at 0.5 the channel gets 0.25, which is 32 of 128.
        channelGain_[size_t(ch)] = std::clamp(gain, 0.f, 1.f);
        Mix_Volume(ch, toMixVolume(effectsVolume_ * channelGain_[size_t(ch)]));
        float p = std::clamp(pan, -1.f, 1.f);
        // Only the side away from the pan is turned down: 0 gives 255 and 255, 0.5 gives 127 left
        // and 255 right, -1 gives 255 and 0.
        Mix_SetPanning(ch, uint8_t(255 * std::min(1.f, 1 - p)), uint8_t(255 * std::min(1.f, 1 + p)));
        return handle;
    }
    // A handle whose channel has since been reused matches nothing, because playEffect overwrote
    // the entry. Finished effects leave their handle behind, hence the playing test.
    void stopEffect(unsigned handle) override {
        for (int ch = 0; ch < kChannels; ++ch)
            if (channelHandle_[size_t(ch)] == handle && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
    void stopAllEffects() override { Mix_HaltChannel(-1); }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void setEffectsVolume(float v) override {
        effectsVolume_ = v;
        // Sounding effects change at once, each keeping its own gain; idle channels are set again
        // when next used.
        for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, toMixVolume(v * channelGain_[size_t(ch)]));
    }
    float getEffectsVolume() override { return effectsVolume_; }

private:
    // Failures are logged but not cached, so the next call tries the file again. The returned
    // pointer belongs to the cache.
    Mix_Music* loadMusic(const std::string& path) {
        auto it = music_.find(path);
        if (it != music_.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            ENG_LOGE("audio", "%s: cannot load music: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        music_[path] = m;
        return m;
    }
    // Works like loadMusic, but an entry here can also be dropped early by unloadEffect.
    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            ENG_LOGE("audio", "%s: cannot load effect: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks_[path] = c;
        return c;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::vector<unsigned> channelHandle_;
    std::vector<float> channelGain_;
    unsigned nextHandle_ = 1;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

}  // namespace

// SDL's "dummy" and "disk" drivers count as no device, so test runs (SDL_AUDIODRIVER=dummy) use the
// null backend and stay deterministic.
std::unique_ptr<AudioBackend> createSdlMixerBackend() {
    // Must come before SDL starts audio, as the device search is what makes ALSA print.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // The driver is known only after SDL has started audio, so a rejected one has to be shut down
    // again.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // 44.1 kHz stereo; a buffer of 1024 sample frames lasts about 23 ms, which bounds how finely
    // sounds can start.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must match the size of the backend's per-channel arrays, since channel numbers index them.
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace eng::platform

namespace eng {
// Lets engine code get the backend without including any SDL header; a null result is passed on.
std::unique_ptr<AudioBackend> createPlatformAudioBackend() { return platform::createSdlMixerBackend(); }
}  // namespace eng
