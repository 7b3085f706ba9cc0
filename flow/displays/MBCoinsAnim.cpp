/*
 * Runs a gift's coin flight as one parent task with a child task for each coin. RunAnim scatters
 * the coins and starts the flights at even gaps that add up to one second; a flight grows its
 * coin, jumps it to Target, pays its share into the wallet and bounces the wallet. They share
 * _coins_on_air: RunAnim sets it, a flight takes one off as its last step, and RunAnim ends once
 * it is zero and the effect has stopped.
 */
#include "flow/displays/MBCoinsAnim.h"

#include <algorithm>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "core/SubTasks.h"
#include "core/widgets/Graphic.h"
#include "flow/displays/MBWallet.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

void setAlpha(Core::Node* n, float a) {
    for (Core::Graphic* g : n->GetComponents<Core::Graphic>())
        g->color.a = a;
}

} // namespace

void MBCoinsAnim::hideCoins() {
    for (Core::Node* c : Coins)
        if (c) c->SetActive(false);
}

// A flight cut short does not reach its own last steps, so the coins, the count and the wallet's
// scale are reset here.
void MBCoinsAnim::OnDisable() {
    hideCoins();
    _coins_on_air = 0;
    if (Wallet && Wallet->node()) Wallet->node()->localScale = {1.f, 1.f, 1.f};
}

Core::Task MBCoinsAnim::RunAnim(int coins_count) {
    const int n = std::min(coins_count, static_cast<int>(Coins.size()));
    hideCoins();
    _coins_on_air = std::max(n, 0);
    if (n <= 0) co_return;
    Core::RandomSource& looks = Core::Random::Look();
    for (int i = 0; i < n; ++i) {
        Core::Node* c = Coins[static_cast<std::size_t>(i)];
        c->SetActive(true);
        setAlpha(c, 0.f);
        c->localPosition = {looks.Range(-SCATTER, SCATTER) * Unit, looks.Range(-SCATTER, SCATTER) * Unit,
                            0.f};
    }
    // Integer division: a gift of 12 on 5 sprites gives 2 a coin, so the wallet shows 10 more and
    // 2 wait for the sync. The return above keeps n from being zero here.
    const int share = coins_count / n;
    const float gap = 1.f / static_cast<float>(n);
    Core::SubTasks flights; // stopped with this task
    for (int i = 0; i < n; ++i) {
        if (Effect && Target) Effect->node()->SetPosition(Target->position());
        flights.Add(StartTask(coinFlight(Coins[static_cast<std::size_t>(i)], share, gap)));
        co_await Core::Seconds{gap};
    }
    auto landed = Core::Until{[this] { return _coins_on_air <= 0 && !(Effect && Effect->IsPlaying()); }};
    co_await landed;
}

Core::Task MBCoinsAnim::coinFlight(Core::Node* coin, int share, float gap) {
    auto grow = Animators::AnimateNumber(START_SCALE, 1.f, APPEAR_SECONDS);
    auto fade = Animators::AnimateNumber(0.f, 1.f, APPEAR_SECONDS);
    auto appear = Animators::RunInParallel({grow, fade});
    coin->localScale = {START_SCALE, START_SCALE, 1.f};
    while (appear->Step()) {
        coin->localScale = {grow->Current(), grow->Current(), 1.f};
        setAlpha(coin, fade->Current());
        co_await Core::NextFrame{};
    }
    const Core::Vector3 from = coin->localPosition;
    Core::Vector3 to = from;
    if (Target) {
        const Core::Node* parent = coin->parent();
        // The jump moves localPosition, so the target's world position is brought into the
        // parent's space; z stays the coin's own.
        to = parent ? parent->InverseTransformPoint(Target->position()) : Target->position();
        to.z = from.z;
    }
    auto jump = Animators::Jump(from, to, JUMP_HEIGHT * Unit, 1, JUMP_SECONDS);
    const auto limit = Animators::Limiter(from, to);
    while (jump->Step()) {
        coin->localPosition = limit(jump->Current());
        co_await Core::NextFrame{};
    }
    coin->localPosition = to;
    if (Wallet) Wallet->AddCoinsText(share);
    if (Effect) Effect->Play();
    // The coin hides before the bounce but still counts as on air until the bounce is over.
    coin->SetActive(false);
    co_await bounceWallet(gap);
    --_coins_on_air;
}

Core::Task MBCoinsAnim::bounceWallet(float gap) {
    Core::Node* w = Wallet ? Wallet->node() : nullptr;
    if (!w) co_return;
    // Two halves take 0.8 of the gap between coins, so a bounce ends before the next landing: five
    // coins, 0.2 s apart, bounce for 0.16 s.
    const float half = gap * 0.4f;
    auto bounce = Animators::RunInSequnce({Animators::AnimateNumber(1.f, BOUNCE_SCALE, half),
                                           Animators::AnimateNumber(BOUNCE_SCALE, 1.f, half)});
    while (bounce->Step()) {
        w->localScale = {bounce->Current(), bounce->Current(), 1.f};
        co_await Core::NextFrame{};
    }
    w->localScale = {1.f, 1.f, 1.f};
}

} // namespace Velbo
