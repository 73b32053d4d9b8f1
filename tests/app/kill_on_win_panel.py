#!/usr/bin/env python3
# A win survives a kill on the win panel: the real game, headless on a save folder, wins level 0 and
# waits on the win panel, is killed there with SIGKILL (nothing of its own runs on the way out), and a
# second launch on the same save folder finds level 1 unlocked and the tutorial done.
#
#   tests/app/kill_on_win_panel.py GAME_EXECUTABLE

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

WIN_AND_WAIT = """\
set-pref int StoryCutscene 1
launch Gameplay
until active GameManager.PlayerControls within 20
set GameManager.win true
call LevelController.Win
until active GameManager.Win_Panel within 15
expect pref TotalLevel 1
# On the win panel, long enough to be killed there.
run 3600
"""

AFTER_THE_KILL = """\
launch MainMenu
expect pref TotalLevel 1
expect pref isTutorial 1
call MenuManager.UIManager LevelSelectionOn
expect inactive MainMenu:/MainCanvas/LevelSelectionPanel/LevelList/Content/Level1/Frame/Picture/Lock
expect active MainMenu:/MainCanvas/LevelSelectionPanel/LevelList/Content/Level2/Frame/Picture/Lock
"""

# The timeline line of the scenario's last command: every earlier one has passed, the panel is shown.
WAITING = re.compile(r">\s+run 3600$")


def main(argv):
    if len(argv) < 2:
        print("usage: kill_on_win_panel.py [EMULATOR...] GAME_EXECUTABLE", file=sys.stderr)
        return 2
    game = argv[1:]  # a cross build's game comes after the emulator that runs it
    with tempfile.TemporaryDirectory(prefix="kill-on-win-") as root:
        save = os.path.join(root, "save")
        first = os.path.join(root, "win_and_wait.scn")
        second = os.path.join(root, "after_the_kill.scn")
        with open(first, "w") as f:
            f.write(WIN_AND_WAIT)
        with open(second, "w") as f:
            f.write(AFTER_THE_KILL)

        run = subprocess.Popen([*game, "--headless", "--save-dir", save, "--scenario", first],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        seen = []
        deadline = time.monotonic() + 120
        waiting = False
        for line in run.stdout:
            seen.append(line)
            if WAITING.search(line.rstrip("\n")):
                waiting = True
                break
            if time.monotonic() > deadline:
                break
        if not waiting:
            run.kill()
            run.wait()
            print("the first run never reached the win panel:\n" + "".join(seen), file=sys.stderr)
            return 1
        run.send_signal(signal.SIGKILL)
        run.wait()
        run.stdout.close()
        if run.returncode != -signal.SIGKILL:
            print("the first run ended before the kill (status %d):\n%s" % (run.returncode, "".join(seen)),
                  file=sys.stderr)
            return 1

        again = subprocess.run([*game, "--headless", "--quiet", "--save-dir", save, "--scenario", second],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
        if again.returncode != 0:
            print("after the kill on the win panel:\n" + again.stdout, file=sys.stderr)
            return 1
        print("ok: the win outlived a kill on the win panel")
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
