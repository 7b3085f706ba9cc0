#pragma once
// The in-level settings popup: sound effects and music on or off, continue, restart and back to the
// map. It only sets State; the game screen's settings flow reads it: RETRY restarts the level, BACK
// returns to the map, XClicked closes the popup and play goes on.
#include "core/Node.h"
#include "core/Task.h"
#include "ui/popups/MBPopup.h"
#include <functional>

namespace Velbo {

class MBBGMusic;
class MBSFX;

// The mute switch of a sound player, which keeps and stores the setting itself.
struct MuteSwitch {
    std::function<bool()> IsMuted;
    std::function<void(bool)> Mute;
    bool muted() const { return IsMuted && IsMuted(); }
    void Toggle() const {
        if (IsMuted && Mute) Mute(!IsMuted());
    }
    static MuteSwitch Of(MBSFX& sfx);
    static MuteSwitch Of(MBBGMusic& music);
};

enum class GameSettingsState : int { ENTER = 0, XClicked = 1, RETRY = 2, BACK = 3, IDLE = 4 };

class MBGameSettings : public Velbo::UI::MBPopup<GameSettingsState> {
  public:
    Core::Node* NoSfx = nullptr;     // shown exactly while sound effects are muted
    Core::Node* NoBGMusic = nullptr; // shown exactly while the music is muted
    Core::Node* SfxOn = nullptr;     // the icons the marks replace (may be null)
    Core::Node* BGMusicOn = nullptr;
    MuteSwitch Sfx;   // empty: MBSFX::Instance when there is one
    MuteSwitch Music; // empty: MBBGMusic::Instance when there is one

    // Frame task: the standard entrance; ends in IDLE.
    Core::Task PlayEnter();
    void XClicked() { Act(EState::XClicked); }
    void ContinueClicked() { Act(EState::XClicked); }
    void RestartClicked() { Act(EState::RETRY); }
    void BackClicked() { Act(EState::BACK); }
    void SFXClicked();
    void MusicBgClicked();
    void RefreshMarks();

  protected:
    void BackKey() override { XClicked(); }

  private:
    MuteSwitch sfx() const;
    MuteSwitch music() const;
};

} // namespace Velbo
