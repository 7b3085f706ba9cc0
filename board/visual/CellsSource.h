#pragma once
// Hands out the visual of every item kind with its sprites set, and answers the sprite of an item
// whose look changes with its hit points. Works over any visual pool; sprites are theme names
// (the fields below, colour variants as "Bricks.ORANGE").
#include <array>
#include <string>
#include <string_view>

#include "board/BoardGeometry.h"
#include "board/BugReport.h"
#include "board/visual/IVisualPool.h"

namespace Velbo {

// A sprite per colour. YELLOW, PURPLE, BLUE, ORANGE and GREEN give their own; any other value the
// red one.
class ColorsSprites {
  public:
    explicit ColorsSprites(std::string_view prefix);
    std::string_view Get(ECOLOR c) const;

  private:
    std::array<std::string, 6> _names;
};

// Where an item puts its visual relative to its cell's lower-left corner; s = cell size.
struct DisplayOffsets {
    Core::Vector2 ShiftBricksPos;    // (0.5 s, 0.6 s)
    Core::Vector2 ShiftRocketH;      // (0.5 s, 0.5 s)
    Core::Vector2 ShiftRocketV;      // (0.5 s, 0.5 s)
    Core::Vector2 ShiftBomb;         // (0.5 s, 0.5 s)
    Core::Vector2 ShiftByCellOnly;   // (0.5 s, 0.5 s)
    Core::Vector2 ShiftBigWithExtra; // (s, 1.1 s): middle of a 2 x 2 item, 0.1 cell higher

    static DisplayOffsets For(float s);
};

class CellsSource {
  public:
    explicit CellsSource(IVisualPool& pool, BugReport bug = {}, float cellWorldSize = CELL_WORLD_SIZE);

    IVisualPool& Pool() { return _pool; }
    const DisplayOffsets& Offsets() const { return _offsets; }
    float CellWorldSize() const { return _s; }

    VisualRef ProvideColorBrick(ECOLOR clr); // two-sprite: brick, hint 0.1 cell below
    VisualRef ProvideMultiHit();             // two-sprite: background, item
    VisualRef ProvideBomb();
    VisualRef ProvideColorBall(ECOLOR clr);
    VisualRef ProvideRocket(EROCKET_DIRECTION direction); // no sprite for another direction
    VisualRef ProvideBrickGlow(const IVisualHandle* parent);
    VisualRef ProvideHitAndRescueVisual();
    VisualRef ProvideHitAndRescueGoal();
    VisualRef ProvideCloseOpenGoal();
    VisualRef ProvideMultiHitGoal();
    VisualRef ProvideBig9Goal();
    VisualRef ProvideBaloon();
    VisualRef ProvideBaloon(ECOLOR clr);
    VisualRef ProvideBubble();
    VisualRef ProvideToy();
    VisualRef ProvideSpread();
    VisualRef ProvideWrapJelly();
    VisualRef ProvideStrongFish();
    VisualRef ProvideBoxMetal();
    VisualRef ProvideBox(int hit_points);
    VisualRef ProvideBox(ECOLOR clr, int hit_points);
    VisualRef ProvideTwoHits();
    VisualRef ProvideThreeHits();
    VisualRef ProvideSandcastle();
    VisualRef ProvideBubblesMaker();
    VisualRef ProvideFallingAfterHit();
    VisualRef ProvideStandWood();
    VisualRef ProvideMagicStand();
    VisualRef ProvideOnOff();
    VisualRef ProvideOpenClose();
    // The combination marker, a child of the booster's visual.
    VisualRef ProvideMultiBoost(const IVisualHandle& booster);

    // Sprites by hit points left; an unexpected count is reported ("box_hp", "th_hp", "trh_hp",
    // "sc_hp") and answered with a fallback.
    std::string_view GetBoxSprite(int hit_points) const;
    std::string_view GetColoredBoxeSprites(int hit_points, ECOLOR clr) const;
    std::string_view GetTWoHitsSprites(int hit_points) const;
    std::string_view GetThreeHitsSprite(int hit_points) const;
    std::string_view GetSandcastleSprite(int hit_points) const;
    std::string_view GetColorballSprite(ECOLOR clr) const { return ColorBallSprites.Get(clr); }

