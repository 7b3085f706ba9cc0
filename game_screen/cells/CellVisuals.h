#pragma once
// The scene components that draw board items: plain sprites, a brick with its hint overlay, and
// the four animated visuals of the big obstacles. The visual pool builds them; items reach them
// through their visual handle.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Enums.h"
#include "core/Animator.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/render/SpriteRenderer.h"

namespace Velbo {

class MBOnlySpriteBrick : public Core::Component {
  public:
    void Awake() override;
    // A new sprite also resets the scale to one cell; the same sprite again changes nothing.
    void SetSprite(std::string_view sprite);
    void SetColor(Core::Color rgba);
    void SetSorting(int sort);
    int GetSorting() const;
    Core::SpriteRenderer* Renderer() const { return _sr; }

    float CellWorldSize = 1.f;

  private:
    Core::SpriteRenderer* _sr = nullptr;
};

// A brick and its overlay (the hint), the overlay on a child drawn one above the brick.
class MBTwoSpriteBrick : public Core::Component {
  public:
    void Awake() override;
    void SetTopSprite(std::string_view sprite) { _top->SetSprite(sprite); }
    void SetUnderSprite(std::string_view sprite) { _under->SetSprite(sprite); }
    void SetTopColor(Core::Color rgba) { _top->SetColor(rgba); }
    void SetUnderColor(Core::Color rgba) { _under->SetColor(rgba); }
    void SetUnderPos(Core::Vector2 pos);
    void SetSorting(int sort);
    int GetSorting() const { return _top->GetSorting(); }
    MBOnlySpriteBrick& Top() const { return *_top; }
    MBOnlySpriteBrick& Under() const { return *_under; }

  private:
    MBOnlySpriteBrick* _top = nullptr;
    MBOnlySpriteBrick* _under = nullptr;
};

// Shared by the two stands: a hit plays HIT_STATE once at a time, with a short squash.
class MBHitStand : public Core::Component {
  public:
    bool InHitAnimation() const { return _inHitAnimation; }
    void Update() override;

  protected:
    void buildAnimator(const char* hitState, const char* idleState);
    void startHitAnimation();
    Core::Task hitAnimation();

    Core::Node* _body = nullptr; // the parts, squashed by a hit
    Core::Animator* _animator = nullptr;
    std::string _hitState;
    bool _inHitAnimation = false;
};

// The nine-hit big item: a stand with one can per hit point left, three by three.
class MBStandWood : public MBHitStand {
  public:
    static constexpr const char* HIT_STATE = "cans_stand_hit";
    static constexpr int ITEMS = 9;

    void Awake() override;
    void Init();
    void SetSorting(int sort);
    // Hides every can i >= hp still shown and answers their positions in `space`'s coordinates;
    // the list is shared by every stand and reused by the next hit.
    const std::vector<Core::Vector2>& Hit(int hp, const Core::Node* space);
    int ItemsShown() const;

    Core::SpriteRenderer* Stand = nullptr;
    std::array<Core::SpriteRenderer*, ITEMS> Items{};

  private:
    static std::vector<Core::Vector2> _pos;
};

// The four-colour big item: a stand with a red, yellow, blue and green bottle.
class MBMagicBottlesStand : public MBHitStand {
  public:
    static constexpr const char* HIT_STATE = "magic_stand_hit";

    void Awake() override;
    void Init();
    void SetSorting(int sort);
    // RED, YELLOW, BLUE and GREEN hide their bottle; other colours hide none.
    void Hit(ECOLOR clr);

    Core::SpriteRenderer* BG = nullptr;
    Core::SpriteRenderer* Blue = nullptr;
    Core::SpriteRenderer* Green = nullptr;
    Core::SpriteRenderer* Red = nullptr;
    Core::SpriteRenderer* Yellow = nullptr;
};

// Shared by the chest and the case: a start, an open and a close state, each with its sprite.
class MBTwoStateCase : public Core::Component {
  public:
    void Update() override;
    void SetSorting(int sort);
    const std::string& State() const;

  protected:
    void build(std::string start, std::string open, std::string close, std::string closedSprite,
               std::string openSprite);
    void play(bool open);

    Core::Node* _body = nullptr; // the parts, popped as it opens or closes
    Core::Animator* _animator = nullptr;
    std::vector<Core::SpriteRenderer*> _srs;
    std::string _start, _open, _close, _closedSprite, _openSprite;
};

class MBOnOffChest : public MBTwoStateCase {
  public:
    static constexpr const char* START = "chest_onoff_start";
    static constexpr const char* OPEN = "chest_onoff_open";
    static constexpr const char* CLOSE = "chest_onoff_close";

    void Awake() override;
    void Init();
    // Opens or closes, and asks for the chest's effect at its local position.
    void PlayOnOff(bool flag);

    std::function<void(Core::Vector2 local, bool open)> OnToggled;
};

class MBOpenClose : public MBTwoStateCase {
  public:
    static constexpr const char* START = "open_close_start";
    static constexpr const char* OPEN = "open_close_open";
    static constexpr const char* CLOSE = "open_close_close";

    void Awake() override;
    void Init();
    void PlayOpenClose(bool flag);
};

} // namespace Velbo
