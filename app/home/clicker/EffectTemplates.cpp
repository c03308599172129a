/*
 * Builds the home screen's placeholder effects in code and registers them as templates by path.
 * Register holds the tables of numbers; the three helpers turn a table row or a call into a
 * builder that fills an empty root object whenever the template is built. Particle templates share
 * one disc sprite and one routine for their common settings, while animations get an animator plus
 * a child picture. Registration has to come before EffectManager::Initialize, which builds its
 * pools from these paths.
 */
#include "app/home/clicker/EffectTemplates.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/home/clicker/EffectConst.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// A white disc with a soft edge, 16 pixels across; the particle's colour tints it.
Engine::SpritePtr Disc() {
    // Built on the first call and shared from then on, so all the disc effects use the same
    // sprite.
    static const Engine::SpritePtr sprite = [] {
        constexpr int size = 16;
        std::vector<std::uint8_t> px;
        px.reserve(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Measures from the pixel's centre and maps 0..16 to -1..1: x = 0 gives -0.9375, x
                // = 15 gives 0.9375, so the disc is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to 0.6 of the radius, then a straight fade to nothing at the rim: d =
                // 0.7 gives 0.3 / 0.4 = 0.75, an alpha byte of 191. The corners lie beyond 1 and
                // stay clear.
                const float a = d >= 1 ? 0 : d < 0.6f ? 1 : (1 - d) / 0.4f;
                px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
            }
        auto s = Engine::Sprite::FromPixels("particle_disc", size, size, std::move(px));
        // 16 pixels at 16 per unit make the sprite one unit wide, so a change of the pixel size
        // leaves the size in the scene alone.
        s->SetPixelsPerUnit(size);
        return s;
    }();
    return sprite;
}

// One row of the burst table. The name points at EffectConst's string and is read while
// registering; the builder uses the other fields.
struct Burst {
    const std::string* name;
    float life, speed, spread, size;
    Color color;
    Vector2 direction;
    bool disc;  // false: a number particle, drawn as its effect text
};

struct Loop {
    const std::string* name;
    float rate, life, speed, spread, size;
    Color color;
    Vector2 direction;
    Vector3 position;  // the template's own local position, kept by the loop container
};

// The settings that bursts and loops have in common; sprite, sorting order and looping stay with
// the callers.
void Configure(Engine::ParticleSystem& ps, float life, float speed, float spread, float size, Color color,
               Vector2 direction) {
    ps.SetStartLifetime(life);
    ps.SetStartSpeed(speed);
    ps.SetSpreadAngle(spread);
    ps.SetStartSize(size);
    ps.SetStartColor(color);
    ps.SetDirection(direction);
}

void RegisterBurst(const Burst& b) {
    // The builder keeps its own copy because the row lives in a local array of Register, which is
    // gone once that returns.
    Burst copy = b;
    Engine::Resources::RegisterTemplate(EffectConst::ParticleBasePath + *b.name, [copy](Engine::GameObject& root) {
        auto ps = root.AddComponent<Engine::ParticleSystem>();
        // A pooled burst must stay quiet until it is asked for, not fire when its object is
        // created.
        ps->SetPlayOnAwake(false);
        Configure(*ps, copy.life, copy.speed, copy.spread, copy.size, copy.color, copy.direction);
        // Number particles get no sprite here; EffectManager links them to their effect texts.
        if (copy.disc) ps->SetSprite(Disc());
        ps->SetSortingOrder(10);
    });
}

void RegisterLoop(const Loop& l) {
    Loop copy = l;
    Engine::Resources::RegisterTemplate(EffectConst::ParticleBasePath + *l.name, [copy](Engine::GameObject& root) {
        // Loops carry their place in the template, whereas a burst's emitter is moved for the
        // effect at hand.
        root.GetTransform().SetLocalPosition(copy.position);
        auto ps = root.AddComponent<Engine::ParticleSystem>();
        ps->SetLoop(true);
        ps->SetRateOverTime(copy.rate);
        Configure(*ps, copy.life, copy.speed, copy.spread, copy.size, copy.color, copy.direction);
        ps->SetSprite(Disc());
        // Sorting orders stack the effects: loops at 5, bursts at 10, animation pictures at 20 on
        // top.
        ps->SetSortingOrder(5);
    });
}

