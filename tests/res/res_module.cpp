// A module that holds nothing but the control module's resources, loaded by the tests.
#include "platform/win32.h"
