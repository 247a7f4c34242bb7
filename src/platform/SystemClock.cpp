#include "platform/SystemClock.h"