    // The hint overlay of a brick's two-sprite visual.
    void updateHint(IVisualHandle& mb, ECOLOR clr) const;
    void updateHintForRocket(IVisualHandle& mb, ECOLOR clr) const;
    void updateHintForBomb(IVisualHandle& mb, ECOLOR clr) const;
    void updateHintForColorball(IVisualHandle& mb, ECOLOR clr) const;

    // Sprite names.
    static constexpr std::string_view BrickGlow = "BrickGlow";
    static constexpr std::string_view RocketVSprite = "RocketVSprite";
    static constexpr std::string_view RocketHSprite = "RocketHSprite";
    static constexpr std::string_view BombSprite = "BombSprite";
    static constexpr std::string_view BaloonSprite = "BaloonSprite";
    static constexpr std::string_view BubbleSprite = "BubbleSprite";
    static constexpr std::string_view Toy1Sprite = "Toy1Sprite";
    static constexpr std::string_view Box = "Box";
    static constexpr std::string_view Box2 = "Box2";
    static constexpr std::string_view Box3 = "Box3";
    static constexpr std::string_view HitAndRescue = "HitAndRescue";
    static constexpr std::string_view HitAndRescueGoal = "HitAndRescueGoal";
    static constexpr std::string_view OpenCloseGoal = "OpenCloseGoal";
    static constexpr std::string_view Big9Goal = "GoalIcon.BIG_9_HIT";
    static constexpr std::string_view TwoHits1 = "TwoHits1";
    static constexpr std::string_view TwoHits2 = "TwoHits2";
    static constexpr std::string_view ThreeHits1 = "ThreeHits1";
    static constexpr std::string_view ThreeHits2 = "ThreeHits2";
    static constexpr std::string_view ThreeHits3 = "ThreeHits3";
    static constexpr std::string_view Spread = "Spread";
    static constexpr std::string_view Sandcastle1 = "Sandcastle1";
    static constexpr std::string_view Sandcastle2 = "Sandcastle2";
    static constexpr std::string_view Sandcastle3 = "Sandcastle3";
    static constexpr std::string_view WrapJellySprite = "WrapJellySprite";
    static constexpr std::string_view StrongFishSprite = "StrongFishSprite";
    static constexpr std::string_view BoxMetal = "BoxMetal";
    static constexpr std::string_view BubblesMakerOn = "BubblesMakerOn";
    static constexpr std::string_view BubblesMakerOff = "BubblesMakerOff";
    static constexpr std::string_view FallingAfterHit1 = "FallingAfterHit1";
    static constexpr std::string_view FallingAfterHit2 = "FallingAfterHit2";
    static constexpr std::string_view MultiHitBG = "MultiHitBG";
    static constexpr std::string_view MultiHitItem = "MultiHitItem";

    const ColorsSprites Bricks{"Bricks"};
    const ColorsSprites Hints{"Hints"};
    const ColorsSprites RocketHint{"RocketHint"};
    const ColorsSprites BombtHint{"BombtHint"};
    const ColorsSprites ColorballHint{"ColorballHint"};
    const ColorsSprites ColorBallSprites{"ColorBallSprites"};
    const ColorsSprites ColoredBaloonSprite{"ColoredBaloonSprite"};
    const ColorsSprites ColoredBoxs{"ColoredBoxs"};
    const ColorsSprites ColoredBoxs2{"ColoredBoxs2"};
    const ColorsSprites ColoredBoxs3{"ColoredBoxs3"};

  private:
    VisualRef sprite(std::string_view name, const IVisualHandle* parent = nullptr);

    IVisualPool& _pool;
    BugReport _bug;
    float _s;
    DisplayOffsets _offsets;
};

} // namespace Velbo
