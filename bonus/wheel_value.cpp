#include "bonus/wheel_value.h"

// WheelValue is a plain value holder; the wheel reads it on contact.
