#pragma once
// What the level-end flows ask of the popups they open. Buttons act only in IDLE and only change
// the state; the flow that opened a popup polls GetState() every frame.
namespace Velbo {

class ILevelLosePopup {
  public:
    enum class State { ENTER, IDLE, QUIT, CONTINUE_CLICKED };
    virtual ~ILevelLosePopup() = default;
    // The price of five more moves, shown on the continue button.
    virtual void SetData(int mm_cost) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual State GetState() const = 0;
};

class ILevelWonPopup {
  public:
    enum class State { ENTER, IDLE, CONTINUE_CLICKED };
    virtual ~ILevelWonPopup() = default;
    virtual void Show(int stars, int score) = 0;
    virtual void Hide() = 0;
    virtual State GetState() const = 0;
};

} // namespace Velbo
