/*
 * Creates its sprites in the constructor and simulates them in steps of Update. The constructor
 * fixes each particle's random values, and Update advances one age shared by them all and
 * integrates their motion. Place then turns a particle's state into the transform and alpha of its
 * sprite. The stored position is always the free flight; the pull toward a target is blended in
 * only by Place, so it never feeds back into the motion.
 */
#include "engine/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/Easing.h"
#include "engine/SpriteNode.h"

namespace mahjong {

namespace {
float Between(IRandom& random, float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    return lo + (hi - lo) * random.Value();
}
}  // namespace

ParticleBurst::ParticleBurst(const ParticleBurstSettings& settings, IRandom& random, std::string name)
    : Node(std::move(name)), _settings(settings) {
    int count = std::max(0, settings.count);
    _particles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Draw every random number in a fixed order so a seed always gives the same burst.
        float angle = (settings.direction + (random.Value() - 0.5f) * settings.spread) * kDegToRad;
        float speed = Between(random, settings.speedMin, settings.speedMax);
        // The square root spreads starts evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        float radius = settings.emitRadius * std::sqrt(random.Value());
        float at = random.Value() * 2 * kPi;
        p.spin = Between(random, settings.spinMin, settings.spinMax);
        p.rotation = random.Value() * 360;
        p.size = Between(random, settings.sizeMin, settings.sizeMax);
        // The lower bound keeps Place from dividing by a zero lifetime.
        p.life = std::max(0.01f, Between(random, settings.lifetimeMin, settings.lifetimeMax));
        int spriteIndex =
            settings.sprites.empty() ? -1 : random.Range(0, static_cast<int>(settings.sprites.size()));
        int colorIndex =
            settings.colors.empty() ? -1 : random.Range(0, static_cast<int>(settings.colors.size()));

        p.position = {radius * std::cos(at), radius * std::sin(at)};
        p.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
        auto sprite = SpriteNode::Create("Particle");
        if (spriteIndex >= 0) {
            const Sprite& s = settings.sprites[static_cast<size_t>(spriteIndex)];
            sprite->SetSprite(s);
            Vec2 px = s.PixelSize();
            float longest = std::max(px.x, px.y);
            // Scales the longest side to 1, so a 64 by 32 sprite becomes 1 by 0.5 and p.size is
            // the length of the longest side.
            sprite->SetSize(longest > 0 ? Vec2{px.x / longest, px.y / longest} : Vec2{1, 1});
        } else {
            sprite->SetSize({1, 1});
        }
        if (colorIndex >= 0) sprite->SetColor(settings.colors[static_cast<size_t>(colorIndex)]);
        p.node = sprite;
        _lifetime = std::max(_lifetime, p.life);
        // Works inside the constructor because only the child needs a live shared pointer; the
        // parent is passed raw.
        AddChild(sprite);
        Place(p, 0);
        _particles.push_back(std::move(p));
    }
}

ParticleBurst::Ptr ParticleBurst::Create(const ParticleBurstSettings& settings, IRandom& random,
                                         std::string name) {
    return std::make_shared<ParticleBurst>(settings, random, std::move(name));
}

void ParticleBurst::Place(Particle& p, float age) const {
    float t = std::clamp(age / p.life, 0.0f, 1.0f);
    Vec2 at = p.position;
    if (_settings.target) {
        float reach = _settings.arrive > 0 ? std::min(1.0f, t / _settings.arrive) : 1.0f;
        // With arrive 0.85 and t 0.425, reach is 0.5 and the pull 0.25: a quarter target, three
        // quarters free flight.
        float pull = Evaluate(Ease::InQuad, reach);
        at = at * (1 - pull) + *_settings.target * pull;
    }
    float alpha = 1;
    if (_settings.fadeIn > 0 && t < _settings.fadeIn) alpha = t / _settings.fadeIn;
    // With fadeOut 0.4, t 0.8 gives alpha 0.5. Where the two fades overlap, the lower alpha wins.
    if (_settings.fadeOut > 0 && t > 1 - _settings.fadeOut)
        alpha = std::min(alpha, (1 - t) / _settings.fadeOut);
    float scale = p.size * (1 + (_settings.endScale - 1) * t);
    p.node->SetLocalPosition({at.x, at.y, 0});
    p.node->SetLocalRotation({0, 0, p.rotation});
    p.node->SetLocalScale({scale, scale, 1});
    p.node->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

void ParticleBurst::Update(float dt) {
    if (_done || dt <= 0) return;
    // Removing ourselves from the parent may drop the last owner.
    auto self = weak_from_this().lock();
    _age += dt;
    // A drag of 0.5 over 0.1 s keeps 0.95 of the velocity; the bound at zero stops a long step
    // from reversing it.
    float keep = std::max(0.0f, 1 - _settings.drag * dt);
    for (auto& p : _particles) {
        if (!p.alive) continue;
        if (_age >= p.life) {
            p.alive = false;
            p.node->RemoveFromParent();
            continue;
        }
        p.velocity = (p.velocity + _settings.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        Place(p, _age);
    }
    if (AliveCount() > 0) return;
    // Set before the removal and the callback, so an Update called from the callback returns at
    // once.
    _done = true;
    RemoveFromParent();
    if (_onDone) {
        // Moved to a local so that the callback can set a new OnDone without destroying itself
        // while it runs.
        auto cb = std::move(_onDone);
        cb();
    }
}

int ParticleBurst::AliveCount() const {
    return static_cast<int>(
        std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
}

}  // namespace mahjong
