/*
 * Hooks an engine up to a fixed time step, pointer dispatch and a render step that ends once the
 * draw order is collected.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/widgets/PointerInput.h"
#include "core/widgets/RectTransform.h"

namespace Velbo::Headless {

// The hooks hold this object, so it must outlive the frames the engine runs.
void HeadlessPlatform::Attach(Core::Engine& engine) {
    _engine = &engine;
    engine.clock().SetFixedStep(true);
    engine.SetInputHook([this] {
        // Set before pointers are dispatched, so a Resize between frames already counts for this
        // frame's touches.
        if (Core::Camera* cam = Core::Camera::main()) cam->SetScreenSize(_width, _height);
        _engine->input().BeginFrame();
        Core::DispatchPointer(*_engine, _engine->input());
    });
    engine.SetRenderHook([this] {
        Core::SyncLayout(*_engine);
        Core::CollectDrawOrder(*_engine, _order);
    });
}

void HeadlessPlatform::RunFrame() {
    // Without an engine no frame is counted.
    if (!_engine) return;
    ++_frames;
    _engine->RunFrame(Core::Clock::FIXED_STEP);
}

} // namespace Velbo::Headless
