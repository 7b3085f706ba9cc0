// The settings popup: each button's state, only from IDLE, the back key, and the sound switches,
// which the sound players store, shown by the marks, applied before the click is played.
#include <map>
#include <memory>

#include "core/audio/AudioSource.h"
#include "core/audio/HeadlessAudioBackend.h"
#include "flow/MBGameSettings.h"
#include "flow/tests/PopupsFixture.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "storage/VBStorage.h"

namespace Velbo::FlowTest {
namespace {

using EState = MBGameSettings::EState;

// Fixture with real sound players on a headless backend, so a tap on a switch goes through the
// popup to the player and on to the store, where the tests read it back. The popup's sound
// requests are logged in asked instead of being played.
class SettingsPopup : public PopupsFixture {
  protected:
    SettingsPopup() {
        auto backend = std::make_unique<Core::HeadlessAudioBackend>(
            Core::ClipLengths{{"Click", 0.1f}, {"PopupIn", 0.3f}, {"Game1", 8.f}});
        Core::Audio::SetBackend(std::move(backend));
        Core::Node* sound = root.CreateChild("Sound");
        sfx = sound->AddComponent<MBSFX>(
            std::vector<Core::AudioSource*>{sound->AddComponent<Core::AudioSource>()},
            std::map<std::string, std::vector<std::string>, std::less<>>{}, record.SFXMuted, looks);
        music = sound->AddComponent<MBBGMusic>(*sound->AddComponent<Core::AudioSource>(),
                                               std::vector<std::string>{"Game1"}, record.BGMusicMuted, looks);
        // Each clip asked for, with whether the effects were muted at that moment.
        popups->Sounds = [this](std::string_view clip) {
            // The mute flag is copied at the moment of the request, so an entry tells whether the
            // switch was applied before or after the click was asked for.
            asked.push_back({std::string(clip), sfx->IsMuted()});
        };
        popup = popups->GameSettings;
        platform.RunFrame();
    }
    ~SettingsPopup() override {
        // This runs before the base fixture is destroyed, so the nodes still exist. The players
        // are switched off while the backend is still set, as the next line takes it away from
        // them.
        root.Find("Sound")->SetActive(false);
        Core::Audio::SetBackend(nullptr);
    }
    // Brings the popup to the state in which its buttons answer. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    void OpenIdle() {
        popup->node()->SetActive(true);
        popup->StartTask(popup->PlayEnter());
        Frames(ENTRANCE_FRAMES);
        ASSERT_EQ(popup->State, EState::IDLE);
    }
    Core::Button* Button(const char* name) const { return ButtonIn(popup->PopupContainer, name); }
    // The last thing asked for was a click, with the effects on.
    bool ClickHeard() const { return !asked.empty() && asked.back().clip == "Click" && !asked.back().muted; }

    struct Asked {
        std::string clip;
        bool muted;
    };
    // In order of request. A test that opens the popup more than once clears it between rounds if
    // it expects silence on the next entrance.
    std::vector<Asked> asked;
    // Writes through to the fixture's store, which is why the tests can check the raw keys there.
    VBStorage record{store};
    Core::RandomSource looks{5};
    MBSFX* sfx = nullptr;
    MBBGMusic* music = nullptr;
    MBGameSettings* popup = nullptr;
};

TEST_F(SettingsPopup, EachButtonSetsItsStateOnlyFromIdle) {
    struct Case {
        const char* button;
        EState state;
    };
    for (const Case& c : {Case{"Continue", EState::XClicked}, Case{"Close", EState::XClicked},
                          Case{"Restart", EState::RETRY}, Case{"Back", EState::BACK}}) {
        popup->node()->SetActive(true);
        popup->StartTask(popup->PlayEnter());
        // Called directly rather than tapped, so it is the state check inside each handler that is
        // tested, not whether a tap lands on a moving button.
        popup->ContinueClicked();
        popup->RestartClicked();
        popup->BackClicked();
        popup->XClicked();
        popup->SFXClicked();
        EXPECT_EQ(popup->State, EState::ENTER) << c.button;
        EXPECT_TRUE(asked.empty()) << "no click while entering";
        EXPECT_FALSE(sfx->IsMuted()) << "the switches wait for the entrance too";
        Frames(ENTRANCE_FRAMES);
        Tap(Button(c.button));
        EXPECT_EQ(popup->State, c.state) << c.button;
        EXPECT_TRUE(ClickHeard()) << c.button;
        // The next round again expects no request during its entrance, so this round's click must
        // not remain.
        asked.clear();
        popup->node()->SetActive(false);
    }
}

TEST_F(SettingsPopup, TheBackKeyContinuesOnlyOnceEntered) {
    popup->node()->SetActive(true);
    popup->StartTask(popup->PlayEnter());
    Back();
    EXPECT_EQ(popup->State, EState::ENTER);
    Frames(ENTRANCE_FRAMES);
    Back();
    EXPECT_EQ(popup->State, EState::XClicked);
}

TEST_F(SettingsPopup, EffectsToggleIsStoredShownAndSilentWhenSwitchedOff) {
    OpenIdle();
    Tap(Button("Sfx"));
    EXPECT_TRUE(sfx->IsMuted());
    EXPECT_EQ(store.GetInt(std::string(VBStorage::KEY_SFX_MUTED)), 1);
    EXPECT_TRUE(popup->NoSfx->activeSelf());
    EXPECT_FALSE(popup->SfxOn->activeSelf());
    // The click is asked for even when switching off. It counts as silent because the effects were
    // already muted by then: one entry, with muted set to true.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(ClickHeard()) << "switching effects off is silent";

    Tap(Button("Sfx"));
    EXPECT_FALSE(sfx->IsMuted());
    EXPECT_EQ(store.GetInt(std::string(VBStorage::KEY_SFX_MUTED)), 0);
    EXPECT_FALSE(popup->NoSfx->activeSelf());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(ClickHeard()) << "switching them on is heard";
    EXPECT_EQ(popup->State, EState::IDLE);
}

TEST_F(SettingsPopup, MusicToggleIsStoredAndTheMarksShowTheStoredSettingsOnOpening) {
    OpenIdle();
    Tap(Button("Music"));
    EXPECT_TRUE(music->IsMuted());
    EXPECT_EQ(store.GetInt(std::string(VBStorage::KEY_BG_MUSIC_MUTED)), 1);
    EXPECT_TRUE(popup->NoBGMusic->activeSelf());
    EXPECT_FALSE(popup->NoSfx->activeSelf());
    EXPECT_TRUE(ClickHeard()) << "muting the music leaves the effects on";
    popup->node()->SetActive(false);

    // Set elsewhere (a second run reads it back) and the popup opens showing it.
    sfx->Mute(true);
    OpenIdle();
    EXPECT_TRUE(popup->NoSfx->activeSelf());
    EXPECT_TRUE(popup->NoBGMusic->activeSelf());
    // A second record over the same store can only know the values if the first one really wrote
    // them, not just kept them in memory.
    VBStorage again(store);
    EXPECT_TRUE(again.SFXMuted.Value);
    EXPECT_TRUE(again.BGMusicMuted.Value);
}

} // namespace
} // namespace Velbo::FlowTest
