#!/usr/bin/env python3
"""Start-up, memory and fade costs of veskar side by side with other players.

Plays the same tiny game (one background, one page of text, a one-second
cross-fade to a second background) under an X server, in rounds: every round
runs each player once, in a rotated order, so that the machine's load falls on
all of them alike. For each run it measures

  first frame   from exec to the background visible on the screen (the root
                window polled every 2 ms for the background's colour)
  its CPU       CPU time the player used until then, all threads (steadier
                than the wall time on a loaded machine)
  RSS           total and anonymous resident memory once the page is typed
  libraries     shared objects mapped at that moment
  threads       threads at that moment
  typing CPU    CPU time of the 2 s after the background appeared (the page
                is typed then)
  idle CPU      share of one CPU over 2 s of waiting for the click
  fade CPU      CPU time from the click to 1.5 s later (the 1.024 s fade and
                what follows it), less the idle rate over the half second
                after the fade
  fade steps    distinct colours one pixel of the background showed in that
                time (polled every millisecond from before the click), each a
                step of the fade on the screen; 128 for veskar's fade of 2
                levels in 8 ms

and prints min / median / max per player, the ratios of the medians against
the first player, and the load average before and after.

  bench/startup/compare.py --display :65 --veskar build/veskar \\
      --vsktool build/vsktool --previous /tmp/prev/veskar [--onscripter]

The X server must be running on the display (Xvfb :65 -screen 0 1024x768x24)
with nothing else on it. ONScripter (Debian's `onscripter`) is measured when
--onscripter is given and it is installed; it plays bench/startup/onscripter/0.txt
with the IPA Gothic font.
"""

import argparse
import ctypes
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
BG_A = (0x30, 0x90, 0xC0)  # red, green, blue
BG_B = (0xC0, 0x60, 0x30)


# A player may darken the picture under its text window (ONScripter does, the
# whole screen): a background is told by its hue, not its exact colour.
def first_background(r, g, b):
    return b > g > r and b - r >= 48


def second_background(r, g, b):
    return r > g > b and r - b >= 48
