#include "Input/VolumeButtonInput.h"
