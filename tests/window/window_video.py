#!/usr/bin/env python3
# A prank video's pictures in a real window under Xvfb (Mesa's software renderer): the main menu rings
# the prank call, the call is accepted, and two screenshots a second apart must differ inside the
# video's rectangle. The cutscene's canvas is laid out for 1920 x 1080 units, so its Screen fills the
# 1280 x 720 window and each of the clip's 640 x 360 pixels is 2 x 2 window pixels. The clips count
# their frames in a strip along their top (tools/make_videos.py: 8 cells of 48 x 16 clip pixels from
# the top left, cell k red for bit k of the frame's number), clear of the banner over the screen's
# bottom: a second later the strip must count 12 more, with the banner up.
#
#   window_video.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import os
import sys
import tempfile

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, run_game, skipped

PIXEL = WIDTH // 640  # window pixels per clip pixel
# The hang-up button (300 x 90 units at (0, -300) from the middle, at 2/3 of a pixel a unit) lies over
# the video; the checks leave its rectangle out.
BUTTON = (WIDTH // 2 - 100, HEIGHT // 2 + 200 - 30, WIDTH // 2 + 100, HEIGHT // 2 + 200 + 30)


def inside_video(x, y):
    return not (BUTTON[0] - 2 <= x <= BUTTON[2] + 2 and BUTTON[1] - 2 <= y <= BUTTON[3] + 2)


def strip_number(rows):
    """The frame number the clip's counting strip shows, or None when the strip is not on screen (a
    cell neither red nor black, or no red cell at all: the frames shot here are past frame 0). Read
    from the middle of the strip's rows."""
    y = 8 * PIXEL
    number = 0
    for k in range(8):
        xs = range((48 * k + 14) * PIXEL, (48 * k + 34) * PIXEL, 4)
        r = sum(rows[y][x][0] for x in xs) // len(xs)
        g = sum(rows[y][x][1] for x in xs) // len(xs)
        b = sum(rows[y][x][2] for x in xs) // len(xs)
        if r > 150 and g < 80 and b < 80:
            number |= 1 << k
        elif not (r < 60 and g < 60 and b < 60):
            return None
    return number or None


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb")
    if missing:
        return skipped(missing)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        first, second = os.path.join(tmp, "first.png"), os.path.join(tmp, "second.png")
        scenario = os.path.join(tmp, "video.scn")
        with open(scenario, "w") as f:
            # The menu rings 10 s after it opens; the first clip (6 s) plays from the accept, under the
            # banner, which leaves the frame strip at the clip's top in view.
            f.write("set-pref int isConsentYes 1\nset-pref int PlayerAge 20\nlaunch\n"
                    "until scene MainMenu within 10\n"
                    "until active MenuManager.PrankCallPopup within 12\n"
                    "click MainMenu:/MainCanvas/PrankCallPopup/AcceptButton\n"
                    "expect active MainMenu:/PrankVideos/FirstCutscene\n"
                    f"run 1\nscreenshot {first}\nrun 1\nscreenshot {second}\n"
                    "expect active MainMenu:/PrankVideos/FirstCutscene\n")
        with private_display() as display:
            started = run_game(game, display, ["--scenario", scenario])
        if not started:
            print("FAIL: the game did not play the prank call in a window")
            return 1
        size_a = read_png(first)
        size_b = read_png(second)
        for width, height, _ in (size_a, size_b):
            if (width, height) != (WIDTH, HEIGHT):
                failures.append(f"a screenshot is {width}x{height}, not the window's {WIDTH}x{HEIGHT}")
        if failures:
            return report(failures, "")
        rows_a, rows_b = size_a[2], size_b[2]

        shown_a, shown_b = strip_number(rows_a), strip_number(rows_b)
        differing = sum(1 for y in range(0, HEIGHT, 4) for x in range(0, WIDTH, 4)
                        if inside_video(x, y) and max(abs(p - q) for p, q in zip(rows_a[y][x], rows_b[y][x])) > 24)
        sampled = sum(1 for y in range(0, HEIGHT, 4) for x in range(0, WIDTH, 4) if inside_video(x, y))
        if differing < sampled // 50:
            failures.append(f"the two screenshots a second apart differ at {differing} of {sampled} sampled points "
                            "inside the video's rectangle: the pictures do not move")
        if shown_a is None or shown_b is None:
            failures.append(f"the clip's frame strip is not on screen at the video's bottom (read {shown_a}, {shown_b})")
        elif shown_b - shown_a != 12:
            failures.append(f"the frame strip shows frame {shown_a}, then {shown_b} a second later: not 12 frames on "
                            "at the clip's 12 frames a second")
    return report(failures, "ok: the prank video's pictures move inside its rectangle at the clip's own frame rate")


if __name__ == "__main__":
    sys.exit(main())
