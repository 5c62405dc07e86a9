#pragma once

// Marks this process as a running copy of the calculator for as long as the
// object lives, so that the Windows setup program and uninstaller can find
// it before they replace or remove its files: a named mutex, Windows' usual
// sign (its name, SOUNDSIZE_RUNNING_MUTEX, is shared with the installer's
// script). Elsewhere the package manager needs no such sign: it does nothing.
class RunningCopyMark
{
public:
    RunningCopyMark();
    ~RunningCopyMark();
    RunningCopyMark(const RunningCopyMark &) = delete;
    RunningCopyMark &operator=(const RunningCopyMark &) = delete;

private:
    void *handle = nullptr;
};
