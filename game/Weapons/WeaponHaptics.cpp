#include "Weapons/WeaponHaptics.h"
