#pragma once
// A one-shot burst of sprite particles: a node that emits all its particles at once (as child
// sprites), moves them with their own velocity, gravity, drag and spin, scales and fades them
// over their lifetime, and removes itself from its parent when the last one has died. All
// randomness is drawn from the IRandom given at creation, so a seed gives the same burst.
// Headless: nothing but Update(dt) moves it.
//
// Particles can fly toward a target (local to the burst): they start on their random flight
// and are pulled onto the target along an in-quad curve, arriving a little before they die. The
// grove's spend particles use this to fly from the button to the expansion being built:
//
//   ParticleBurstSettings s;
//   s.sprites = {leafSprite, petalSprite};
//   s.count = 6;
//   s.target = Vec2{dx, dy};   // the expansion, relative to where the burst starts
//   auto burst = ParticleBurst::Create(s, random);
//   layer->AddChild(burst);
//   _tick = frameLoop.AddUpdate([this] { _burst->Update(1 / 60.f); });  // the owner keeps _tick
#include <functional>
#include <optional>
#include <vector>

#include "base/Random.h"
#include "engine/Atlas.h"
#include "engine/Node.h"

namespace mahjong {

struct ParticleBurstSettings {
    int count = 12;
    // One is picked at random per particle; none: particles draw nothing (headless).
    std::vector<Sprite> sprites;
    float sizeMin = 0.15f, sizeMax = 0.3f;   // local units (largest side of the sprite)
    float speedMin = 1.5f, speedMax = 3.5f;  // local units per second
    float direction = 90;                    // degrees, 0 = +x, 90 = up
    float spread = 360;                      // full width of the cone of directions, degrees
    float emitRadius = 0;                    // start positions spread over a disc
    Vec2 gravity{0, -4};                     // local units per second squared
    float drag = 0.5f;                       // velocity lost per second, as a fraction
    float spinMin = -180, spinMax = 180;     // degrees per second
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float fadeIn = 0.1f;        // fraction of the lifetime spent fading in
    float fadeOut = 0.4f;       // fraction of the lifetime spent fading out at the end
    float endScale = 0.6f;      // size at death relative to the start size
    std::vector<Color> colors;  // tint picked per particle; none: white
    std::optional<Vec2> target;
    float arrive = 0.85f;  // fraction of the lifetime at which a targeted particle gets there
};

class ParticleBurst : public Node {
public:
    using Ptr = std::shared_ptr<ParticleBurst>;

    ParticleBurst(const ParticleBurstSettings& settings, IRandom& random, std::string name = "ParticleBurst");
    static Ptr Create(const ParticleBurstSettings& settings, IRandom& random,
                      std::string name = "ParticleBurst");

    // Advances every particle; when none is left alive, removes the burst from its parent and
    // calls OnDone once. The burst may be released by that removal: the call guards itself.
    void Update(float dt);
    void OnDone(std::function<void()> callback) { _onDone = std::move(callback); }

    bool Done() const { return _done; }
    int AliveCount() const;
    // The burst's own time since it was created.
    float Age() const { return _age; }
    // Longest lifetime among its particles.
    float Lifetime() const { return _lifetime; }

private:
    struct Particle {
        Node::Ptr node;
        Vec2 position, velocity;
        float spin = 0, rotation = 0, size = 1, life = 1;
        bool alive = true;
    };
    void Place(Particle& p, float age) const;

    ParticleBurstSettings _settings;
    std::vector<Particle> _particles;
    std::function<void()> _onDone;
    float _age = 0;
    float _lifetime = 0;
    bool _done = false;
};

}  // namespace mahjong
