/*
 * Plays the engine's sound slots through an OpenAL library loaded at run time, one OpenAL source
 * per slot. open() only marks the device open; the library, device and context come at the first
 * createBuffer or createStream, through connect(), and a failure there is final, leaving every
 * slot call a no-op. A slot holds either a whole sound, kept in memory and uploaded at play() when
 * written since, or a stream of four quarter buffers that writeQuarter refills and requeues. Slot
 * and master volumes are kept so that sources and contexts made later get them.
 */
#include "backends/openal/openal_audio_device.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "sound/volume.h"

namespace veskar {

OpenAlAudioDevice::OpenAlAudioDevice(std::string library) : library_(std::move(library)) {}

// close() deletes sources and buffers while the context is still current, before the context and
// then the device go.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    close();
    if (context_) {
        al_->alcMakeContextCurrent(nullptr);
        al_->alcDestroyContext(context_);
    }
    if (device_) al_->alcCloseDevice(device_);
}

bool OpenAlAudioDevice::connect() {
    // Only one attempt is ever made: after a success this answers true, after any failure false,
    // without retrying.
    if (tried_) return context_ != nullptr;
    tried_ = true;
    auto library = OpenAlLibrary::load(library_);
    if (!library) {
        std::cerr << "veskar: no sound: " << library.error() << '\n';
        return false;
    }
    al_ = *library;
    // A null name asks OpenAL for its default output device.
    device_ = al_->alcOpenDevice(nullptr);
    if (!device_) return false;
    context_ = al_->alcCreateContext(device_, nullptr);
    // Sources are made only for a device that was opened; open() makes them itself when the
    // context already exists.
    if (!context_ || !al_->alcMakeContextCurrent(context_) || (open_ && !makeSources())) {
        for (Slot& s : slots_)
            s.source = 0; // gone with the context
        if (context_) {
            al_->alcMakeContextCurrent(nullptr);
            al_->alcDestroyContext(context_);
        }
        context_ = nullptr;
        al_->alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    // Applies a master volume set before the context existed.
    setMasterVolume(master_);
    return true;
}

bool OpenAlAudioDevice::makeSources() {
    // Clears any pending error so that the check below sees only this generation's.
    al_->alGetError();
    for (Slot& s : slots_) {
        al_->alGenSources(1, &s.source);
        // On one failed generation, every source made so far is deleted and every slot's name
        // zeroed, so the device is left with no sources rather than some.
        if (al_->alGetError() != AL_NO_ERROR) {
            s.source = 0;
            for (Slot& made : slots_)
                if (made.source) al_->alDeleteSources(1, &made.source);
            for (Slot& made : slots_)
                made.source = 0;
            return false;
        }
        // A volume set before the sources existed takes effect here.
        al_->alSourcef(s.source, AL_GAIN, static_cast<float>(amplitudeOf(s.volume)));
    }
    return true;
}

bool OpenAlAudioDevice::open() {
    if (open_) return true;
    // A connection that already failed stays failed, so open() reports false from then on.
    if (tried_ && !context_) return false;
    // The device itself is opened by the first sound: a game that plays none
    // never starts OpenAL's threads or its search for an output.
    if (context_ && !makeSources()) return false;
    open_ = true;
    return true;
}

void OpenAlAudioDevice::close() {
    for (Slot& s : slots_) {
        if (s.source) {
            al_->alSourceStop(s.source);
            al_->alSourcei(s.source, AL_BUFFER, 0);
            freeBuffers(s);
            al_->alDeleteSources(1, &s.source);
        }
        // Each slot returns to defaults, its volume included, unlike release(), which keeps the
        // source and volume.
        s = Slot{};
    }
    open_ = false;
}

OpenAlAudioDevice::Slot* OpenAlAudioDevice::slotAt(int slot) {
    // Until the first sound there is no source, and nothing to stop or ask.
    if (!open_ || !context_ || slot < 0 || slot >= kSoundSlotCount) return nullptr;
    return &slots_[static_cast<std::size_t>(slot)];
}

int OpenAlAudioDevice::alFormat(const PcmFormat& format) const {
    // Only 16-bit PCM reaches here, since createBuffer and createStream refuse other depths; the
    // format has one channel or two.
    return format.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

void OpenAlAudioDevice::freeBuffers(Slot& s) {
    if (s.buffer) al_->alDeleteBuffers(1, &s.buffer);
    s.buffer = 0;
    for (unsigned& b : s.quarterBuffers)
        if (b) al_->alDeleteBuffers(1, &b);
    s.quarterBuffers.fill(0);
}

void OpenAlAudioDevice::setMasterVolume(int volume) {
    // Volumes run from kSilentVolume up to 0, so a value above 0 plays at 0: 300 becomes 0.
    master_ = std::clamp(volume, kSilentVolume, 0);
    // Before the context exists only the value is stored; connect() applies it.
    if (context_) al_->alListenerf(AL_GAIN, static_cast<float>(amplitudeOf(master_)));
}

bool OpenAlAudioDevice::createBuffer(int slot, const PcmFormat& format, std::size_t bytes) {
    // The first sound of an open device connects here; after that connect() only reports its one
    // result.
    if (open_) connect();
    Slot* s = slotAt(slot);
    if (!s) return false;
    // Any sound or stream the slot held is freed first, keeping its source and volume.
    release(slot);
    if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2 || format.sampleRate <= 0)
        return false;
    al_->alGetError();
    al_->alGenBuffers(1, &s->buffer);
    if (al_->alGetError() != AL_NO_ERROR) {
        s->buffer = 0;
        return false;
    }
    s->present = true;
    s->format = format;
    // The length is cut to whole frames of format.frameBytes(): with 4-byte frames, 1003 bytes
    // keep 1000, silent until writeBuffer fills them.
    s->pcm.assign(bytes - bytes % static_cast<std::size_t>(format.frameBytes()), 0);
    // Marks the data for upload at the next play().
    s->dirty = true;
    // Resets a pitch that setFrequency left from an earlier sound.
    al_->alSourcef(s->source, AL_PITCH, 1.0f);
    return true;
}

void OpenAlAudioDevice::writeBuffer(int slot, std::size_t offset, std::span<const std::uint8_t> pcm) {
    Slot* s = slotAt(slot);
    // Streams take data through writeQuarter; an offset past the end writes nothing, and a write
    // running over the end is cut to fit.
    if (!s || !s->present || s->stream || offset >= s->pcm.size()) return;
    const std::size_t n = std::min(pcm.size(), s->pcm.size() - offset);
    std::memcpy(s->pcm.data() + offset, pcm.data(), n);
    s->dirty = true;
}

bool OpenAlAudioDevice::createStream(int slot, const PcmFormat& format, std::size_t quarterBytes) {
    if (open_) connect();
    Slot* s = slotAt(slot);
    if (!s) return false;
    release(slot);
    if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2 || format.sampleRate <= 0 ||
        quarterBytes == 0)
        return false;
    al_->alGetError();
    // The four quarter buffers are made together; on an error none of their names is kept.
    al_->alGenBuffers(4, s->quarterBuffers.data());
    if (al_->alGetError() != AL_NO_ERROR) {
        s->quarterBuffers.fill(0);
        return false;
    }
    s->present = true;
    s->stream = true;
    s->format = format;
    s->quarterBytes = quarterBytes;
    // Each quarter starts as silence of the same size; play() uploads all four.
    for (auto& q : s->quarterPcm)
        q.assign(quarterBytes, 0);
    al_->alSourcef(s->source, AL_PITCH, 1.0f);
    return true;
}

