#pragma once
// The two chest buttons of the map (stars towards a chest, levels towards a chest). Each shows its
// progress while filling and a shaking chest with its "open" text once it can be collected.
#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"

namespace Core {
class Button;
class Node;
class Slider;
class Text;
} // namespace Core

namespace Velbo {

class LevelReachedFeature;
class StarsReachedFeature;

class MBChestButton : public Core::Component {
  public:
    Core::Button* Btn = nullptr;
    Core::Node* Chest = nullptr;
    Core::Node* OpenText = nullptr;
    Core::Node* OnProgress = nullptr; // shown while filling
    Core::Node* CanCollect = nullptr; // shown when ready
    // The shake's strength in the chest's units.
    float ShakeStrength = 0.05f;

    void Awake() override;
    void OnEnable() override;

    // Ready: shows CanCollect and keeps the chest shaking; not ready: OnProgress, chest at rest.
    void UpdateCanCollect(bool flag);
    bool IsShaking() const;
    virtual void SyncProgress() = 0;

  private:
    Core::Task shakeCanOpen();
    void restPositions();

    Core::TaskHandle _shakeCanOpenCor;
    Core::Vector3 _chestPos;
    Core::Vector3 _openText;
};

class MBStarChestButton : public MBChestButton {
  public:
    Core::Text* TxtProgress = nullptr;
    Core::Slider* Slider = nullptr;
    Core::Node* Star = nullptr; // where the flying stars land
    // Null: the player's star chest.
    StarsReachedFeature* Feature = nullptr;

    void Awake() override;
    void SyncProgress() override;
    // The slider to v (clamped by it) and "{0}/{1}".
    void UpdateProgress(int v);

  private:
    StarsReachedFeature& feature() const;
};

class MBLevelReachedBtn : public MBChestButton {
  public:
    Core::Text* LevelText = nullptr;
    // Null: the player's level chest.
    LevelReachedFeature* Feature = nullptr;

    void SyncProgress() override;
    // "Reached\nLevel {0}".
    void UpdateProgress(int lvl);

  private:
    LevelReachedFeature& feature() const;
};

} // namespace Velbo
