/*
 * Loads the OpenAL shared library at run time and binds each entry point the audio device calls
 * into an OpenAlLibrary, so nothing links against OpenAL directly. A failure gives a text reason
 * instead of a partly filled table.
 */
#include "backends/openal/openal_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace veskar {

std::expected<OpenAlLibrary, std::string> OpenAlLibrary::load(const std::string& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return std::unexpected(why ? std::string(why) : file + " cannot be loaded");
    }
    OpenAlLibrary al;
    std::string missing;
    // Casts dlsym's result to the pointer's own type and keeps only the first name that is not
    // found, so the error names one function.
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && missing.empty()) missing = name;
    };
    find(al.alcOpenDevice, "alcOpenDevice");
    find(al.alcCloseDevice, "alcCloseDevice");
    find(al.alcCreateContext, "alcCreateContext");
    find(al.alcDestroyContext, "alcDestroyContext");
    find(al.alcMakeContextCurrent, "alcMakeContextCurrent");
    find(al.alGetError, "alGetError");
    find(al.alListenerf, "alListenerf");
    find(al.alGenSources, "alGenSources");
    find(al.alDeleteSources, "alDeleteSources");
    find(al.alSourcef, "alSourcef");
    find(al.alSourcei, "alSourcei");
    find(al.alGetSourcei, "alGetSourcei");
    find(al.alSourcePlay, "alSourcePlay");
    find(al.alSourceStop, "alSourceStop");
    find(al.alSourcePause, "alSourcePause");
    find(al.alSourceRewind, "alSourceRewind");
    find(al.alSourceQueueBuffers, "alSourceQueueBuffers");
    find(al.alSourceUnqueueBuffers, "alSourceUnqueueBuffers");
    find(al.alGenBuffers, "alGenBuffers");
    find(al.alDeleteBuffers, "alDeleteBuffers");
    find(al.alBufferData, "alBufferData");
    // One missing symbol is enough to close the handle again, so the handle stays open only for a
    // complete table.
    if (!missing.empty()) {
        dlclose(handle);
        return std::unexpected(file + " has no " + missing + "; it is not OpenAL");
    }
    return al;
}

} // namespace veskar
