/*
 * Connects a component to its object and scene: accessors and routine calls are forwarded through
 * owner_, so they need an attached component. SetEnabled and IsActiveAndEnabled also work without
 * an owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace vk {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const Time& Component::time() const { return owner_->scene().time(); }

void Component::SetEnabled(bool value)
{
    if (enabled_ == value)
        return;
    // Stored before the scene is told, so the scene finds the new value; an unattached component
    // only keeps the flag.
    enabled_ = value;
    if (owner_)
        owner_->scene().UpdateEnabledState(*this);
}

bool Component::IsActiveAndEnabled() const
{
    if (!enabled_ || !owner_ || IsDestroyPending() || !owner_->activeInHierarchy())
        return false;
    // Destroying an object (or an ancestor) counts from the call, as destroying the component does.
    for (const Transform* t = &owner_->transform(); t; t = t->parent())
        if (t->gameObject().IsDestroyPending())
            return false;
    return true;
}

std::string Component::TypeName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw name if demangling fails. The demangled text is malloc'd, so it is
    // copied before being freed.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so "vk::Component" becomes "Component".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineId id) const { return scene().IsRoutineRunning(id); }

} // namespace vk
