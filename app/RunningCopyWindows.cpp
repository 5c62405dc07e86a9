#include "app/RunningCopy.h"

#include <windows.h>

// In the Global namespace, so that a setup program started in another
// session (another user signed in, or over Remote Desktop) sees it too.
// When another user's copy already holds it, CreateMutex fails for want of
// access; that copy keeps the sign up, so nothing is lost.
RunningCopyMark::RunningCopyMark()
    : handle(CreateMutexW(nullptr, FALSE, L"Global\\" SOUNDSIZE_RUNNING_MUTEX))
{
}

RunningCopyMark::~RunningCopyMark()
{
    if (handle)
        CloseHandle(handle);
}
