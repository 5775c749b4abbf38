#pragma once
// OpenAL Soft's entry points, taken from its shared library when the first
// sound needs them: a game that makes none never maps the library, nor the
// sound system libraries (ALSA, sndio) it brings in.

#include <AL/al.h>
#include <AL/alc.h>

#include <expected>
#include <string>

namespace veskar {

// The library's name as the dynamic loader finds it.
inline constexpr const char* kOpenAlLibrary = "libopenal.so.1";

struct OpenAlLibrary {
    // Loads the library (it stays loaded: OpenAL runs threads of its own) and
    // looks up every function below; the reason when either fails.
    static std::expected<OpenAlLibrary, std::string> load(const std::string& file);

    LPALCOPENDEVICE alcOpenDevice = nullptr;
    LPALCCLOSEDEVICE alcCloseDevice = nullptr;
    LPALCCREATECONTEXT alcCreateContext = nullptr;
    LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
    LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
    LPALGETERROR alGetError = nullptr;
    LPALLISTENERF alListenerf = nullptr;
    LPALGENSOURCES alGenSources = nullptr;
    LPALDELETESOURCES alDeleteSources = nullptr;
    LPALSOURCEF alSourcef = nullptr;
    LPALSOURCEI alSourcei = nullptr;
    LPALGETSOURCEI alGetSourcei = nullptr;
    LPALSOURCEPLAY alSourcePlay = nullptr;
    LPALSOURCESTOP alSourceStop = nullptr;
    LPALSOURCEPAUSE alSourcePause = nullptr;
    LPALSOURCEREWIND alSourceRewind = nullptr;
    LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
    LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;
    LPALGENBUFFERS alGenBuffers = nullptr;
    LPALDELETEBUFFERS alDeleteBuffers = nullptr;
    LPALBUFFERDATA alBufferData = nullptr;
};

} // namespace veskar
