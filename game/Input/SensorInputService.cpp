#include "Input/SensorInputService.h"
