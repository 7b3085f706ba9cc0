/*
 * Turns the camera's pixel size into a world rectangle and pushes it to registered listeners.
 * Update polls the pixel size and, on a change, calls ForceUpdate, which measures once through
 * GetData and hands that result to each living listener. Listeners can also call GetData
 * themselves, which needs no earlier Start.
 */
#include "ui/fit/MBScreenChangeReporter.h"

#include "core/Camera.h"
#include "core/Node.h"
#include "ui/BannerHeight.h"

namespace Velbo::UI {

Core::Camera* MBScreenChangeReporter::Cam() const {
    return MainCamera ? MainCamera : Core::Camera::main();
}

void MBScreenChangeReporter::AddListener(Reportered& listener) {
    // The weak reference to the listener's _life expires when the listener is destroyed, so the
    // raw pointer beside it is used only after checking that.
    _listners.push_back({&listener, listener._life});
}

std::vector<MBScreenChangeReporter::Reportered*> MBScreenChangeReporter::Listeners() const {
    std::vector<Reportered*> out;
    for (const Listener& l : _listners)
        if (!l.life.expired()) out.push_back(l.listener);
    return out;
}

MBScreenChangeReporter::EventData MBScreenChangeReporter::GetData() const {
    const Core::Camera* cam = Cam();
    if (!cam) return {};
    const float ownZ = node() ? node()->position().z : 0.f;
    const float camZ = cam->node() ? cam->node()->localPosition.z : 0.f;
    const float d = ownZ - camZ;
    const Core::Vector3 tr = cam->ScreenToWorldPoint(
        {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), d});
    float bottom = ShiftScreenBottomY;
    // The inset moves the lower-left pixel up before conversion: a shift of 20 with a banner of
    // 100 measures from pixel row 120, which both raises WorldBottomLeft and shortens WorldSize.
    if (ScreenRect == ESreenRect::VISIBLE) bottom += GetBannerHight();
    const Core::Vector3 bl = cam->ScreenToWorldPoint({ShiftScreenLeftXScreen, bottom, d});
    return {{tr.x - bl.x, tr.y - bl.y}, {bl.x, bl.y}};
}

void MBScreenChangeReporter::ForceUpdate() {
    const EventData data = GetData();
    const std::vector<Listener> listeners = _listners; // a listener may add or destroy others
    // Expiry is tested just before each call, so a listener destroyed by an earlier one in this
    // pass is skipped; one added during the pass waits for the next.
    for (const Listener& l : listeners)
        if (!l.life.expired()) l.listener->ScreenChanged(data);
}

void MBScreenChangeReporter::Start() {
    // Without a camera here the remembered size stays -1, so the first Update that finds one
    // reports.
    if (const Core::Camera* cam = Cam()) {
        last_screen_width = cam->pixelWidth();
        last_screen_height = cam->pixelHeight();
    }
}

void MBScreenChangeReporter::Update() {
    const Core::Camera* cam = Cam();
    if (!cam) return;
    if (cam->pixelWidth() == last_screen_width && cam->pixelHeight() == last_screen_height) return;
    ForceUpdate();
    last_screen_width = cam->pixelWidth();
    last_screen_height = cam->pixelHeight();
}

} // namespace Velbo::UI
