/*
 * Empty bodies let main() call the pair without a platform check.
 */
#include "app/StartupMessages.h"

void holdStartupMessages() {}

void releaseStartupMessages() {}
