/*
 * Plays looping sprite animations through tasks that wait between frames. Awake and Begin derive
 * the time per frame, Start launches the cycle, and OnEnable launches it again after the object
 * was inactive. BaseSpriteFrame runs one shared sequence and leaves showing a frame to
 * UpdateSprite, while MBMultiSpritesFrame drives several renderers, each with its own position in
 * the list.
 */
#include "ui/frames/SpriteFrames.h"

#include "core/Node.h"
#include "core/Random.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"

namespace Velbo::UI {

void BaseSpriteFrame::Awake() {
    // Duraion covers the whole loop: 2 seconds over 4 sprites give 0.5 each, and an empty list
    // gives 0 instead of dividing by zero.
    dur_per_img = sprites.empty() ? 0.f : Duraion / static_cast<float>(sprites.size());
}

void BaseSpriteFrame::Start() {
    // Until this is set OnEnable does nothing, so the first cycle is launched from here.
    _begun = true;
    Begin();
}

void BaseSpriteFrame::OnEnable() {
    // The engine ended the cycle when the object went inactive.
    if (_begun) Begin();
}

void BaseSpriteFrame::Begin() {
    // Ends a running cycle first, so two never write to the same target in turn.
    StopAllTasks();
    // Sprites may have been set after Awake, when a screen is built in code.
    dur_per_img = sprites.empty() ? 0.f : Duraion / static_cast<float>(sprites.size());
    // With no sprites no task starts; sprites added later show only after the next Begin.
    if (!sprites.empty()) _cor = StartTask(Cycle());
}

Core::Task BaseSpriteFrame::Cycle() {
    // The index is local to the task, so each restart begins with the first sprite.
    std::size_t i = 0;
    for (;;) {
        UpdateSprite(sprites[i]);
        i = (i + 1) % sprites.size();
        co_await Core::Seconds{dur_per_img};
    }
}

void MBSpriteFrame::UpdateSprite(const std::string& sprite) {
    if (!_sprite_renderer) _sprite_renderer = node()->GetComponent<Core::SpriteRenderer>();
    if (_sprite_renderer) _sprite_renderer->sprite = sprite;
}

void MBImageSpriteFrame::UpdateSprite(const std::string& sprite) {
    if (!_image) {
        _image = node()->GetComponent<Core::UIImage>();
        // Set only when the image is first found, so a later change to it from elsewhere is kept.
        if (_image) _image->preserveAspect = true;
    }
    if (_image) _image->sprite = sprite;
}

void MBMultiSpritesFrame::Awake() {
    dur_per_img = Sprites.empty() ? 0.f : Duraion / static_cast<float>(Sprites.size());
}

void MBMultiSpritesFrame::Start() {
    const int n = static_cast<int>(Sprites.size());
    // One random starting index per renderer, so they need not show the same sprite together.
    _sIdxs.clear();
    for (std::size_t i = 0; i < SpriteRenderers.size(); ++i)
        _sIdxs.push_back(Core::Random::Look().Range(0, n));
    _begun = true;
    Begin();
}

void MBMultiSpritesFrame::OnEnable() {
    // The indices are not drawn again, so each renderer goes on from where it stopped.
    if (_begun) Begin();
}

void MBMultiSpritesFrame::Begin() {
    StopAllTasks();
    dur_per_img = Sprites.empty() ? 0.f : Duraion / static_cast<float>(Sprites.size());
    if (!Sprites.empty()) _cor = StartTask(Cycle());
}

Core::Task MBMultiSpritesFrame::Cycle() {
    for (;;) {
        // Bounded by both lists: a renderer added after Start has no index and is left alone.
        for (std::size_t i = 0; i < SpriteRenderers.size() && i < _sIdxs.size(); ++i) {
            if (SpriteRenderers[i]) SpriteRenderers[i]->sprite = Sprites[static_cast<std::size_t>(_sIdxs[i])];
            // Advances even for a null renderer and wraps at the end: with 4 sprites, 3 is
            // followed by 0.
            _sIdxs[i] = (_sIdxs[i] + 1) % static_cast<int>(Sprites.size());
        }
        co_await Core::Seconds{dur_per_img};
    }
}

} // namespace Velbo::UI
