#include "Targets/TargetSystem.h"

#include "Targets/Target.h"
#include "engine/core/Scene.h"

namespace velkaro {

void TargetSystem::ResetTargets()
{
    // Targets taken down are inactive, so look among inactive ones too.
    for (Target* target : scene().FindObjectsOfType<Target>(true))
        if (target->targetSystem.Get() == this)
            target->gameObject()->SetActive(true);
}

} // namespace velkaro
