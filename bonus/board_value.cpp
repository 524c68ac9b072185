#include "bonus/board_value.h"

// BoardValue is a plain value holder; the marker reads it on contact.
