/*
 * Plays the after-win show as one frame task. show() wipes what an earlier run left, fades the
 * shade in, starts a shot() task for each entry of FWS and then moves the text in and out. The
 * shots overlap and are not awaited; show() paces itself by the particle systems of the last entry
 * instead. State is what the owner reads, and it moves from IDLE to TEXT_START_FALLING to FINISH.
 * Parts left null are skipped.
 */
#include "game_screen/flows/MBMagicTimeFireworks.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "core/widgets/Graphic.h"
#include "gameplay/presentation/IGameSounds.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

// StartTask() runs the task up to its first wait at once, so the old picture is wiped and State is
// back to IDLE before this call returns.
void MBMagicTimeFireworks::OnEnable() {
    StartTask(show());
}

void MBMagicTimeFireworks::reset() {
    if (BlackBG) BlackBG->color.a = 0.f;
    for (const FireworksShooting& fw : FWS) {
        if (fw.Shooting) {
            fw.Shooting->Stop();
            fw.Shooting->Clear();
        }
        if (fw.Firework) {
            fw.Firework->Stop();
            fw.Firework->Clear();
        }
        if (fw.Light) {
            fw.Light->Stop();
            fw.Light->Clear();
        }
    }
    if (TextLevelCompleated) {
        TextLevelCompleated->SetActive(false);
        TextLevelCompleated->localPosition = {0.f, 0.f, 0.f};
    }
}

// fw is taken by value so that the coroutine frame keeps its own copy of the pointers while show()
// goes on to the next entry.
Core::Task MBMagicTimeFireworks::shot(FireworksShooting fw, Core::Vector3 from, Core::Vector3 to,
                                      float seconds) {
    if (Sounds) Sounds->Play("FireworkLaunch");
    Core::Node* rising = fw.Shooting ? fw.Shooting->node() : nullptr;
    if (rising) {
        // The node may still stand where its last burst was, so it is inactive while it jumps to
        // the start point.
        rising->SetActive(false);
        rising->localPosition = from;
        rising->SetActive(true);
        fw.Shooting->Play();
    }
    auto move = Animators::AnimateVecotor(from, to, seconds);
    while (move->Step()) {
        if (rising) rising->localPosition = move->Current();
        co_await Core::NextFrame{};
    }
    // Burst and flash appear where the rocket really stopped; without a rocket they use the point
    // aimed at.
    const Core::Vector3 at = rising ? rising->localPosition : to;
    if (fw.Firework) fw.Firework->node()->localPosition = at;
    if (fw.Shooting) fw.Shooting->Stop();
    if (Sounds) Sounds->Play("FireworkExploded");
    if (fw.Light) {
        fw.Light->node()->localPosition = at;
        fw.Light->Play();
    }
    if (fw.Firework) {
        fw.Firework->Play();
        co_await Core::While{[ps = fw.Firework] { return ps->IsPlaying(); }};
    }
}

Core::Task MBMagicTimeFireworks::show() {
    reset();
    if (Sounds) Sounds->Play("Party");
    State = EState::IDLE;
    if (BlackBG) {
        auto fade = Animators::AnimateColorA(BlackBG->color, SHADE_ALPHA, SHADE_SECONDS);
        while (fade->Step()) {
            BlackBG->color = fade->Current();
            co_await Core::NextFrame{};
        }
    }

    Core::RandomSource& looks = Looks ? *Looks : Core::Random::Look();
    const float left = ScreenMin.x, bottom = ScreenMin.y, width = ScreenSize.x, height = ScreenSize.y;
    const Core::Vector3 from{left + width / 2.f, bottom, 0.f};
    // The loop and the pointer taken after it refer into FWS across waits, so the vector must not
    // change while a show runs.
    for (const FireworksShooting& fw : FWS) {
        // On a screen 10 wide and 16 high with its corner at (-5, -8), x falls between -4 and 4
        // and y between 0 and 6.4.
        const Core::Vector3 to{looks.Range(left + 0.1f * width, left + 0.9f * width),
                               looks.Range(bottom + 0.5f * height, bottom + 0.9f * height), 0.f};
        StartTask(shot(fw, from, to, SHOT_SECONDS));
        // The gap is shorter than the 0.5 s flight, so a rocket starts while the one before still
        // has 0.2 s to rise. The gap also follows the last launch, which is why the rest of that
        // flight is waited for below.
        co_await Core::Seconds{SHOT_GAP};
    }
    const FireworksShooting* last = FWS.empty() ? nullptr : &FWS.back();
    if (last && last->Shooting) co_await Core::While{[ps = last->Shooting] { return ps->IsPlaying(); }};

    // The text rises from just under the screen to the middle, then falls back once the last
    // burst is over.
    const float under = bottom - TextHeight / 2.f;
    if (TextLevelCompleated) {
        TextLevelCompleated->SetActive(true);
        Core::Vector3 p{left + width / 2.f, under, 0.f};
        auto rise =
            Animators::AnimateNumber(under, bottom + height / 2.f, TEXT_SECONDS, Animators::easeOutBack);
        while (rise->Step()) {
            p.y = rise->Current();
            TextLevelCompleated->localPosition = p;
            co_await Core::NextFrame{};
        }
    }
    if (last && last->Firework) co_await Core::While{[ps = last->Firework] { return ps->IsPlaying(); }};
    State = EState::TEXT_START_FALLING;
    // Holds TEXT_START_FALLING for at least a frame, even with no text to move, so that an owner
    // polling once a frame can see it.
    co_await Core::NextFrame{};
    if (TextLevelCompleated) {
        Core::Vector3 p = TextLevelCompleated->localPosition;
        auto fall = Animators::AnimateNumber(p.y, under, TEXT_SECONDS, Animators::easeInBack);
        while (fall->Step()) {
            p.y = fall->Current();
            TextLevelCompleated->localPosition = p;
            co_await Core::NextFrame{};
        }
    }
    // The shade is still dark here; in this class only the reset() of the next show clears it.
    State = EState::FINISH;
}

} // namespace Velbo
