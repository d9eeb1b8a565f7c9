/*
 * Emits, ages and draws particles as one mesh of camera-facing quads. Simulate walks the emission
 * cycle, calls Emit for bursts and for the steady rate, then moves the particles and drops the
 * expired ones. Particles are stored in the simulation space, and emission, gravity, bounds and
 * mesh building each branch on it or use its matrix, so switching it while particles live
 * reinterprets their stored positions. PrepareMesh rebuilds the quads from the current particles
 * on each call, because they depend on the camera.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {
// A soft round dot: what a particle looks like without a material of its own.
const std::shared_ptr<Material>& ParticleMaterial()
{
    // Built on the first call and then shared, so a change to this material shows on the systems
    // that still use it.
    static const std::shared_ptr<Material> m = [] {
        constexpr int N = 32;
        auto tex = std::make_shared<Texture2D>(N, N, false);
        tex->SetName("ParticleDot");
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Opaque out to radius 0.55, then fading to nothing at radius 1: r = 0.775 gives a
                // ratio of 0.5, the middle of the fade.
                tex->SetPixel(x, y, {1, 1, 1, math::SmoothStep(1, 0, math::Clamp01((r - 0.55f) / 0.45f))});
            }
        tex->Apply();
        auto mat = std::make_shared<Material>(ShaderKind::Sprite, "Particle");
        mat->mainTexture = tex;
        return mat;
    }();
    return m;
}
} // namespace

ParticleSystem::ParticleSystem() { SetSharedMaterial(ParticleMaterial()); }

template <typename F> void ParticleSystem::ForEachSystem(bool withChildren, F f)
{
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all)
        f(*p);
}

void ParticleSystem::Play(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // A system that is already playing keeps its place in the cycle; only a stopped one starts
        // again from time 0. Particles left from the earlier run stay.
        if (!p.playing_) {
            p.playing_ = true;
            p.cycleTime_ = 0;
            p.rateCarry_ = 0;
            p.ReserveForPlay();
        }
        p.everPlayed_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForEachSystem(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        // Stopping counts as an explicit choice too: a system stopped before its Start is not set
        // off by playOnAwake.
        p.everPlayed_ = true;
        if (clear)
            p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::ReserveForPlay()
{
    // Summed as a double so that a huge rate or lifetime is cut to maxParticles before it becomes
    // an integer. With no bursts, rate 10 and lifetime 5 give 1 + 50 = 51 particles, hence room
    // for 204 vertices and 306 indices.
    double alive = 1;
    for (const ParticleBurst& b : bursts)
        alive += std::max(0, b.count);
    const float longestLife = std::max(startLifetime.min, startLifetime.max);
    if (rateOverTime > 0 && longestLife > 0)
        alive += std::ceil(static_cast<double>(rateOverTime) * longestLife);
    const auto n = static_cast<size_t>(std::clamp(alive, 0.0, static_cast<double>(std::max(0, maxParticles))));
    particles_.reserve(n);
    builder_.Reserve(4 * n, 6 * n);
    mesh_.Reserve(4 * n, 6 * n);
}

float ParticleSystem::Random(MinMax range)
{
    // The distribution requires its lower bound first, so a range given the wrong way round is put
    // in order here.
    return std::uniform_real_distribution<float>(std::min(range.min, range.max), std::max(range.min, range.max))(random_);
}

void ParticleSystem::Emit(int count)
{
    // Three independent normal values, once normalised, give a direction with no preferred axis,
    // which three uniform values would not.
    std::normal_distribution<float> gauss(0, 1);
    // At maxParticles the rest of the request is dropped, not kept for later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Vec3 dir{gauss(random_), gauss(random_), gauss(random_)};
        const float len = glm::length(dir);
        // A vector too short to normalise becomes straight up, which avoids a division by zero.
        dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
        Particle p;
        // The cube root spreads particles evenly through the volume: a draw of 0.5 lands at about
        // 0.79 of the radius, where half the sphere's volume lies inside.
        p.position = dir * shapeRadius * std::cbrt(Random({0, 1}));
        p.velocity = dir * Random(startSpeed);
        // The floor keeps the age / lifetime division in PrepareMesh defined.
        p.lifetime = std::max(1e-3f, Random(startLifetime));
        p.size = Random(startSize);
        p.color = startColor;
        if (simulationSpace == ParticleSimulationSpace::World) {
            p.position = transform().TransformPoint(p.position);
            p.velocity = transform().TransformDirection(p.velocity);
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt)
{
    if (dt < 0)
        return;
    if (playing_) {
        float remaining = dt;
        // Walk the cycles this step covers, so a burst is never skipped by a long frame.
        while (playing_) {
            const float from = cycleTime_;
            const float to = std::min(duration, cycleTime_ + remaining);
            // The interval includes its start and excludes its end, so a burst on the border of
            // two steps fires once, in the later one. A burst must lie before `duration` to fire.
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < to)
                    Emit(b.count);
            // The fraction of a particle is carried over: at rate 10 and steps of 0.016 s each
            // adds 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
            rateCarry_ += rateOverTime * (to - from);
            const int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
            remaining -= to - from;
            cycleTime_ = to;
            // A duration of 0 or less must leave here, as its cycle would never use up the
            // remaining time.
            if (cycleTime_ < duration || duration <= 0) {
                if (duration <= 0 && !loop)
                    playing_ = false;
                break;
            }
            if (!loop) {
                playing_ = false;
                break;
            }
            // With duration 5, a step of 0.3 from 4.9 covers 4.9 to 5 in this pass and 0 to 0.2 in
            // the next.
            cycleTime_ = 0;
            if (remaining <= 0)
                break;
        }
    }
    // This part runs even when not playing, so particles alive at Stop finish their lives.
    const Vec3 gravity = Vec3(0, -9.81f, 0) * gravityModifier;
    // Local particles turn with the object, so gravity is brought into its axes to keep pulling
    // down in the world.
    const Vec3 g = simulationSpace == ParticleSimulationSpace::World ? gravity : transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Start()
{
    if (playOnAwake && !everPlayed_)
        Play(false);
}

void ParticleSystem::Update() { Simulate(time().deltaTime); }

Mat4 ParticleSystem::meshToWorldMatrix() const
{
    return simulationSpace == ParticleSimulationSpace::World ? Mat4(1.0f) : transform().localToWorldMatrix();
}

Bounds ParticleSystem::bounds() const
{
    const Mat4 m = meshToWorldMatrix();
    if (particles_.empty())
        return {Vec3(m * Vec4(0, 0, 0, 1)), Vec3(0)};
    Bounds b{Vec3(m * Vec4(particles_.front().position, 1)), Vec3(0)};
    float maxSize = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(Vec3(m * Vec4(p.position, 1)));
        // Size runs linearly from 1 to endSizeScale times the start size, so the larger of the two
        // is its peak.
        maxSize = std::max(maxSize, p.size * std::max(endSizeScale, 1.0f));
    }
    b.extents += Vec3(maxSize * 0.5f);
    return b;
}

const Mesh* ParticleSystem::PrepareMesh(const Camera& camera)
{
    builder_.Clear();
    // The quads span the camera's right and up axes. For local particles these are turned into the
    // object's axes, since meshToWorldMatrix turns the finished mesh back.
    Vec3 right = camera.transform().right(), up = camera.transform().up(), back = -camera.transform().forward();
    if (simulationSpace == ParticleSimulationSpace::Local) {
        right = transform().InverseTransformDirection(right);
        up = transform().InverseTransformDirection(up);
        back = transform().InverseTransformDirection(back);
    }
    for (const Particle& p : particles_) {
        Color c = p.color;
        const float life = math::Clamp01(p.age / p.lifetime);
        if (fadeOut)
            c.a *= 1.0f - life;
        // With endSizeScale 3, a particle halfway through its life is drawn at twice its start
        // size.
        const float size = p.size * (1.0f + (endSizeScale - 1.0f) * life);
        const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const auto a = builder_.AddVertex(p.position - r - u, back, {0, 0}, c);
        const auto b = builder_.AddVertex(p.position - r + u, back, {0, 1}, c);
        const auto cc = builder_.AddVertex(p.position + r + u, back, {1, 1}, c);
        const auto d = builder_.AddVertex(p.position + r - u, back, {1, 0}, c);
        builder_.AddQuad(a, b, cc, d, back);
    }
    builder_.ApplyTo(mesh_);
    // The mesh belongs to this system and the next call overwrites it, so it must be used before
    // preparing for another camera.
    return &mesh_;
}

} // namespace vk
