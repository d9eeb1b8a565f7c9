/*
 * Plays clips through OpenAL, one source per voice, on a real device or on a loopback device that
 * mixes into the caller's memory. An opener makes the device and context, wraps them in a State
 * and hands that to the constructor, which sets up the context. Starting a voice finds or uploads
 * the clip's buffer, attaches a new source to it and returns a handle that later calls look up; an
 * unknown handle is ignored. Buffers outlive voices and are released in Advance, so that must be
 * called regularly. Each path makes its own context current before it touches AL objects.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Guards the code that needs the loopback types from alext.h. Without it OpenLoopback returns null
// and Render returns false.
#define VELKARO_OPENAL_SOFT 1
#else
// Emscripten's OpenAL over Web Audio: no loopback device; it takes float samples under the
// extension's usual names.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace vk {

// Has no destructor of its own: once a State holds a device and context, only the OpenALBackend
// that owns it closes them.
struct OpenALBackend::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 0;
    // Set in Configure from the context's extensions; it decides whether BufferFor uploads floats
    // or converts to 16 bits.
    bool floatBuffers = false;
#ifdef VELKARO_OPENAL_SOFT
    LPALCRENDERSAMPLESSOFT render = nullptr;
#endif

    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; Advance frees the buffer once this
        // has expired.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    // Keyed by the clip's address; the weak pointer tells a live clip from a new one at a reused address.
    std::unordered_map<const AudioClip*, Buffer> buffers;

    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip; // keeps the buffer's clip alive while the source may read it
        // False until the first alSourcePlay. It separates a voice started paused from one that
        // has finished, which the source state alone would not show as still pending.
        bool begun = false;
        bool paused = false;
    };
    std::unordered_map<VoiceHandle, Voice> voices;
    // Handle for the next voice. 0 is what Start returns on failure, so it is skipped when the
    // counter wraps.
    VoiceHandle next = 1;

    // One context is current per process; several back ends (a test's loopback beside the engine's
    // device) each make theirs current before touching OpenAL.
    void MakeCurrent() const
    {
        if (alcGetCurrentContext() != context)
            alcMakeContextCurrent(context);
    }

    // Returns the cached buffer of a clip or uploads one, and 0 on failure. Failures are not
    // cached, so the next call tries again. The clip must not be null and this context must
    // already be current.
    ALuint BufferFor(const AudioClipPtr& clip)
    {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            // An expired entry locks to null, which never equals the non-null clip, so a new clip
            // at a reused address falls through and gets its own upload.
            if (it->second.clip.lock() == clip)
                return it->second.id;
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        const AudioData& data = clip->data();
        // OpenAL takes mono and stereo everywhere; wider layouts are folded to mono.
        const int channels = data.channels <= 2 ? data.channels : 1;
        std::vector<float> folded;
        const std::vector<float>* samples = &data.samples;
        // Averages the channels rather than summing them, so the fold cannot exceed the loudest
        // input: a six-channel frame with 0.6 in one channel and silence in the rest becomes 0.1.
        if (data.channels > 2) {
            folded.resize(data.frames());
            for (std::size_t f = 0; f < folded.size(); ++f) {
                float sum = 0;
                for (int c = 0; c < data.channels; ++c)
                    sum += data.samples[f * static_cast<std::size_t>(data.channels) + static_cast<std::size_t>(c)];
                folded[f] = sum / static_cast<float>(data.channels);
            }
            samples = &folded;
        }
        const std::size_t bytes = samples->size() * (floatBuffers ? sizeof(float) : sizeof(std::int16_t));
        // alBufferData takes its size as a signed int, so a larger clip is refused before the cast
        // below could wrap.
        if (bytes > static_cast<std::size_t>(INT_MAX))
            return 0;
        // OpenAL holds an error until it is read. Clearing it here keeps a failure from earlier
        // calls from being blamed on this upload.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        if (floatBuffers) {
            alBufferData(id, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples->data(),
                         static_cast<ALsizei>(bytes), data.frequency);
        } else {
            // Scales -1..1 to -32767..32767 and drops the fraction: 0.5 gives 16383.5 and is
            // stored as 16383.
            std::vector<std::int16_t> pcm(samples->size());
            for (std::size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = static_cast<std::int16_t>((*samples)[i] * 32767.0f);
            alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                         static_cast<ALsizei>(bytes), data.frequency);
        }
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Sets everything that may change while a voice plays, so Start and Update share it. The
    // caller must have made the right context current.
    static void Apply(ALuint source, const VoiceParams& p)
    {
        alSourcef(source, AL_GAIN, p.gain);
        alSourcef(source, AL_PITCH, p.pitch);
        // Our frame is left-handed with +z ahead; OpenAL's listener looks down -z.
        alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    void Configure()
    {
        // The settings and the extension query below act on the current context, so this has to
        // come first.
        MakeCurrent();
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<State> state) : state_(std::move(state)) { state_->Configure(); }

OpenALBackend::~OpenALBackend()
{
    // Another back end's context may be current, and the deletes below would then act on that one.
    state_->MakeCurrent();
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& [id, v] : state_->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : state_->buffers)
        alDeleteBuffers(1, &b.id);
    // A context should not be current when it is destroyed, and the device can close only after
    // its contexts are gone. Another back end restores its own context at its next MakeCurrent.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state_->context);
    alcCloseDevice(state_->device);
}

namespace {
void QuietOpenAL()
{
    // OpenAL Soft reads this once, when the library first initialises; an explicit user choice wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// Probing for a device makes the sound libraries below OpenAL (ALSA above all) print their own
// complaints on stderr when there is no card; the caller reports the outcome in one line instead.
class StderrSilenced {
public:
    StderrSilenced()
    {
        // Flushes text written before this point while stderr still leads to its real target.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original descriptor was saved, since otherwise stderr could not
        // be restored.
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~StderrSilenced()
    {
        // Whatever is still buffered from the silenced stretch goes to /dev/null; flushing after
        // the restore would print it.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

private:
    int saved_ = -1;
};

// Takes the device: closes it when no context can be made on it.
std::unique_ptr<OpenALBackend::State> CreateContext(ALCdevice* device, const ALCint* attributes)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto state = std::make_unique<OpenALBackend::State>();
    state->device = device;
    state->context = context;
    return state;
}
} // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice()
{
    QuietOpenAL();
    ALCdevice* device = nullptr;
    {
        // The redirection covers the whole process, other threads included, so the scope holds
        // nothing but the open call.
        StderrSilenced quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device)
        return nullptr;
    auto state = CreateContext(device, nullptr);
    if (!state)
        return nullptr;
    ALCint frequency = 0;
    // Records the rate the device really runs at, which frequency() then reports.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    state->frequency = frequency;
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(state)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int frequency)
{
#ifndef VELKARO_OPENAL_SOFT
    (void)frequency;
    return nullptr;
#else
    QuietOpenAL();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return nullptr;
    // The loopback calls are an extension, so they are looked up at run time; all three must be
    // found before a device is opened.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render)
        return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device)
        return nullptr;
    // Asks first whether the device can render stereo floats at this rate. No context owns the
    // device yet, so it is closed here on refusal.
    if (supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return nullptr;
    }
    // No HRTF and no output limiter: the rendered samples are the plain mix, so tests can measure it.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    auto state = CreateContext(device, attributes);
    // CreateContext has already closed the device on failure; closing it here would do so twice.
    if (!state)
        return nullptr;
    state->loopback = true;
    state->frequency = frequency;
    state->render = render;
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(state)));
#endif
}

const char* OpenALBackend::Name() const { return state_->loopback ? "openal-loopback" : "openal"; }
bool OpenALBackend::isLoopback() const { return state_->loopback; }
int OpenALBackend::frequency() const { return state_->frequency; }

// Uploads the clip ahead of time so that a later Start finds its buffer ready. A failed upload is
// not reported; Start will try it again.
void OpenALBackend::Prepare(const AudioClipPtr& clip)
{
    if (!clip)
        return;
    state_->MakeCurrent();
    state_->BufferFor(clip);
}

VoiceHandle OpenALBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused)
{
    if (!clip)
        return 0;
    state_->MakeCurrent();
    const ALuint buffer = state_->BufferFor(clip);
    if (!buffer)
        return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // The position is read relative to the listener, so VoiceParams::direction works without a
    // listener ever being placed.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    State::Apply(source, params);
    if (!paused)
        alSourcePlay(source);
    // One check covers every call since alGenSources, because the first error stays recorded until
    // it is read.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    const VoiceHandle id = state_->next++;
    if (state_->next == 0)
        state_->next = 1;
    state_->voices[id] = State::Voice{source, clip, !paused, paused};
    return id;
}

void OpenALBackend::Update(VoiceHandle voice, const VoiceParams& params)
{
    auto it = state_->voices.find(voice);
    if (it == state_->voices.end())
        return;
    state_->MakeCurrent();
    State::Apply(it->second.source, params);
}

void OpenALBackend::SetPaused(VoiceHandle voice, bool paused)
{
    auto it = state_->voices.find(voice);
    // Asking for the present state does nothing. This matters because alSourcePlay on a source
    // that is already playing would restart it from the beginning.
    if (it == state_->voices.end() || it->second.paused == paused)
        return;
    state_->MakeCurrent();
    State::Voice& v = it->second;
    v.paused = paused;
    if (paused) {
        if (v.begun)
            alSourcePause(v.source);
    } else {
        alSourcePlay(v.source); // resumes a paused source, starts one that never began
        v.begun = true;
    }
}

void OpenALBackend::Stop(VoiceHandle voice)
{
    auto it = state_->voices.find(voice);
    if (it == state_->voices.end())
        return;
    state_->MakeCurrent();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    state_->voices.erase(it);
}

bool OpenALBackend::IsPlaying(VoiceHandle voice) const
{
    auto it = state_->voices.find(voice);
    if (it == state_->voices.end())
        return false;
    // A voice started paused has a source still in its initial state, which the test below would
    // take for finished.
    if (!it->second.begun)
        return true;
    state_->MakeCurrent();
    ALint s = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &s);
    // A paused voice counts as playing; only one that ran to its end reports false. Its source
    // stays allocated until Stop.
    return s == AL_PLAYING || s == AL_PAUSED;
}

void OpenALBackend::Advance(double)
{
    // Free the buffers of clips that nobody holds any more (no voice does: voices hold their clip).
    bool current = false;
    for (auto it = state_->buffers.begin(); it != state_->buffers.end();) {
        if (it->second.clip.expired()) {
            // Switches context only once there is a buffer to free, so the usual call makes no
            // OpenAL calls.
            if (!current) {
                state_->MakeCurrent();
                current = true;
            }
            alDeleteBuffers(1, &it->second.id);
            it = state_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

bool OpenALBackend::Render(float* interleaved, int frames)
{
    if (!state_->loopback || !interleaved || frames <= 0)
        return false;
#ifdef VELKARO_OPENAL_SOFT
    state_->MakeCurrent();
    // Writes two floats per frame, as the context was created for stereo floats, so 512 frames
    // need room for 1024 floats.
    state_->render(state_->device, interleaved, frames);
    return true;
#else
    return false;
#endif
}

} // namespace vk
