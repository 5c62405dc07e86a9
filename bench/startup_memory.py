#!/usr/bin/python3
"""Start-up time and peak memory of the calculator beside a minimal Qt
Widgets program (bench/minimal_window), on a virtual X display: the Linux
build, or the Windows build under Wine when the build folder holds
soundsize.exe (run through scripts/bench-windows.sh, which sets up Wine).

Time runs from launch until the window's first full frame is on the display:
from the window's MapNotify on, its pixels are read again and again until
they have not changed for half a second, and the time is that of the first
reading that already showed the final picture. (A window can be mapped
before its fonts are loaded, so the time of mapping flatters a program that
paints late.) Memory is the peak resident set of the process, read from
wait4() after the window is closed. Runs of the two programs alternate; the
medians and their ratios are printed.

Under Wine, the prefix is started once beforehand and its server kept
running, so that each run is the program's own start-up, not Wine's.

Usage: bench/startup_memory.py [build-dir] [runs]   (needs Xvfb, python3-xlib)
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from close_window import close_window  # noqa: E402

TIME_TARGET = 1.10
MEMORY_TARGET = {"linux": 1.08, "windows": 1.10}
SETTLED_SECONDS = 0.5


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    # Xvfb writes its display's number once it listens: 30 seconds at most.
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        if not select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))[0]:
            server.kill()
            raise RuntimeError("Xvfb did not start within 30 seconds")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def one_run(command, environment):
    connection = display.Display(environment["DISPLAY"])
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()

    started = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stderr=subprocess.DEVNULL)
    while True:
        event = connection.next_event()
        if event.type == X.MapNotify and is_program_window(event.window):
            window = event.window
            break
    painted = first_full_frame(window)
    close_window(connection, window)
    deadline = time.time() + 10
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        if time.time() > deadline:
            process.send_signal(signal.SIGKILL)
            pid, status, usage = os.wait4(process.pid, 0)
            break
        time.sleep(0.01)
    connection.close()
    return (painted - started) * 1000.0, usage.ru_maxrss / 1024.0


def is_program_window(window):
    """The program's own window, not one of the small or input-only windows
    that Wine maps for itself."""
    try:
        if window.get_attributes().win_class != X.InputOutput:
            return False
        geometry = window.get_geometry()
    except Exception:  # gone already
        return False
    return geometry.width >= 100 and geometry.height >= 100


def first_full_frame(window):
    """When the window first showed the picture it settles on."""
    geometry = window.get_geometry()
    readings = []  # (time, pixels) at each change
    last_change = time.perf_counter()
    while time.perf_counter() - last_change < SETTLED_SECONDS:
        pixels = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        now = time.perf_counter()
        if not readings or pixels != readings[-1][1]:
            readings.append((now, pixels))
            last_change = now
    return readings[-1][0]


def programs_in(build):
    """The two programs' commands, and which platform's build they are."""
    if os.path.exists(os.path.join(build, "soundsize.exe")):
        return {
            "soundsize": ["wine", os.path.join(build, "soundsize.exe")],
            "minimal_window": ["wine", os.path.join(build, "minimal_window.exe")],
        }, "windows"
    return {
        "soundsize": [os.path.join(build, "app", "soundsize")],
        "minimal_window": [os.path.join(build, "bench", "minimal_window")],
    }, "linux"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    programs, platform = programs_in(build)
    server, display_name = start_xvfb()
    runtime_folder = tempfile.TemporaryDirectory(prefix="soundsize-bench-runtime-")
    environment = dict(os.environ, DISPLAY=display_name, XDG_RUNTIME_DIR=runtime_folder.name)
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        environment.pop(name, None)
    try:
        if platform == "windows":
            subprocess.run(["wineserver", "-k"], env=environment, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-p"], env=environment, check=True)
            subprocess.run(["wineboot", "--init"], env=environment, stderr=subprocess.DEVNULL, check=True)
        for command in programs.values():  # warm the file cache once
            one_run(command, environment)
        results = {name: ([], []) for name in programs}
        for _ in range(runs):
            for name, command in programs.items():
                milliseconds, megabytes = one_run(command, environment)
                results[name][0].append(milliseconds)
                results[name][1].append(megabytes)
    finally:
        if platform == "windows":
            subprocess.run(["wineserver", "-k"], env=environment, stderr=subprocess.DEVNULL)
        server.terminate()
        server.wait()
        runtime_folder.cleanup()

    print(f"{platform} build: {runs} alternating runs each; medians")
    print(f"{'program':<16}{'launch to painted (ms)':>24}{'peak RSS (MiB)':>18}")
    medians = {}
    for name, (times, memory) in results.items():
        medians[name] = (statistics.median(times), statistics.median(memory))
        print(f"{name:<16}{medians[name][0]:>24.1f}{medians[name][1]:>18.1f}")
    time_ratio = medians["soundsize"][0] / medians["minimal_window"][0]
    memory_ratio = medians["soundsize"][1] / medians["minimal_window"][1]
    # Each run of the program next to the yardstick's run just after it: the
    # median of these ratios shrugs off the machine's slower and faster spells.
    paired = statistics.median(a / b for a, b in zip(results["soundsize"][0], results["minimal_window"][0]))
    print(f"time ratio   {time_ratio:.3f} of medians, {paired:.3f} median of paired runs (target at most {TIME_TARGET})")
    print(f"memory ratio {memory_ratio:.3f} (target at most {MEMORY_TARGET[platform]})")


if __name__ == "__main__":
    main()
