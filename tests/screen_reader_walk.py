#!/usr/bin/python3
"""Walks the calculator with the keyboard under Orca and checks what Orca
says after each key. Run by screen_reader_test.sh, inside a session bus and
on an X display with a window manager.

Usage: screen_reader_walk.py program"""
import fcntl
import os
import re
import subprocess
import sys
import tempfile
import time

# Each step: the key pressed (xdotool's name; None for the start), the texts
# Orca must say after it, in this order, and words it must not say then.
# The result box is read as its caption, the number and the unit, without
# the "selected"/"unselected" of a text field's own cursor handling.
RESULT = ["Размер: read only text", "20.3556060791016 МБ"]
WALK = [
    (None, ["Ovrik Sound file size calculator frame", "Стерео", "selected radio button"], []),
    ("Tab", ["16", "selected radio button"], []),
    ("Tab", ["44100", "selected radio button"], []),
    ("Tab", ["Мин 0 spin button"], []),
    ("Up", ["1"], []),
    ("Up", ["2"], []),
    # Orca 43 keeps the last value it spoke for any control and stays silent
    # when another spin box steps to that same value; the seconds are first
    # stepped to 1 here, which the minutes have left behind.
    ("Tab", ["Сек 0 spin button"], []),
    ("Up", ["1"], []),
    ("Tab", RESULT, ["selected"]),
    ("Tab", ["О программе push button"], []),
    ("shift+Tab", RESULT, ["selected"]),
    ("shift+Tab", ["Сек 1 spin button"], []),
    ("shift+Tab", ["Мин 2 spin button"], []),
    ("shift+Tab", ["44100", "selected radio button"], []),
    ("Down", ["32000", "selected radio button"], []),
    ("shift+Tab", ["16", "selected radio button"], []),
    ("Up", ["24", "selected radio button"], []),
    ("shift+Tab", ["Стерео", "selected radio button"], []),
    ("Down", ["Моно", "selected radio button"], []),
    ("shift+Tab", ["О программе push button"], []),
    ("space", ["About the Ovrik Sound file size calculator dialog", "Program version 1.0", "© 2026 Ovrik",
               "OK push button"], []),
    ("Tab", ["https://ovrik.example/ link", "web browser"], []),
    ("Tab", ["OK push button"], []),
    ("Return", ["Ovrik Sound file size calculator frame", "О программе push button"], []),
]

FLUSH_EVERY_LINE = """
from orca import debug
_println = debug.println
def println(*arguments, **keywords):
    _println(*arguments, **keywords)
    if debug.debugFile:
        debug.debugFile.flush()
debug.println = println
"""

# SPEECH OUTPUT: 'Стерео.'{'established': False}, or with a blank before
# the voice settings.
KEY_ECHOES = ("tab", "left shift", "space", "return")
SKIPPED = 77  # CTest's SKIP_RETURN_CODE for this test

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*\})?$", re.MULTILINE)


class Orca:
    def __init__(self, folder):
        self.log = os.path.join(folder, "orca.log")
        self.read = 0
        # A home of its own: Orca's default settings, nothing of the user's,
        # and one customisation: Orca buffers its debug file, so what it says
        # would reach the file only kilobytes later; each line is flushed.
        data = os.path.join(folder, "data")
        os.makedirs(os.path.join(data, "orca"))
        with open(os.path.join(data, "orca", "orca-customizations.py"), "w") as customizations:
            customizations.write(FLUSH_EVERY_LINE)
        environment = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           XDG_DATA_HOME=data)
        self.process = subprocess.Popen(["orca", "--debug-file=" + self.log], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def utterances(self):
        """What Orca said since the last call."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                log.seek(self.read)
                text = log.read()
        except FileNotFoundError:
            return []
        # Only whole lines; a line still being written is read next time.
        end = text.rfind("\n") + 1
        self.read += len(text[:end].encode("utf-8", errors="replace"))
        return [match.group(1).strip() for match in SPOKEN.finditer(text[:end])]

    def listen(self, heard_enough, at_most):
        """What Orca says until heard_enough(what it said) holds, and then
        until it pauses: the rest of what the same event made it say, so
        that none of it is taken for the next key's. On a loaded machine
        Orca may pause between the parts of one answer, so the answer
        decides when to stop listening, not a pause; at_most bounds the
        wait when the answer never comes."""
        said, deadline = [], time.monotonic() + at_most
        while time.monotonic() < deadline and not heard_enough(said):
            said += self.utterances()
            time.sleep(0.05)
        pause_ends = time.monotonic() + 0.5
        while time.monotonic() < pause_ends:
            new = self.utterances()
            if new:
                said += new
                pause_ends = time.monotonic() + 0.5
            time.sleep(0.05)
        return said

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def in_order(expected, said):
    """The expected texts, each inside an utterance, in this order."""
    position = 0
    for text in expected:
        while position < len(said) and text not in said[position]:
            position += 1
        if position == len(said):
            return False
    return True


def main():
    program = sys.argv[1]
    # Orca runs once per user: it will not start beside another. Suites run
    # side by side (the fault injection beside the test command) take turns
    # through a lock, held until this walk's Orca is gone; an Orca that
    # runs while the lock is held is then the user's own, which someone may
    # be listening to, and is never replaced.
    lock = open(os.path.join(tempfile.gettempdir(), f"soundsize-screen-reader-{os.getuid()}.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.DEVNULL).returncode == 0:
        print("SKIP: an Orca of this user is running already; this test does not replace it")
        return SKIPPED
    folder = tempfile.mkdtemp(prefix="screen-reader-")
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orca = Orca(folder)
    calculator = None
    failures = []
    try:
        started = orca.listen(lambda said: any("Screen reader on" in text for text in said), at_most=60)
        if not any("Screen reader on" in text for text in started):
            print("FAIL: Orca did not start:", started)
            return 1
        # The dot as decimal separator, whatever this machine's locale.
        calculator = subprocess.Popen([program], env=dict(os.environ, LC_ALL="C.UTF-8"))
        for key, expected, forbidden in WALK:
            if key:
                subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
            # Orca echoes the key itself ("tab", "left shift"): not ours.
            said = [text for text in orca.listen(lambda said: in_order(expected, said), at_most=30)
                    if text not in KEY_ECHOES]
            heard = " | ".join(said)
            wrong = [word for word in forbidden if re.search(r"\b" + word + r"\b", heard, re.IGNORECASE)]
            if in_order(expected, said) and not wrong:
                print(f"ok   {key or 'start'}: {heard}")
            else:
                failures.append(key)
                print(f"FAIL {key or 'start'}: heard {heard!r}; expected {expected}"
                      + (f", without {wrong}" if wrong else ""))
    finally:
        if calculator:
            calculator.terminate()
            calculator.wait(timeout=10)
        orca.stop()
        bus.terminate()
    print(f"{len(WALK) - len(failures)} of {len(WALK)} stops heard as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
