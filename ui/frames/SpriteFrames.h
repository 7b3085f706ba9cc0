#pragma once
// Frame-by-frame sprite animation: a sprite renderer or a UI image steps through a list of sprites in
// a loop, Duraion seconds (scaled time) for one pass; or several renderers do so out of phase.
//
// What a caller may rely on:
// - dur_per_img = Duraion / number of sprites, set in Awake and again whenever the cycle starts (a
//   screen built in code fills the sprites after Awake); an empty list shows nothing and runs no cycle.
// - Start begins the cycle with the first sprite, at once; each sprite shows for dur_per_img.
// - Enabling the component again after its cycle began once restarts it from the first sprite
//   (MBMultiSpritesFrame: with the indexes each renderer had reached); while disabled nothing steps.
// - MBMultiSpritesFrame gives each renderer a random start index from the look source.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Task.h"

namespace Core {
class SpriteRenderer;
class UIImage;
} // namespace Core

namespace Velbo::UI {

class BaseSpriteFrame : public Core::Component {
  public:
    std::vector<std::string> sprites;
    float Duraion = 1.f;
    float dur_per_img = 0.f;

    virtual void UpdateSprite(const std::string& sprite) = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    Core::Task Cycle();
    void Begin();
    Core::TaskHandle _cor;
    bool _begun = false;
};

class MBSpriteFrame : public BaseSpriteFrame {
  public:
    void UpdateSprite(const std::string& sprite) override;

  private:
    Core::SpriteRenderer* _sprite_renderer = nullptr;
};

class MBImageSpriteFrame : public BaseSpriteFrame {
  public:
    void UpdateSprite(const std::string& sprite) override;

  private:
    Core::UIImage* _image = nullptr;
};

class MBMultiSpritesFrame : public Core::Component {
  public:
    std::vector<std::string> Sprites;
    std::vector<Core::SpriteRenderer*> SpriteRenderers;
    float Duraion = 1.f;
    float dur_per_img = 0.f;

    // The next sprite index of each renderer.
    const std::vector<int>& NextIndexes() const { return _sIdxs; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    Core::Task Cycle();
    void Begin();
    Core::TaskHandle _cor;
    bool _begun = false;
    std::vector<int> _sIdxs;
};

} // namespace Velbo::UI