void OpenAlAudioDevice::unqueueProcessed(Slot& s) {
    ALint processed = 0;
    al_->alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    // The source finishes buffers oldest first, so popping the front of queued keeps it matching
    // the source's own queue.
    while (processed-- > 0 && !s.queued.empty()) {
        ALuint buffer = 0;
        al_->alSourceUnqueueBuffers(s.source, 1, &buffer);
        s.queued.pop_front();
    }
}

void OpenAlAudioDevice::writeQuarter(int slot, int quarter, std::span<const std::uint8_t> pcm) {
    Slot* s = slotAt(slot);
    if (!s || !s->stream || quarter < 0 || quarter > 3) return;
    auto& data = s->quarterPcm[static_cast<std::size_t>(quarter)];
    // Data longer than a quarter is cut; shorter data leaves the rest of the old quarter in place.
    std::memcpy(data.data(), pcm.data(), std::min(pcm.size(), data.size()));
    if (!s->streaming) return; // uploaded when it starts
    unqueueProcessed(*s);
    // A quarter still waiting in the source's queue is not queued a second time.
    if (std::find(s->queued.begin(), s->queued.end(), quarter) != s->queued.end()) return;
    const ALuint buffer = s->quarterBuffers[static_cast<std::size_t>(quarter)];
    al_->alBufferData(buffer, alFormat(s->format), data.data(), static_cast<ALsizei>(data.size()),
                      s->format.sampleRate);
    al_->alSourceQueueBuffers(s->source, 1, &buffer);
    s->queued.push_back(quarter);
    // A stream that ran dry (the refill came too late) starts again.
    ALint state = 0;
    al_->alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) al_->alSourcePlay(s->source);
}

void OpenAlAudioDevice::rewind(int slot) {
    Slot* s = slotAt(slot);
    if (s && s->present) al_->alSourceRewind(s->source);
}

