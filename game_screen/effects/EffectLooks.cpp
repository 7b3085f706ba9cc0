#include "game_screen/effects/EffectLooks.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"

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

Core::ParticleSystem* AddParticles(Core::Node& parent, std::string name, const ParticleLook& look) {
    Core::Node* n = parent.CreateChild(std::move(name));
    auto* ps = n->AddComponent<Core::ParticleSystem>();
    ApplyLook(*ps, look);
    return ps;
}

std::unique_ptr<Core::Node> NewEffectNode(std::string name) {
    auto n = std::make_unique<Core::Node>(std::move(name));
    n->SetActive(false);
    return n;
}

} // namespace Velbo
