#include "Weapons/WeaponController.h"