void OpenAlAudioDevice::play(int slot, bool loop) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    // A stream restarts from quarter 0: the queue is emptied and all four quarters uploaded in
    // order, so playPosition counts from 0 again.
    if (s->stream) {
        al_->alSourceStop(s->source);
        al_->alSourcei(s->source, AL_BUFFER, 0);
        s->queued.clear();
        // A queued stream must not loop in OpenAL; it keeps going only through writeQuarter
        // requeueing quarters.
        al_->alSourcei(s->source, AL_LOOPING, AL_FALSE);
        for (int q = 0; q < 4; ++q) {
            const ALuint buffer = s->quarterBuffers[static_cast<std::size_t>(q)];
            const auto& data = s->quarterPcm[static_cast<std::size_t>(q)];
            al_->alBufferData(buffer, alFormat(s->format), data.data(), static_cast<ALsizei>(data.size()),
                              s->format.sampleRate);
            al_->alSourceQueueBuffers(s->source, 1, &buffer);
            s->queued.push_back(q);
        }
        s->streaming = true;
        al_->alSourcePlay(s->source);
        return;
    }
    // A changed buffer cannot be swapped under an attached source, so it is detached, refilled and
    // reattached, and the old byte offset restored so that playback resumes where it was.
    if (s->dirty) {
        ALint offset = 0;
        al_->alGetSourcei(s->source, AL_BYTE_OFFSET, &offset);
        al_->alSourceStop(s->source);
        al_->alSourcei(s->source, AL_BUFFER, 0);
        al_->alBufferData(s->buffer, alFormat(s->format), s->pcm.data(), static_cast<ALsizei>(s->pcm.size()),
                          s->format.sampleRate);
        al_->alSourcei(s->source, AL_BUFFER, static_cast<ALint>(s->buffer));
        if (offset > 0) al_->alSourcei(s->source, AL_BYTE_OFFSET, offset);
        s->dirty = false;
    }
    al_->alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    al_->alSourcePlay(s->source);
}

void OpenAlAudioDevice::stop(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    // Stopping a stream drops its queue; play() starts it again from the first quarter.
    if (s->stream) {
        al_->alSourceStop(s->source);
        s->streaming = false;
    } else {
        al_->alSourcePause(s->source); // keeps the position, as a stopped buffer does
    }
}

void OpenAlAudioDevice::release(int slot) {
    Slot* s = slotAt(slot);
    if (!s) return;
    al_->alSourceStop(s->source);
    al_->alSourcei(s->source, AL_BUFFER, 0);
    freeBuffers(*s);
    // The source and volume outlive the sound; everything else returns to defaults.
    const unsigned source = s->source;
    const int volume = s->volume;
    *s = Slot{};
    s->source = source;
    s->volume = volume;
}

bool OpenAlAudioDevice::hasBuffer(int slot) {
    Slot* s = slotAt(slot);
    return s && s->present;
}

bool OpenAlAudioDevice::isPlaying(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return false;
    // A stream counts as playing from play() until stop(), even while it has run dry between
    // refills.
    if (s->stream) return s->streaming;
    ALint state = 0;
    al_->alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

std::size_t OpenAlAudioDevice::playPosition(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return 0;
    ALint offset = 0;
    if (s->stream) {
        if (!s->streaming) return 0;
        // Finished quarters are dropped first, so the front of queued is the buffer that the byte
        // offset counts from.
        unqueueProcessed(*s);
        if (s->queued.empty()) return 0;
        al_->alGetSourcei(s->source, AL_BYTE_OFFSET, &offset);
        // The offset counts from the oldest queued buffer; one may have
        // finished between the two queries.
        const std::size_t at = static_cast<std::size_t>(std::max(offset, 0));
        // With 4096-byte quarters queued as 2, 3, 0, an offset of 5000 gives index 1, quarter 3,
        // so the position is 3*4096+904 = 13192; min keeps an offset past the queue on its last
        // entry.
        const std::size_t index = std::min(at / s->quarterBytes, s->queued.size() - 1);
        return static_cast<std::size_t>(s->queued[index]) * s->quarterBytes + at % s->quarterBytes;
    }
    al_->alGetSourcei(s->source, AL_BYTE_OFFSET, &offset);
    return static_cast<std::size_t>(std::max(offset, 0));
}

void OpenAlAudioDevice::setVolume(int slot, int volume) {
    // Unlike slotAt(), this needs only an open device, not a context.
    if (!open_ || slot < 0 || slot >= kSoundSlotCount) return;
    // Kept for a source made later: a volume may be set before the first sound.
    slots_[static_cast<std::size_t>(slot)].volume = volume;
    if (Slot* s = slotAt(slot)) al_->alSourcef(s->source, AL_GAIN, static_cast<float>(amplitudeOf(volume)));
}

void OpenAlAudioDevice::setFrequency(int slot, int sampleRate) {
    Slot* s = slotAt(slot);
    if (!s || !s->present || sampleRate <= 0) return;
    // Pitch is the ratio to the sound's own rate: a 22050 Hz sound set to 44100 plays at pitch
    // 2.0.
    al_->alSourcef(s->source, AL_PITCH,
                   static_cast<float>(sampleRate) / static_cast<float>(s->format.sampleRate));
}

} // namespace veskar
