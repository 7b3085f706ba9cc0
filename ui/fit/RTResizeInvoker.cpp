/*
 * Carries rectangle sizes from invokers to listeners and decides when to send them. ReporteSize
 * reads the rectangle and calls SafeResize on each listener, which either runs Resize at once or
 * holds the size for OnEnable. The two automatic invokers only differ in what they poll in Update
 * before calling ReporteSize. UpdateListener rebuilds the Listeners list that ReporteSize walks.
 */
#include "ui/fit/RTResizeInvoker.h"

#include "core/Camera.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"

namespace Velbo::UI {

void RTResizeInvoker::Awake() {
    Rt();
}

Core::RectTransform* RTResizeInvoker::Rt() {
    if (!RT && node()) RT = node()->GetComponent<Core::RectTransform>();
    return RT;
}

Core::Vector2 RTResizeInvoker::GetCurrentSize() {
    return Rt() ? RT->sizeDelta : Core::Vector2{};
}

void RTResizeInvoker::ReporteSize() {
    if (!Rt()) return;
    // Read once, so all listeners get the same size; if one of them changes this rectangle, the
    // remembered size is still the one sent, and RTAutoResizeInvoker reports again next frame.
    const Core::Rect r = RT->rect();
    for (ABSMBListener* l : Listeners)
        if (l) l->SafeResize(r.width, r.height);
    _last_sd_w = r.width;
    _last_sd_h = r.height;
}

namespace {
void Collect(const Core::Node& from, const RTResizeInvoker* self,
             std::vector<RTResizeInvoker::ABSMBListener*>& out) {
    // A listener is itself an invoker, so searching its own node would find it; listing it would
    // make its reports call back into itself.
    for (auto* l : from.GetComponents<RTResizeInvoker::ABSMBListener>())
        if (l != self) out.push_back(l);
}
} // namespace

void RTResizeInvoker::UpdateListener(bool recursive) {
    // Drops the cached rectangle so it is searched for again, which also replaces one assigned by
    // hand.
    RT = nullptr;
    Rt();
    std::vector<ABSMBListener*> found;
    if (ListneresMethod == EListneresMethod::SAME_TRANSFORM)
        Collect(*node(), this, found);
    else
        for (const Core::Node* child : node()->children())
            Collect(*child, this, found);
    if (recursive)
        for (ABSMBListener* l : found)
            l->UpdateListener(true);
    Listeners = std::move(found);
}

void RTResizeInvoker::ABSMBListener::SafeResize(float p_w, float p_h) {
    if (isActiveAndEnabled()) {
        // Discards an older held size, so OnEnable cannot later apply it over this newer one.
        noactivedata.reset();
        Resize(p_w, p_h);
    } else {
        noactivedata = Core::Vector2{p_w, p_h};
    }
}

void RTResizeInvoker::ABSMBListener::OnEnable() {
    if (!noactivedata) return;
    const Core::Vector2 size = *noactivedata;
    // Cleared before Resize, so the held size is used once.
    noactivedata.reset();
    Resize(size.x, size.y);
}

void RTAutoResizeInvoker::Update() {
    if (!Rt()) return;
    const Core::Rect r = RT->rect();
    // ReporteSize stores the new size itself, which ends the difference; the -1 starting values
    // trigger the first report.
    if (r.width != _last_sd_w || r.height != _last_sd_h) ReporteSize();
}

void RTAutoScreenChange::Update() {
    const Core::Camera* cam = MainCamera ? MainCamera : Core::Camera::main();
    if (!cam) return;
    const Core::Vector2Int screen{cam->pixelWidth(), cam->pixelHeight()};
    if (screen == _last_screnn_s) return;
    ReporteSize();
    _last_screnn_s = screen;
}

} // namespace Velbo::UI