void RegisterAnimation(const std::string& name, const std::string& state, float seconds, const std::string& label,
                       Color color, Vector2 size) {
    // One controller is captured by the builder and shared by all instances of this animation; the
    // picture's sprite is made anew for each instance.
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = name;
    controller->states.push_back({state, seconds, false, 1});
    auto build = [controller, label, color, size](Engine::GameObject& root) {
        root.AddComponent<Engine::Animator>()->SetController(controller);
        auto picture = Engine::GameObject::Create("Picture", &root);
        auto sprite = picture->AddComponent<Engine::SpriteRenderer>();
        // A picture without pixels is drawn as a box labelled with its name.
        sprite->SetSprite(std::make_shared<Engine::Sprite>(label, static_cast<int>(size.x), static_cast<int>(size.y)));
        sprite->SetColor(color);
        sprite->SetSortingOrder(20);
    };
    Engine::Resources::RegisterTemplate(EffectConst::AnimeBasePath + name, build);
}

}  // namespace

void EffectTemplates::Register() {
    const Color pink = Color::FromBytes(247, 114, 149);
    const Color gold = Color::FromBytes(255, 214, 64);
    const Color sky = Color::FromBytes(120, 200, 255);
    const Color white = Color::White();
    // Columns follow Burst: name, life, speed, spread, size, colour, direction, disc. The number
    // rows have size 0 and disc false, and a narrow spread of 30 keeps them rising.
    const Burst bursts[] = {
        {&EffectConst::Tap, 0.4f, 2.5f, 360, 0.15f, pink, {0, 1}, true},
        {&EffectConst::TapN, 0.5f, 1.5f, 360, 0.12f, sky, {0, 1}, true},
        {&EffectConst::CircleHeart, 0.6f, 3.0f, 360, 0.2f, pink, {0, 1}, true},
        {&EffectConst::CircleNote, 0.6f, 3.0f, 360, 0.2f, gold, {0, 1}, true},
        {&EffectConst::Sparkle, 0.8f, 0.6f, 360, 0.1f, white, {0, 1}, true},
        {&EffectConst::PowerNum, 0.8f, 1.2f, 30, 0, white, {0, 1}, false},
        {&EffectConst::BonusNum, 0.8f, 1.2f, 30, 0, gold, {0, 1}, false},
        {&EffectConst::AutoNum, 0.8f, 1.2f, 30, 0, sky, {0, 1}, false},
    };
    for (const Burst& b : bursts) RegisterBurst(b);

    // Columns follow Loop: name, rate, life, speed, spread, size, colour, direction, position.
    // Rate times life is about how many particles are out at once: 30 x 1.6 = 48 for the confetti.
    // A piece going straight down covers 2.5 x 1.6 = 4 units, from y 5 to y 1.
    const Loop loops[] = {
        {&EffectConst::FeverLight, 12, 1.2f, 0.4f, 360, 0.8f, Color{1, 0.95f, 0.6f, 0.5f}, {0, 1}, {0, 0, 0}},
        {&EffectConst::FeverConfetti, 30, 1.6f, 2.5f, 120, 0.12f, pink, {0, -1}, {0, 5, 0}},
        {&EffectConst::Skill1Start, 15, 1.0f, 1.2f, 60, 0.2f, Color::FromBytes(255, 159, 32), {0, 1}, {0, -2, 0}},
        {&EffectConst::Skill2Start, 15, 1.0f, 1.2f, 60, 0.2f, gold, {0, 1}, {0, -2, 0}},
        {&EffectConst::Skill3Start, 15, 1.0f, 1.2f, 60, 0.2f, sky, {0, 1}, {0, -2, 0}},
    };
    for (const Loop& l : loops) RegisterLoop(l);

    // The seconds also set how long the effect stays visible, since ShowAnimeEffect hides an
    // instance when its state has played out.
    RegisterAnimation(EffectConst::AnimeLevelUp, "LevelUp", LevelUpSeconds, "LEVEL UP", pink, {240, 70});
    RegisterAnimation(EffectConst::AnimeFeverTime, "FeverTime", FeverTimeSeconds, "FEVER TIME", gold, {320, 90});
}
