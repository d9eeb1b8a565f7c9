/*
 * Keeps one Voice per sound in progress and drives the back end from that list. Sources call in to
 * start, stop or pause voices; Render then applies a changed pause and sends fresh gain, pitch and
 * direction for each voice, and EndFrame advances the back end's clock and drops the voices that
 * have ended. Voices and listeners are held as raw pointers, so OnComponentDestroyed has to remove
 * them before the component goes away.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vk {
namespace {

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

} // namespace

// backend_ is never left null: a missing output becomes the null one here and in SetBackend, so
// the other methods use it without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>())
{
    // Room for a busy moment's voices (a volley's shots, casings landing), so playing one mid-round
    // does not grow the list.
    voices_.reserve(64);
}

AudioSystem::~AudioSystem()
{
    StopAll();
}

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(bool headless)
{
    if (headless)
        return std::make_unique<NullAudioBackend>();
    if (auto device = OpenALBackend::OpenDevice())
        return device;
    Log::Info("Audio", "No sound device opened; playing silently.");
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::Attach(Scene& scene)
{
    Detach();
    scene_ = &scene;
    scene.AddSystem(this);
}

void AudioSystem::Detach()
{
    if (!scene_)
        return;
    StopAll();
    // The list points at components of the scene being left, so it must not carry over to the next
    // one.
    listeners_.clear();
    scene_->RemoveSystem(this);
    scene_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    // The handles in voices_ belong to the old output, so they are stopped while it still exists.
    StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    appliedPause_ = false;
    warnedNoVoice_ = false;
}

void AudioSystem::StopAll()
{
    for (Voice& v : voices_)
        backend_->Stop(v.handle);
    voices_.clear();
}

float AudioSystem::RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance)
{
    // The floor of 0.001 keeps the logarithmic division away from zero, and raising hi to at least
    // lo gives std::clamp a valid range.
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : hi;
    switch (mode) {
    // With a range of 1 to 500, distance 4 gives 1 / 4 = 0.25, and distance 800 is held at 500,
    // giving 0.002.
    case AudioRolloffMode::Logarithmic: return lo / std::clamp(d, lo, hi);
    // With a range of 1 to 5, distance 2 gives (5 - 2) / (5 - 1) = 0.75. When both limits are
    // equal the slope would divide by zero, so it becomes a step from full to silent.
    case AudioRolloffMode::Linear: return hi > lo ? std::clamp((hi - d) / (hi - lo), 0.0f, 1.0f) : (d <= lo ? 1.0f : 0.0f);
    case AudioRolloffMode::None: break;
    }
    return 1.0f;
}

Vec3 AudioSystem::ListenerPosition() const
{
    for (const AudioListener* l : listeners_)
        if (l->IsActiveAndEnabled())
            return l->transform().position();
    return Vec3(0);
}

void AudioSystem::UpdateListener()
{
    listenerPosition_ = Vec3(0);
    listenerInverse_ = math::Identity();
    for (AudioListener* l : listeners_) {
        if (l->IsActiveAndEnabled()) {
            const Transform& t = l->transform();
            listenerPosition_ = t.position();
            listenerInverse_ = glm::inverse(t.rotation());
            return;
        }
    }
}

void AudioSystem::SetMasterVolume(float volume)
{
    if (std::isfinite(volume))
        masterVolume_ = Clamp01(volume);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& source, const Voice& voice) const
{
    VoiceParams p;
    const float blend = Clamp01(source.spatialBlend);
    float attenuation = 1;
    Vec3 direction = math::Forward;
    if (blend > 0) {
        // Rotating the offset into the listener's frame does not change its length, so d is still
        // the world distance.
        const Vec3 rel = listenerInverse_ * (source.transform().position() - listenerPosition_);
        const float d = glm::length(rel);
        attenuation = RolloffGain(source.rolloffMode, d, source.minDistance, source.maxDistance);
        // Blend the pan from straight ahead (plain stereo) towards the true direction.
        const Vec3 toward = d > 1e-4f ? rel / d : math::Forward;
        // At blend 0.5 a source directly behind cancels the forward vector and leaves nothing to
        // normalise; the true direction is used then.
        const Vec3 mixed = math::Forward * (1 - blend) + toward * blend;
        const float len = glm::length(mixed);
        direction = len > 1e-4f ? mixed / len : toward;
    }
    // Distance acts only on the spatial share: blend 0.5 with attenuation 0.25 gives 0.5 + 0.125 =
    // 0.625.
    const float distanceGain = (1 - blend) + blend * attenuation;
    p.gain = Clamp01(source.volume) * std::max(voice.volumeScale, 0.0f) * distanceGain * masterVolume_;
    if (!std::isfinite(p.gain))
        p.gain = 0;
    const float pitch = voice.oneShot ? voice.pitch : source.pitch;
    p.pitch = std::isfinite(pitch) ? std::clamp(pitch, AudioSource::MinPitch, AudioSource::MaxPitch) : 1.0f;
    p.direction = direction;
    p.loop = !voice.oneShot && source.loop;
    return p;
}

void AudioSystem::Start(AudioSource& source, const AudioClipPtr& clip, bool oneShot, float volumeScale)
{
    if (!clip)
        return;
    if (oneShot) {
        int count = 0;
        for (const Voice& v : voices_)
            count += v.source == &source && v.oneShot;
        // Voices are appended as they start and erased without reordering, so the first match is
        // the oldest one-shot.
        if (count >= AudioSource::MaxOneShots) {
            auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                       [&](const Voice& v) { return v.source == &source && v.oneShot; });
            backend_->Stop(oldest->handle);
            voices_.erase(oldest);
        }
    } else {
        // A source has at most one clip voice, so the old one ends before its replacement starts;
        // one-shots carry on.
        StopVoices(source, false);
    }
    Voice voice;
    voice.source = &source;
    voice.clip = clip;
    voice.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    voice.pitch = source.pitch;
    voice.oneShot = oneShot;
    voice.order = nextOrder_++;
    // A sound can start before this frame's Render, so the listener is read now to give the first
    // samples the right gain and direction.
    UpdateListener();
    const VoiceParams params = ParamsFor(source, voice);
    voice.handle = backend_->Start(clip, params, paused() || source.paused_);
    // Handle 0 means nothing started: no voice is kept and nothing is logged as played. The
    // warning appears once until SetBackend resets it.
    if (!voice.handle) {
        if (!warnedNoVoice_)
            Log::Warning("Audio", "Cannot start \"" + clip->name() + "\": the output has no free voice.");
        warnedNoVoice_ = true;
        return;
    }
    voices_.push_back(std::move(voice));

    AudioPlayRecord record;
    record.clip = clip;
    record.source = source.gameObject();
    // Distance and master volume are left out, so the record shows what the source asked for, not
    // what was heard.
    record.volume = Clamp01(source.volume) * voices_.back().volumeScale;
    record.pitch = params.pitch;
    record.spatialBlend = Clamp01(source.spatialBlend);
    record.oneShot = oneShot;
    if (scene_) {
        record.time = scene_->time().time;
        record.frame = scene_->time().frameCount;
    }
    if (playLog_.capacity() < MaxPlayLog)
        playLog_.reserve(MaxPlayLog);
    if (playLog_.size() >= MaxPlayLog)
        playLog_.erase(playLog_.begin());
    playLog_.push_back(std::move(record));
}

void AudioSystem::StopVoices(const AudioSource& source, bool oneShotsToo)
{
    // Each voice is released in the back end before its entry, the only holder of its handle, is
    // erased.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source != &source || (v.oneShot && !oneShotsToo))
            return false;
        backend_->Stop(v.handle);
        return true;
    });
}

void AudioSystem::PauseVoices(const AudioSource& source)
{
    const bool hold = paused() || source.paused_;
    for (const Voice& v : voices_)
        if (v.source == &source)
            backend_->SetPaused(v.handle, hold);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const
{
    if (source.paused_)
        return false;
    for (const Voice& v : voices_)
        if (v.source == &source && backend_->IsPlaying(v.handle))
            return true;
    return false;
}

void AudioSystem::ApplyPause()
{
    const bool now = paused();
    if (now == appliedPause_)
        return;
    appliedPause_ = now;
    // A source's own pause outlasts the global one: lifting the global pause leaves its voices
    // held.
    for (const Voice& v : voices_)
        backend_->SetPaused(v.handle, now || v.source->paused_);
}

void AudioSystem::Render(Scene&)
{
    // AudioListener::SetPause writes the flag without telling the system, so it is polled each
    // frame. This comes before the empty check so that appliedPause_ stays current with no voices.
    ApplyPause();
    if (voices_.empty())
        return;
    UpdateListener();
    for (const Voice& v : voices_)
        backend_->Update(v.handle, ParamsFor(*v.source, v));
}

void AudioSystem::EndFrame(Scene& scene)
{
    // Unscaled time is used, so a changed game time scale does not alter how long sounds last.
    // Advancing first lets voices that end in this step be removed below.
    backend_->Advance(paused() ? 0.0 : scene.time().unscaledDeltaTime);
    std::erase_if(voices_, [&](const Voice& v) {
        if (backend_->IsPlaying(v.handle))
            return false;
        backend_->Stop(v.handle);
        return true;
    });
}

void AudioSystem::OnComponentDestroyed(Component& component)
{
    if (auto* source = dynamic_cast<AudioSource*>(&component))
        StopVoices(*source, true);
    else if (auto* listener = dynamic_cast<AudioListener*>(&component))
        std::erase(listeners_, listener);
}

} // namespace vk
