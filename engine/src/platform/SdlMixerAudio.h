// The SDL2_mixer audio backend (OGG music and effects). Only this folder may include SDL headers.
#pragma once
#include <memory>

#include "eng/AudioEngine.h"

namespace eng::platform {

// Null when no real audio device can be opened; SDL's "dummy" and "disk" drivers count as none, so
// test runs (SDL_AUDIODRIVER=dummy) use the null backend and stay deterministic.
std::unique_ptr<AudioBackend> createSdlMixerAudioBackend();

}  // namespace eng::platform
