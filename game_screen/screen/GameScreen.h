#pragma once
// The game screen's scene, built in code: the layout with its camera, the board frame with its
// background, cell container and effects, the bars (level, moves, goal slots, booster buttons),
// the sound players, an end card, and the MBGame controller over them.
//
//   auto screen = GameScreen::Create(engine, 540, 960);
//   DataCenter::Instance().CurrentGameData.Level = level;
//   screen->Game().Seed = 7;
//   screen->Game().StartTask(screen->Game().BeforeEnter());
#include <memory>
#include <string>

namespace Core {
class Camera;
class Engine;
class Node;
class Text;
} // namespace Core

namespace Velbo {

namespace Hud {
class MBHudLayout;
}

class EndCardPopup;
class GameScreenLayout;
class MBGame;
class MBMagicTimeFireworks;

class GameScreen {
  public:
    static std::unique_ptr<GameScreen> Create(Core::Engine& engine, int pixelWidth, int pixelHeight);
    ~GameScreen();

    MBGame& Game() { return *_game; }
    Core::Camera& Camera();
    GameScreenLayout& Layout() { return *_layout; }
    Core::Node& Root() { return *_root; }
    // The bars' pixel space (one unit a screen pixel, origin top-left, y down) and the rules that
    // place what hangs in it; a piece added there by others follows the window with its own rule.
    Core::Node& HudNode() { return *_hud; }
    Hud::MBHudLayout& HudLayout() { return *_hudLayout; }

    // Shows the card that ends a level: a title and a line under it (the buttons the level-end
    // flows put on it stay). Hidden by HideEndCard.
    void ShowEndCard(const std::string& title, const std::string& text);
    void HideEndCard();
    bool EndCardShown() const;
    // The card as the level-end flows' popups, and the fireworks after a win.
    EndCardPopup& EndCard() { return *_endPopup; }
    MBMagicTimeFireworks& Fireworks() { return *_fireworks; }

  private:
    GameScreen() = default;
    void buildHud(float pixelWidth, float pixelHeight);
    void placeHud();
    // The window took a new size: the bars, their contents and the popups over them follow.
    void relayout(int pixelWidth, int pixelHeight);

    std::unique_ptr<GameScreenLayout> _layout;
    std::unique_ptr<Core::Node> _root; // the bars, sounds and the controller, in screen pixels
    Core::Node* _hud = nullptr;
    Hud::MBHudLayout* _hudLayout = nullptr;
    EndCardPopup* _endPopup = nullptr;
    MBMagicTimeFireworks* _fireworks = nullptr;
    MBGame* _game = nullptr;
};

} // namespace Velbo
