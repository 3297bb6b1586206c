/*
 * Defines the process-wide pointer to the host's user suite, null until acquired.
 */
#include "base/UserSuite.h"

const AIUserSuite* userSuite = nullptr;
