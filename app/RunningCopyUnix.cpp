/*
 * Both members are defaulted, so handle keeps its null initialiser.
 */
#include "app/RunningCopy.h"

RunningCopyMark::RunningCopyMark() = default;

RunningCopyMark::~RunningCopyMark() = default;
