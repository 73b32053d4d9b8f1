#!/usr/bin/env python3
# What the window tests share: a private Xvfb server, the environment a windowed game run needs, a
# game run, a PNG reader for the screenshots (8-bit RGB or RGBA, no libraries beyond Python's), a PNG
# writer for the images of a test's own data, and the skip and the report every test ends with.
import contextlib
import os
import shutil
import struct
import subprocess
import time
import zlib

WIDTH, HEIGHT = 1280, 720
# Real seconds a game run may take: a sanitizer build draws many times slower than the normal one.
RUN_SECONDS = 600


def read_png(path):
    """(width, height, rows of RGBA byte tuples) of an 8-bit RGB or RGBA PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: bit depth {depth}, colour type {colour} is not 8-bit RGB(A)")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, rows):
    """Writes rows (top first) of RGBA byte tuples as an 8-bit RGBA PNG file."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def start_xvfb(size=(WIDTH, HEIGHT)):
    """A private Xvfb server with a screen of `size` pixels: (process, display name)."""
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number


@contextlib.contextmanager
def private_display(size=(WIDTH, HEIGHT)):
    """The display name of a private Xvfb server, its screen `size` pixels, that runs for the `with` block."""
    proc, display = start_xvfb(size)
    try:
        yield display
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def missing_tool(*tools):
    """The first of the programs `tools` that is not installed, or None."""
    return next((t for t in tools if not shutil.which(t)), None)


def skipped(tool, what="the window test"):
    """Says that `what` did not run for want of `tool`; the exit status ctest counts as skipped."""
    print(f"SKIP: {tool} is not installed (tools/setup.sh installs it); {what} did not run")
    return 77


def report(failures, ok):
    """Prints each failure, or `ok` when there is none; the exit status."""
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(ok)
    return 1 if failures else 0


def window_env(display, audio_file=None):
    """The environment of a windowed run on `display`. Its sound goes to SDL's disk driver, written raw
    in the device's format to `audio_file`, or else to SDL's dummy driver (mixed, never heard)."""
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
    env.pop("WAYLAND_DISPLAY", None)
    if audio_file:
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
    else:
        env["SDL_AUDIODRIVER"] = "dummy"
    # In a sanitizer build the display's libraries (D-Bus, Mesa's drivers, unloaded before the leak
    # report and so not even named) leave allocations behind at exit that no suppression can tell from
    # the game's; the leak check is off for these runs, the address and behaviour checks stay on.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    # In a thread-sanitizer build, Mesa's software renderer's own threads are left out (see the file).
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "display_libraries.tsan")
    env["TSAN_OPTIONS"] = (env.get("TSAN_OPTIONS", "") + f":suppressions={suppressions}").lstrip(":")
    return env


def run_game(game, display, args, audio_file=None):
    env = window_env(display, audio_file)
    run = subprocess.run([game, "--quiet"] + args, env=env, capture_output=True, text=True, timeout=RUN_SECONDS)
    if run.returncode != 0 or "running headless" in run.stderr:
        print(run.stdout, run.stderr)
        return False
    return True


def run_with_clicks(game, env, scenario, ready, clicks, pause=0.4, args=()):
    """Runs the scenario in the window and, once the screenshot `ready` exists, sends real left clicks
    at `clicks` (X's coordinates: from the top-left corner, where the window sits with no window
    manager), `pause` seconds apart; `args` go to the game before the scenario. True when the
    scenario passed."""
    run = subprocess.Popen([game, "--quiet"] + list(args) + ["--scenario", scenario], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + RUN_SECONDS
        while not os.path.exists(ready) and run.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        if os.path.exists(ready):
            time.sleep(0.2)  # the PNG is whole once the next frame runs
            for x, y in clicks:
                subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True, timeout=10)
                time.sleep(pause)
        out, err = run.communicate(timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        run.kill()
        out, err = run.communicate()
    if run.returncode != 0 or "running headless" in err:
        print(out, err)
        return False
    return True
