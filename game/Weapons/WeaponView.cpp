#include "Weapons/WeaponView.h"
