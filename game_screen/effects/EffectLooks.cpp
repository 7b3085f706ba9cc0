/*
 * Sets up the effects' particle systems. AddParticles makes a child node, gives the system the
 * look's own values, then lets DrawLook add a renderer and lay the theme's look over them. Without
 * a theme look, the first values stand.
 */
#include "game_screen/effects/EffectLooks.h"

#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Theme.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"

namespace Velbo {

void ApplyLook(Core::ParticleSystem& ps, const ParticleLook& look) {
    ps.duration = look.duration;
    ps.startLifetime = look.lifetime;
    ps.loop = look.loop;
    ps.rateOverTime = look.rate;
    ps.burstCount = look.burst;
    ps.startSpeed = look.speed;
    ps.startSize = look.size;
    ps.startColor = look.color;
}

void DrawLook(Core::ParticleSystem& ps, const ParticleLook& look, const char* theme) {
    auto* pr = ps.node()->AddComponent<Core::ParticleSystemRenderer>();
    pr->sortingOrder = static_cast<int>(EZSortingEnum::ON_BOARD_ANIM_ADD_1);
    const Core::ParticleLook* drawn = theme ? Core::Theme::Instance().FindParticle(theme) : nullptr;
    if (!drawn) return;
    Core::ApplyParticleLook(*drawn, ps, pr);
    // The theme's look has just been applied and may have changed the timing, so these five are
    // written again; speed, size and colour are left as the theme set them.
    ps.duration = look.duration;
    ps.startLifetime = look.lifetime;
    ps.loop = look.loop;
    ps.rateOverTime = look.rate;
    ps.burstCount = look.burst;
}

Core::ParticleSystem* AddParticles(Core::Node& parent, std::string name, const ParticleLook& look) {
    Core::Node* n = parent.CreateChild(std::move(name));
    auto* ps = n->AddComponent<Core::ParticleSystem>();
    ApplyLook(*ps, look);
    DrawLook(*ps, look, look.theme);
    return ps;
}

std::unique_ptr<Core::Node> NewEffectNode(std::string name) {
    auto n = std::make_unique<Core::Node>(std::move(name));
    n->SetActive(false);
    return n;
}

} // namespace Velbo
