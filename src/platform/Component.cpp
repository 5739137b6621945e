/*
 * Turns changes of a component's enabled flag into engine dispatch changes, and forwards delayed
 * calls by operation name to the engine, which is reached through the owning object.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Nabtopia::Platform {

Component::~Component() {
    // A component freed without going through Destroy (its object's teardown) must
    // still leave the dispatch lists.
    if (effective_ && owner_ && owner_->engine()) owner_->engine()->OnComponentEffective(*this, false);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine* e = owner_ ? owner_->engine() : nullptr;
    // With no engine, an inactive object or a pending destroy, only the flag changes and no hook
    // runs from here.
    if (!e || !owner_->activeInHierarchy() || destroyPending()) return;
    if (enabled && !effective_) {
        if (!awoken_) {
            // Set before the call, so that a SetEnabled inside Awake cannot run Awake again.
            awoken_ = true;
            Awake();
        }
        // Awake may itself call SetEnabled: after false, enabled_ is false and nothing is
        // reported; after false then true, the nested call has already reported it.
        if (enabled_ && !effective_) e->OnComponentEffective(*this, true);
    } else if (!enabled && effective_) {
        e->OnComponentEffective(*this, false);
    }
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // Needs an owner; without an engine the request is dropped.
    if (Engine* e = owner_->engine()) e->ScheduleInvoke(*this, operation, delaySeconds, 0.0);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    if (Engine* e = owner_->engine()) e->ScheduleInvoke(*this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    if (Engine* e = owner_->engine()) e->CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view operation) {
    if (Engine* e = owner_->engine()) e->CancelInvokes(*this, operation, false);
}

bool Component::IsInvoking(std::string_view operation) const {
    Engine* e = owner_->engine();
    return e && e->HasInvoke(*this, operation);
}

}  // namespace Nabtopia::Platform
