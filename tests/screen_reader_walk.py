#!/usr/bin/python3
"""Walks the calculator with the keyboard under Orca and checks what Orca
says after each key; the walk ends at the first key after which Orca did
not say what it should, with what it said instead. Run by
screen_reader_test.sh, inside a session bus and on an X display with a
window manager.

Usage: screen_reader_walk.py program, with SOUNDSIZE_MAKER_NOTICE and
SOUNDSIZE_MAKER_ADDRESS set to the build's (CTest sets them)."""
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import Xlib.X
import Xlib.display

# What Orca says of a control is checked by its meaning: the control's name,
# its role, its value and its state, each a whole word or phrase somewhere
# in one or two consecutive utterances, in any order, since Orca 43 says
# "Мин 0 spin button" where Orca 48 says "Мин spin button 0". A role is
# any of the words that Orca's versions use for it.
PUSH_BUTTON = r"(?:push )?button"
SPIN_BUTTON = r"spin button"
RADIO_BUTTON = r"radio button"
FRAME = r"frame"
DIALOG = r"dialog"
LINK = r"link"
READ_ONLY_TEXT = r"read[ -]only text"
# Checked, and not "not selected" or "unselected".
SELECTED = r"(?<!not )(?<!un)selected"


def mention(*phrases, role=None, state=None):
    """One mention: the program's own texts (a name, a value, the result
    with its unit) taken literally, and Orca's words for the role and the
    state as patterns."""
    return [re.escape(phrase) for phrase in phrases] + [pattern for pattern in (role, state) if pattern]


def radio(name):
    return mention(name, role=RADIO_BUTTON, state=SELECTED)


def spin(name, value):
    return mention(name, value, role=SPIN_BUTTON)


def orca_version():
    """Orca's major version, from its package ("43.1-1", "48.1-1"). Not from
    "orca --version": that is a process named orca too, which makes an Orca
    of another walk starting meanwhile take itself for a second one and
    quit."""
    version = subprocess.run(["dpkg-query", "--show", "--showformat=${Version}", "orca"],
                             capture_output=True, text=True, check=True).stdout
    return int(re.match(r"(?:\d+:)?(\d+)\.", version).group(1))


ORCA = orca_version()


def stepped(value, *earlier):
    """The new value of a spin box stepped with its focus on it. Orca 48
    may still speak a value it read earlier, as far back as when the box
    took the focus (the earlier values given): it does so for a plain
    QSpinBox too. Any other number, or none, still fails; whether the step
    landed is checked when the focus comes back to the box."""
    if ORCA < 48:
        return mention(value)
    return ["(?:%s)" % "|".join(re.escape(number) for number in (value, *earlier))]


def button(name):
    return mention(name, role=PUSH_BUTTON)


# The build's settings, which CTest hands over.
MAKER_NOTICE = os.environ["SOUNDSIZE_MAKER_NOTICE"]
MAKER_ADDRESS = os.environ["SOUNDSIZE_MAKER_ADDRESS"]
TITLE = "Ovrik Sound file size calculator"

# Each step: the key pressed (xdotool's name; None for the start), the
# mentions Orca must make after it, in this order, and words it must not say
# then. The result box is read as its caption, the number with its unit and
# its description, the exact count of bytes, without the "selected" or
# "unselected" of a text field's own cursor handling.
RESULT = [mention("Размер:", role=READ_ONLY_TEXT), mention("20.3556060791016 МБ"), mention("21,344,400 байт")]
WALK = [
    (None, [mention(TITLE, role=FRAME), radio("Стерео")], []),
    ("Tab", [radio("16")], []),
    ("Tab", [radio("44100")], []),
    ("Tab", [spin("Мин", "0")], []),
    ("Up", [stepped("1", "0")], []),
    ("Up", [stepped("2", "1", "0")], []),
    # A screen reader asks a text field for the word at the cursor as it
    # moves by words: End, then back a word, is the question for the word at
    # the end, which Qt's own answer never returned, the program stopped
    # and Orca waiting on it. The word is read, and the next control heard.
    ("End", [], []),
    ("ctrl+Left", [mention("2")], []),
    # Orca 43 keeps the last value it spoke for any control and stays silent
    # when another spin box steps to that same value; the seconds are first
    # stepped to 1 here, which the minutes have left behind.
    ("Tab", [spin("Сек", "0")], []),
    ("Up", [stepped("1", "0")], []),
    ("Tab", RESULT, ["selected"]),
    ("Tab", [button("О программе")], []),
    ("shift+Tab", RESULT, ["selected"]),
    ("shift+Tab", [spin("Сек", "1")], []),
    ("shift+Tab", [spin("Мин", "2")], []),
    ("shift+Tab", [radio("44100")], []),
    ("Down", [radio("32000")], []),
    ("shift+Tab", [radio("16")], []),
    ("Up", [radio("24")], []),
    ("shift+Tab", [radio("Стерео")], []),
    ("Down", [radio("Моно")], []),
    ("shift+Tab", [button("О программе")], []),
    ("space", [mention("About the " + TITLE, role=DIALOG), mention("Program version 1.0"), mention(MAKER_NOTICE),
               button("OK")], []),
    ("Tab", [mention(MAKER_ADDRESS, role=LINK), mention("Opens in your web browser; press Space")], []),
    ("Tab", [button("OK")], []),
    ("Return", [mention(TITLE, role=FRAME), button("О программе")], []),
]

