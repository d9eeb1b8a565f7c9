#pragma once
// The scene's sound: owns the output back end and every voice the scene's AudioSources play, moves
// spatial voices with their objects each frame (after LateUpdate), honours the pause switches and
// keeps a log of what was started. Owned by the Engine (engine.audio()) and attached to its scene,
// where sources, listeners and game components find it (scene.FindSystem<AudioSystem>()). Main thread only.
//
// Back ends: OpenAL Soft on a sound device for play, the null back end headless or when no device
// opens, an OpenAL loopback device in tests that inspect the mixed samples.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class AudioSource;
class AudioListener;

// One started sound, as the play log keeps it. The clip and the source's object are held rather
// than their names copied, so that starting a sound allocates nothing.
struct AudioPlayRecord {
    AudioClipPtr clip;
    Ref<SceneObject> source; // none once the object is gone
    std::string_view clipName() const { return clip ? std::string_view(clip->name()) : std::string_view(); }
    std::string_view sourceName() const
    {
        const SceneObject* o = source.Get();
        return o ? std::string_view(o->name()) : std::string_view();
    }
    float volume = 0;   // the source's volume times the one-shot scale, at start
    float pitch = 1;
    float spatialBlend = 0;
    bool oneShot = false;
    double time = 0; // scene game time at start
    std::uint64_t frame = 0;
};

class AudioSystem final : public SceneSystem {
public:
    // A null backend gives the null output.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The output for a program: null when headless, else a sound device when one opens, else null
    // (one info line says so).
    static std::unique_ptr<AudioBackend> CreateBackend(bool headless);

    // Hooks the system into the scene's frame loop. The system must outlive the scene or be detached.
    void Attach(Scene& scene);
    void Detach();

    // Replaces the output; everything playing stops.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Paused when either the system's own switch or the external flag (the engine's
    // platform().audioPaused, which AudioListener's pause switch writes) is set: every voice holds its
    // place until both are clear.
    void SetPaused(bool paused) { pausedSelf_ = paused; ApplyPause(); }
    void SetPauseFlag(bool* flag) { pauseFlag_ = flag; ApplyPause(); }
    bool* pauseFlag() const { return pauseFlag_; }
    bool paused() const { return pausedSelf_ || (pauseFlag_ && *pauseFlag_); }

    const std::vector<AudioPlayRecord>& playLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }
    static constexpr std::size_t MaxPlayLog = 1024; // oldest records go first
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    // The player's loudness for everything the scene plays, 0 (silent) to 1 (as the sources say); taken
    // up by voices already playing at the next frame. Values outside are clamped, non-finite ones kept out.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Where the ears are now: the first active, enabled listener's position, else the world origin.
    Vec3 ListenerPosition() const;

    // Linear gain of a spatial source at `distance` from the listener (before the blend).
    static float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

    // SceneSystem.
    void Render(Scene& scene) override;
    void EndFrame(Scene& scene) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        AudioSource* source = nullptr;
        AudioClipPtr clip;
        VoiceHandle handle = 0;
        float volumeScale = 1;
        float pitch = 1; // a one-shot's pitch, fixed at its start
        bool oneShot = false;
        std::uint64_t order = 0;
    };

    void Start(AudioSource& source, const AudioClipPtr& clip, bool oneShot, float volumeScale);
    void StopVoices(const AudioSource& source, bool oneShotsToo);
    void PauseVoices(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    VoiceParams ParamsFor(const AudioSource& source, const Voice& voice) const;
    void UpdateListener();
    void ApplyPause();
    void StopAll();

    std::unique_ptr<AudioBackend> backend_;
    Scene* scene_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioPlayRecord> playLog_; // oldest first; its storage is taken once, for MaxPlayLog
    Vec3 listenerPosition_{0, 0, 0};
    Quat listenerInverse_{1, 0, 0, 0};
    std::uint64_t nextOrder_ = 1;
    bool pausedSelf_ = false;
    bool* pauseFlag_ = nullptr;
    bool appliedPause_ = false;
    bool warnedNoVoice_ = false;
    float masterVolume_ = 1;
};

} // namespace vk
