#pragma once
// A simple particle emitter: particles start in a sphere around the object (or at its centre) with a
// random lifetime, speed, size and the start colour, fly outward under gravity x gravityModifier and
// are drawn as camera-facing quads. Emission: bursts at given times of each cycle plus a steady
// rate; a cycle lasts `duration` and repeats when looping. Simulated in Update with scaled time.
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

#include <random>
#include <vector>

namespace vk {

enum class ParticleSimulationSpace { Local, World };

struct MinMax {
    float min = 1, max = 1;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec3 position{0, 0, 0}; // in the simulation space
        Vec3 velocity{0, 0, 0};
        float age = 0, lifetime = 1, size = 0.1f;
        Color color = Color::White();
    };

    ParticleSystem();

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    Color startColor = Color::White();
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 1;    // 0: emit from the centre
    bool fadeOut = false;     // alpha falls to 0 over each particle's life
    float endSizeScale = 1;   // a particle's size at the end of its life, times its start size (smoke swells)

    // Play and Stop act on this system and, by default, every particle system below it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Runs the simulation forward (what Update does each frame with the frame's time).
    void Simulate(float seconds);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

    Bounds bounds() const override;
    const Mesh* PrepareMesh(const Camera& camera) override;
    Mat4 meshToWorldMatrix() const override;

private:
    template <typename F> void ForEachSystem(bool withChildren, F f);
    float Random(MinMax range);
    // Room for as many particles as one cycle can have alive, taken when play starts so the frames
    // that follow do not allocate.
    void ReserveForPlay();

    std::vector<Particle> particles_;
    std::mt19937 random_{12345};
    float cycleTime_ = 0, rateCarry_ = 0;
    bool playing_ = false;
    bool everPlayed_ = false;
    Mesh mesh_{"Particles"};
    MeshBuilder builder_;
};

} // namespace vk
