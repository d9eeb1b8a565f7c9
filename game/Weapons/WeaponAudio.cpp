#include "Weapons/WeaponAudio.h"