# Orca writes its debug file through a buffered file object, so what it
# says would reach the file only kilobytes later. Both Orca 43 and 48 keep
# that object in debug.debugFile and write each line through it: it is
# swapped for one opened on the same file that flushes every line.
FLUSH_EVERY_LINE = """
from orca import debug
if debug.debugFile:
    debug.debugFile.flush()
    debug.debugFile = open(debug.debugFile.name, "a", buffering=1, encoding="utf-8")
"""

# SPEECH OUTPUT: 'Стерео.'{'established': False}, or with a blank before
# the voice settings.
KEY_ECHOES = ("tab", "left shift", "space", "return")
SKIPPED = 77  # CTest's SKIP_RETURN_CODE for this test

# How long Orca may take to start, and to say what a stop should make it
# say (ample on a machine with a load of 40); how long it may go on
# talking after that before the walk moves on regardless. The walk ends at
# its first wrong stop: after a focus that went astray every later stop is
# wrong too, and waiting each of them out told nothing more.
START_LIMIT = 60
STOP_LIMIT = 30
PAUSE_LIMIT = 5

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

    def listen(self, heard_enough, until, then_pause=True, gone=lambda: None):
        """What Orca says until heard_enough(what it said) holds, and then
        until it pauses: the rest of what the same event made it say, so
        that none of it is taken for the next key's. On a loaded machine
        Orca may pause between the parts of one answer, so the answer
        decides when to stop listening, not a pause; until (a time on
        time.monotonic()) bounds the wait when the answer never comes, and
        gone() (what has ended, or None) cuts it short when no answer can
        come any more. Without then_pause it returns as soon as heard_enough
        holds."""
        said = []
        while time.monotonic() < until and not heard_enough(said) and not gone():
            said += self.utterances()
            time.sleep(0.05)
        said += self.utterances()
        if not then_pause or not heard_enough(said):
            return said
        # Bounded too, should Orca never fall silent.
        pause_ends, latest = time.monotonic() + 0.5, time.monotonic() + PAUSE_LIMIT
        while time.monotonic() < min(pause_ends, latest):
            new = self.utterances()
            if new:
                said += new
                pause_ends = time.monotonic() + 0.5
            time.sleep(0.05)
        return said


def end(process):
    """Ends a process the walk started, killing it if it will not go: a
    process left behind would outlive the walk (an Orca left running makes
    every later walk of this user skip)."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# Keys that Qt acts on as they are released: Space clicks a button then.
# Orca 48 reads the keyboard beside the program, not before it as Orca 43
# does, and asks which window is active as it takes a key press. When the
# program has opened a window meanwhile (a loaded machine, Orca behind),
# Orca announces that window as a whole and moves to its focused control
# without a word, and the control's own focus event then changes nothing:
# the About box is heard without its OK, as a minimal Qt program's box is
# heard without its button. Held down until Orca has echoed it, the key
# acts only after Orca has taken the press, as when a person presses it.
# (Return, which the About box acts on as it is pressed, cannot be held
# back so.)
ACTED_ON_RELEASE = {"space"}


def without_key_repeat():
    """A held key repeats on the walk's X server after half a second, and
    the repeats of a held Space would press the About box's OK too."""
    connection = Xlib.display.Display()
    connection.change_keyboard_control(auto_repeat_mode=Xlib.X.AutoRepeatModeOff)
    connection.close()


def press(key, orca, until, gone):
    """Presses the key; what Orca said while the key was down."""
    if key not in ACTED_ON_RELEASE:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        return []
    subprocess.run(["xdotool", "keydown", "--clearmodifiers", key], check=True)
    try:
        return orca.listen(lambda said: key in said, until, then_pause=False, gone=gone)
    finally:
        subprocess.run(["xdotool", "keyup", key], check=True)


