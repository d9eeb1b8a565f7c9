#include "Input/RangeGestureInput.h"
