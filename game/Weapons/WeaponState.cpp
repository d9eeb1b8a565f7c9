#include "Weapons/WeaponState.h"
