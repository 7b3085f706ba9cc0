/*
 * Shows and flips the two mute settings through MuteSwitch, a pair of functions that hides which
 * player is behind it. The icons are redrawn from the players' own answers on entering and after
 * each toggle, so the popup keeps no copy of the setting.
 */
#include "flow/MBGameSettings.h"

#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

// The functions capture the player by reference, so it must outlive the switch.
MuteSwitch MuteSwitch::Of(MBSFX& sfx) {
    return {[&sfx] { return sfx.IsMuted(); }, [&sfx](bool m) { sfx.Mute(m); }};
}

MuteSwitch MuteSwitch::Of(MBBGMusic& music) {
    return {[&music] { return music.IsMuted(); }, [&music](bool m) { music.Mute(m); }};
}

MuteSwitch MBGameSettings::sfx() const {
    // A switch set on the popup wins over the global player. With neither, the empty switch is
    // returned: it reads as not muted and its Toggle does nothing.
    if (Sfx.IsMuted || !MBSFX::Instance) return Sfx;
    return MuteSwitch::Of(*MBSFX::Instance);
}

MuteSwitch MBGameSettings::music() const {
    if (Music.IsMuted || !MBBGMusic::Instance) return Music;
    return MuteSwitch::Of(*MBBGMusic::Instance);
}

void MBGameSettings::RefreshMarks() {
    const bool sfxMuted = sfx().muted();
    const bool musicMuted = music().muted();
    if (NoSfx) NoSfx->SetActive(sfxMuted);
    if (SfxOn) SfxOn->SetActive(!sfxMuted);
    if (NoBGMusic) NoBGMusic->SetActive(musicMuted);
    if (BGMusicOn) BGMusicOn->SetActive(!musicMuted);
}

Core::Task MBGameSettings::PlayEnter() {
    ResetBlocker();
    RefreshMarks();
    State = EState::ENTER;
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

// The new setting applies before the click, so switching effects off is silent and on is heard.
void MBGameSettings::SFXClicked() {
    if (State != EState::IDLE) return;
    sfx().Toggle();
    RefreshMarks();
    Click();
}

void MBGameSettings::MusicBgClicked() {
    if (State != EState::IDLE) return;
    music().Toggle();
    RefreshMarks();
    Click();
}

} // namespace Velbo
