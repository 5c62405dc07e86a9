#include "app/StartupWarmUp.h"

// On Windows Qt asks the system for its fonts (there is no fontconfig to
// read) and there is no session bus: nothing is worth starting early.

StartupWarmUp::StartupWarmUp() = default;

StartupWarmUp::~StartupWarmUp() = default;

void StartupWarmUp::applicationReady() {}

void StartupWarmUp::waitForFonts() {}

void StartupWarmUp::finish() {}

void StartupWarmUp::run() {}
