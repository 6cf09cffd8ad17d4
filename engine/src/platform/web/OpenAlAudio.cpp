// The browser's audio backend: OGG files decoded with stb_vorbis into OpenAL buffers, which emscripten
// plays through Web Audio (its context starts on the first touch or key, as browsers require).
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/AudioEngine.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng::platform {

namespace {

// Plays one music source and a fixed pool of 32 effect voices, all fed from one cache of decoded
// buffers. The factory makes an OpenAL context current before it builds the backend, and the
// backend then owns both device and context. An effect takes the first voice that is neither
// playing nor paused and gets a new handle, by which it can be stopped later. Music and effects
// share the buffer cache, so unloading a path affects both.
constexpr const char* kTag = "audio";
constexpr int kVoices = 32;
// Sound files are small; a larger one is refused rather than decoded into memory.
constexpr size_t kMaxSoundFile = 16u << 20;

class OpenAlBackend : public AudioBackend {
public:
    // Needs a current context, since it creates sources. Making them relative ties their positions
    // to the listener, so the music, left at the origin, stays centred.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(1, &music_);
        voices_.resize(kVoices);
        for (Voice& v : voices_) {
            alGenSources(1, &v.source);
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        alSourcei(music_, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // Sources are deleted before the buffers, because a buffer still attached to a source cannot
    // be deleted. The context must stay current until both are gone, and it is destroyed before
    // its device is closed.
    ~OpenAlBackend() override {
        alSourceStop(music_);
        alDeleteSources(1, &music_);
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [path, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool isReal() const override { return true; }

    void preloadMusic(const std::string& path) override { (void)load(path); }
    void playMusic(const std::string& path, bool loop) override {
        const ALuint buffer = load(path);
        // A failed load leaves the current music playing.
        if (!buffer) return;
        // The buffer of a source can be changed only while it is stopped, so this comes first even
        // when the same track starts again.
        alSourceStop(music_);
        alSourcei(music_, AL_BUFFER, ALint(buffer));
        alSourcei(music_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(music_, AL_GAIN, musicVolume_);
        alSourcePlay(music_);
        // Remembered so that unloadEffect can tell whether the music uses the buffer it is about
        // to delete.
        musicPath_ = path;
    }
    void stopMusic() override {
        alSourceStop(music_);
        alSourcei(music_, AL_BUFFER, 0);
        musicPath_.clear();
    }
    void pauseMusic() override {
        if (state(music_) == AL_PLAYING) alSourcePause(music_);
    }
    void resumeMusic() override {
        // The check matters: playing a source that is already playing starts it over, and playing
        // a stopped one would bring ended music back.
        if (state(music_) == AL_PAUSED) alSourcePlay(music_);
    }
    // Paused music still counts as playing, as on the desktop.
    bool isMusicPlaying() override {
        const ALint s = state(music_);
        return s == AL_PLAYING || s == AL_PAUSED;
    }
    void setMusicVolume(float v) override {
        // The clamped value is stored, so setting 1.5 makes getMusicVolume return 1.
        musicVolume_ = std::clamp(v, 0.f, 1.f);
        alSourcef(music_, AL_GAIN, musicVolume_);
    }
    float getMusicVolume() override { return musicVolume_; }

    void preloadEffect(const std::string& path) override { (void)load(path); }
    void unloadEffect(const std::string& path) override {
        auto it = buffers_.find(path);
        if (it == buffers_.end()) return;
        // A buffer cannot be deleted while a source holds it.
        for (Voice& v : voices_) {
            ALint b = 0;
            alGetSourcei(v.source, AL_BUFFER, &b);
            // Compares buffers and not play states, because a voice that has finished still holds
            // its buffer.
            if (ALuint(b) == it->second) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                v.handle = 0;
            }
        }
        // Music may use the same file; stopMusic detaches the buffer so that the delete below can
        // succeed.
        if (musicPath_ == path) stopMusic();
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        const ALuint buffer = load(path);
        if (!buffer) return 0;
        Voice* voice = nullptr;
        for (Voice& v : voices_) {
            const ALint s = state(v.source);
            // New and finished voices qualify. A paused voice does not, or a later resume would
            // have lost its sound.
            if (s != AL_PLAYING && s != AL_PAUSED) {
                voice = &v;
                break;
            }
        }
        if (!voice) {
            ENG_LOGW(kTag, "%s: no free voice for the effect", path.c_str());
            return 0;
        }
        // Overwrites the handle left by the voice's last sound, so that old handle no longer stops
        // anything. The counter skips 0 on wrapping, since 0 means that nothing was played.
        voice->handle = nextHandle_++;
        if (nextHandle_ == 0) nextHandle_ = 1;
        voice->gain = std::clamp(gain, 0.f, 1.f);
        // The clamp also keeps the square root below from going negative. A pan of 0.6 gives x =
        // 0.6 and z = -0.8, one unit from the listener; that is OpenAL's default reference
        // distance, so panning does not make the sound quieter.
        const float p = std::clamp(pan, -1.f, 1.f);
        alSourcei(voice->source, AL_BUFFER, ALint(buffer));
        alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // Pitch also changes the playing speed. A value of 3 is held to 2, and NaN or infinity
        // plays at normal pitch.
        alSourcef(voice->source, AL_PITCH, std::isfinite(pitch) ? std::clamp(pitch, 0.5f, 2.f) : 1.f);
        alSourcef(voice->source, AL_GAIN, effectsVolume_ * voice->gain);
        // Panning as a position on a circle in front of the listener.
        alSource3f(voice->source, AL_POSITION, p, 0.f, -std::sqrt(1.f - p * p));
        alSourcePlay(voice->source);
        return voice->handle;
    }
    // Handle 0 is refused because unused and stopped voices carry it.
    void stopEffect(unsigned handle) override {
        for (Voice& v : voices_)
            if (handle && v.handle == handle) {
                alSourceStop(v.source);
                v.handle = 0;
            }
    }
    void stopAllEffects() override {
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            v.handle = 0;
        }
    }
    void pauseAllEffects() override {
        for (Voice& v : voices_)
            if (state(v.source) == AL_PLAYING) alSourcePause(v.source);
    }
    // Only paused voices are started; playing a finished one would repeat its sound.
    void resumeAllEffects() override {
        for (Voice& v : voices_)
            if (state(v.source) == AL_PAUSED) alSourcePlay(v.source);
    }
    void setEffectsVolume(float v) override {
        effectsVolume_ = std::clamp(v, 0.f, 1.f);
        for (Voice& voice : voices_) alSourcef(voice.source, AL_GAIN, effectsVolume_ * voice.gain);
    }
    float getEffectsVolume() override { return effectsVolume_; }

private:
    // The handle names the voice's latest sound. The gain is kept apart from the effects volume so
    // that a volume change can recompute the product.
    struct Voice {
        ALuint source = 0;
        unsigned handle = 0;
        float gain = 1.f;
    };

    static ALint state(ALuint source) {
        ALint s = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &s);
        return s;
    }

    // The buffer of a sound file, decoded once; 0 (with one error line) when it cannot be read.
    ALuint load(const std::string& path) {
        if (auto it = buffers_.find(path); it != buffers_.end()) return it->second;
        // A file that failed once is not read or logged again while this backend lives.
        if (broken_.count(path)) return 0;
        auto bytes = FileUtils::getInstance()->getDataFromFile(path, kMaxSoundFile);
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        // The decoder takes its length as an int, hence the size check. It returns the number of
        // samples per channel, or a negative number on failure, and -1 stands in when there is no
        // data.
        const int frames = bytes && bytes->size() <= size_t(INT32_MAX)
                               ? stb_vorbis_decode_memory(bytes->data(), int(bytes->size()), &channels, &rate, &pcm)
                               : -1;
        if (frames <= 0 || !pcm || (channels != 1 && channels != 2) || rate <= 0) {
            ENG_LOGE(kTag, "%s: cannot load the sound", path.c_str());
            // The decoder allocates the samples with malloc, so they are freed on both paths; free
            // accepts null if it never got that far.
            std::free(pcm);
            broken_[path] = true;
            return 0;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 44100 stereo frames make 44100 * 2 * 2 = 176400. OpenAL copies the
        // samples, so they can be freed right after.
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm,
                     ALsizei(size_t(frames) * size_t(channels) * sizeof(short)), rate);
        std::free(pcm);
        buffers_[path] = buffer;
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint music_ = 0;
    // Path of the track attached to the music source; empty before the first play and after
    // stopMusic.
    std::string musicPath_;
    std::vector<Voice> voices_;
    std::unordered_map<std::string, ALuint> buffers_;
    std::unordered_map<std::string, bool> broken_;
    unsigned nextHandle_ = 1;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

}  // namespace

// Returns null when no device or context can be had, after releasing what was already opened, the
// context before its device.
std::unique_ptr<AudioBackend> createOpenAlBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace eng::platform

namespace eng {
// Has the same name and signature as the function in the SDL2_mixer backend, so a build links one
// or the other.
std::unique_ptr<AudioBackend> createPlatformAudioBackend() { return platform::createOpenAlBackend(); }
}  // namespace eng