def is_in(mention, text):
    """Whether every part of the mention is in the text as a whole word or
    phrase (a value 1 is not the 1 of 21 or of 1.5)."""
    return all(re.search(r"(?<![\w.,])" + part + r"(?![\w.,]*\w)", text) for part in mention)


def in_order(expected, heard):
    """The expected mentions, each within one utterance or two consecutive
    ones, in this order (two may share an utterance)."""
    position = 0
    for mention in expected:
        while position < len(heard) and not any(
                is_in(mention, " ".join(heard[position:position + span])) for span in (1, 2)):
            position += 1
        if position == len(heard):
            return False
    return True


def spoken(utterances):
    """What Orca said of the program: without its echoes of the keys
    ("tab", "left shift")."""
    return [text for text in utterances if text not in KEY_ECHOES]


def walk(orca, calculator, began):
    """Walks the calculator, key by key, until the first stop at which
    Orca did not say what it should; whether every stop was heard."""
    def gone():
        for name, process in (("the calculator", calculator), ("Orca", orca.process)):
            if process.poll() is not None:
                return f"{name} ended with status {process.returncode}"
        return None

    for number, (key, expected, forbidden) in enumerate(WALK, 1):
        stop_began = time.monotonic()
        until = stop_began + STOP_LIMIT
        early = press(key, orca, until, gone) if key else []
        heard_all = early + orca.listen(lambda said: in_order(expected, spoken(early + said)), until, gone=gone)
        said = spoken(heard_all)
        heard = " | ".join(said)
        wrong = [word for word in forbidden if re.search(r"\b" + word + r"\b", heard, re.IGNORECASE)]
        name = key or "start"
        if in_order(expected, said) and not wrong:
            print(f"ok   {number:2} {name}: {heard}")
            continue
        # Everything Orca said from this stop's key on, its echoes too: they
        # tell whether Orca took the key at all.
        waited = time.monotonic() - stop_began
        print(f"FAIL {number:2} {name}, {time.monotonic() - began:.0f} s into the walk: heard {' | '.join(heard_all)!r}"
              f" in {waited:.1f} s; expected {expected}" + (f", without {wrong}" if wrong else "")
              + (f"; {gone()}" if gone() else ""))
        print(f"The walk ended at stop {number} of {len(WALK)}; the later stops were not walked")
        return False
    print(f"{len(WALK)} of {len(WALK)} stops heard as expected, in {time.monotonic() - began:.0f} s")
    return True


def main():
    program = sys.argv[1]
    # Orca runs once per user: it will not start beside another. Suites run
    # side by side (the fault injection beside the test command) take turns
    # through a lock, held until this walk's Orca is gone; an Orca that
    # runs while the lock is held is then the user's own, which someone may
    # be listening to, and is never replaced.
    lock = open(os.path.join(tempfile.gettempdir(), f"soundsize-screen-reader-{os.getuid()}.lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        waited_from = time.monotonic()
        print("Waiting for another suite's screen-reader walk to end", flush=True)
        fcntl.flock(lock, fcntl.LOCK_EX)
        print(f"... waited {time.monotonic() - waited_from:.0f} s")
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.DEVNULL).returncode == 0:
        print("SKIP: an Orca of this user is running already; this test does not replace it")
        return SKIPPED
    began = time.monotonic()
    folder = tempfile.mkdtemp(prefix="screen-reader-")
    # The accessibility bus's socket in a folder of this walk's own: without
    # XDG_RUNTIME_DIR it would be ~/.cache/at-spi/bus, one path for every
    # session of the user, which another suite's bus started meanwhile takes
    # over, and Orca or the calculator would then reach a bus that refuses
    # them.
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orca = Orca(folder)
    calculator = None
    passed = False
    try:
        started = orca.listen(lambda said: any("Screen reader on" in text for text in said),
                              time.monotonic() + START_LIMIT,
                              gone=lambda: orca.process.poll() is not None)
        if not any("Screen reader on" in text for text in started):
            print(f"FAIL: Orca did not start in {time.monotonic() - began:.0f} s"
                  + (f" (it ended with status {orca.process.returncode})" if orca.process.poll() is not None else "")
                  + f"; it said {started}")
            return 1
        without_key_repeat()
        # The dot as decimal separator, whatever this machine's locale.
        calculator = subprocess.Popen([program], env=dict(os.environ, LC_ALL="C.UTF-8"))
        passed = walk(orca, calculator, began)
    finally:
        for process in (calculator, orca.process, bus):
            if process:
                end(process)
        # Orca's debug output tells why a stop was not heard (the events it
        # met and what it made of them); a walk that passed leaves nothing.
        if passed:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print("Orca's debug output is kept in", orca.log)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