PROBE_Y = 300  # a row of the screen the game window covers


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP; pixel(x, y) gives (r, g, b)."""
    row_bytes = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - width * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + data)


def flat_bmp(path, width, height, colour):
    row_bytes = (width * 3 + 3) & ~3
    row = bytes((colour[2], colour[1], colour[0])) * width + b"\0" * (row_bytes - width * 3)
    data = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + data)


def make_games(work, vsktool):
    source = work / "source"
    shutil.copytree(HERE / "game", source)
    gra = source / "vk_gra"
    gra.mkdir()
    flat_bmp(gra / "bg_a.bmp", 800, 600, BG_A)
    flat_bmp(gra / "bg_b.bmp", 800, 600, BG_B)
    # The message window over its mask: dark blue, half transparent.
    write_bmp(gra / "sys_tw.bmp", 760, 336, lambda x, y: (16, 24, 64) if y < 168 else (128, 128, 128))
    veskar_game = work / "veskar-game"
    subprocess.run([vsktool, "build", str(source), str(veskar_game)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    ons_game = work / "onscripter-game"
    ons_game.mkdir()
    text = (HERE / "onscripter" / "0.txt").read_text(encoding="utf-8")
    (ons_game / "0.txt").write_bytes(text.replace("\n", "\r\n").encode("cp932"))
    flat_bmp(ons_game / "bg_a.bmp", 800, 600, BG_A)
    flat_bmp(ons_game / "bg_b.bmp", 800, 600, BG_B)
    return veskar_game, ons_game


class Screen:
    """Reads one row of the root window through libX11."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            sys.exit(f"compare: cannot open the display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.width = self.x.XDisplayWidth(self.dpy, 0)

    def pixel(self, x, y):
        """The (r, g, b) of one pixel of the root window, or None."""
        image = self.x.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        data = ctypes.c_void_p.from_address(image + 16).value  # XImage.data
        b, g, r = ctypes.string_at(data, 3)
        self.x.XFree(data)
        self.x.XFree(image)
        return r, g, b

    def find(self, looks_like, y=PROBE_Y):
        """The first x of row y where 64 pixels in a row satisfy looks_like(r, g, b), or None."""
        image = self.x.XGetImage(self.dpy, self.root, 0, y, self.width, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        data = ctypes.c_void_p.from_address(image + 16).value  # XImage.data
        row = ctypes.string_at(data, self.width * 4)
        self.x.XFree(data)
        self.x.XFree(image)
        run = 0
        for x in range(0, self.width):
            if looks_like(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]):
                run += 1
                if run == 64:
                    return x - 63
            else:
                run = 0
        return None


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler (ns)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total / 1e9


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon", "Threads"):
                values[key] = int(rest.split()[0])
    libraries = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 6 and ".so" in os.path.basename(parts[5]):
                libraries.add(parts[5])
    return values["VmRSS"] / 1024, values["RssAnon"] / 1024, len(libraries), values["Threads"]


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=3)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def measure(name, command, screen, display):
    env = dict(os.environ, DISPLAY=display)
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        at = None
        while at is None:
            if time.monotonic() - start > 15 or proc.poll() is not None:
                raise RuntimeError(f"{name}: no background after {time.monotonic() - start:.1f} s")
            at = screen.find(first_background)
            if at is None:
                time.sleep(0.002)
        first_frame = time.monotonic() - start
        cpu_at_frame = cpu_seconds(proc.pid)
        time.sleep(2.0)
        cpu_typed = cpu_seconds(proc.pid)
        rss, anon, libraries, threads = memory(proc.pid)
        time.sleep(2.0)
        cpu_idle = cpu_seconds(proc.pid)
        idle_rate = (cpu_idle - cpu_typed) / 2.0
        probe = (at + 100, PROBE_Y)
        before = screen.pixel(*probe)
        clicked = cpu_seconds(proc.pid)
        # The probe is watched from before the click: xdotool takes longer to
        # start than the fade's first steps last.
        click = subprocess.Popen(["xdotool", "mousemove", str(probe[0]), str(probe[1]), "click", "1"], env=env)
        # Every colour the probe shows during the fade is one step the player saw.
        steps = set()
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            colour = screen.pixel(*probe)
            if colour is not None and colour != before:
                steps.add(colour)
            time.sleep(0.001)
        faded = cpu_seconds(proc.pid)
        if click.wait() != 0:
            raise RuntimeError(f"{name}: xdotool could not click")
        if screen.find(second_background) is None:
            raise RuntimeError(f"{name}: the second background is not shown after the fade")
        return {
            "first frame s": first_frame,
            "CPU to frame s": cpu_at_frame,
            "RSS MiB": rss,
            "anonymous RSS MiB": anon,
            "libraries": libraries,
            "threads": threads,
            "typing CPU s": cpu_typed - cpu_at_frame,
            "idle CPU %": 100 * idle_rate,
            "fade CPU s": max(faded - clicked - idle_rate * 0.5, 0.0),
            "fade steps seen": len(steps),
        }
    finally:
        stop(proc)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--display", default=os.environ.get("DISPLAY", ":65"))
    parser.add_argument("--veskar", required=True, help="the build measured")
    parser.add_argument("--vsktool", required=True, help="builds the game's archives")
    parser.add_argument("--previous", help="another veskar build, measured beside it")
    parser.add_argument("--onscripter", action="store_true", help="measure ONScripter on the same game")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    if not shutil.which("xdotool"):
        sys.exit("compare: xdotool is needed to click")

    with tempfile.TemporaryDirectory(prefix="veskar-startup-") as work:
        work = Path(work)
        veskar_game, ons_game = make_games(work, args.vsktool)
        players = [("veskar", [args.veskar, str(veskar_game)])]
        if args.previous:
            players.append(("previous", [args.previous, str(veskar_game)]))
        if args.onscripter:
            ons = shutil.which("onscripter") or "/usr/games/onscripter"
            font = Path("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")
            if not Path(ons).exists():
                print("compare: onscripter is not installed; measured without it", file=sys.stderr)
            else:
                players.append(("onscripter", [ons, "--window", "-f", str(font), "-r", str(ons_game)]))

        screen = Screen(args.display)
        results = {name: [] for name, _ in players}
        load_before = load_average()
        for round_no in range(args.rounds):
            order = players[round_no % len(players):] + players[:round_no % len(players)]
            for name, command in order:
                results[name].append(measure(name, command, screen, args.display))
                time.sleep(0.5)
            print(f"round {round_no + 1} of {args.rounds} done, load average {load_average()}", file=sys.stderr)
        load_after = load_average()

    keys = list(results[players[0][0]][0].keys())
    print(f"{args.rounds} interleaved rounds; load average before {load_before}, after {load_after}")
    print(f"{'':20}" + "".join(f"{name:>28}" for name, _ in players))
    for key in keys:
        line = f"{key:20}"
        for name, _ in players:
            values = sorted(r[key] for r in results[name])
            line += f"{values[0]:>9.3f} {statistics.median(values):>8.3f} {values[-1]:>9.3f}"
        print(line)
    print("(min, median, max)")
    base = players[0][0]
    for name, _ in players[1:]:
        ratios = []
        for key in keys:
            mine = statistics.median(r[key] for r in results[base])
            theirs = statistics.median(r[key] for r in results[name])
            ratios.append(f"{key} {mine / theirs:.2f}x" if theirs else f"{key} -")
        print(f"{base} / {name}: " + ", ".join(ratios))


if __name__ == "__main__":
    main()
