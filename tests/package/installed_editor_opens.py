"""The installed editor started as the file manager starts it for an image: the Exec line of the installed
desktop entry, with the image for %f. It passes when the editor's main window is up with the image open (the
menus that need an image unlocked; a refused image leaves them locked and shows a message box) and the editor
then leaves through File > Exit with status 0.

Usage: installed_editor_opens.py ROOT IMAGE
ROOT is where the package was unpacked (its usr/bin holds the editor). Runs on an X display with no window
manager yet and inside a session bus, as the end-to-end session does (scripts/test-package gives both).
"""

import os
import shlex
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))

from accessible_tree import Atspi, StepFailed, set_deadline  # noqa: E402
from desktop import Desktop  # noqa: E402
from editor_steps import MAIN_WINDOW, exit_editor  # noqa: E402

DESKTOP_ENTRY = "usr/share/applications/org.varnel.DungeonEditor.desktop"


def exec_line(root):
    with open(os.path.join(root, DESKTOP_ENTRY), encoding="utf-8") as entry:
        for line in entry:
            if line.startswith("Exec="):
                return shlex.split(line[len("Exec="):].strip())
    raise StepFailed(f"{DESKTOP_ENTRY} has no Exec line")


def launcher(root, image, workdir):
    """A script that runs the Exec line as the desktop would, with the installed usr/bin first on PATH; it
    execs the editor, so the process the session watches is the editor itself."""
    words = exec_line(root)
    if "%f" not in words:
        raise StepFailed(f"the Exec line {words} takes no file (%f)")
    command = [image if word == "%f" else word for word in words]
    path = os.path.join(workdir, "launch")
    with open(path, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\n")
        script.write(f"PATH={shlex.quote(os.path.join(root, 'usr/bin'))}:$PATH\nexport PATH\n")
        script.write("exec " + " ".join(shlex.quote(word) for word in command) + "\n")
    os.chmod(path, 0o755)
    return path


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, image = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    started = time.monotonic()
    set_deadline(40)
    with tempfile.TemporaryDirectory(prefix="varnel-package-") as workdir:
        d = Desktop(launcher(root, image, workdir), workdir)
        try:
            d.start()
            main_window = d.window(MAIN_WINDOW, "frame")
            # The image is open once the menus that need one unlock.
            d.wait_state(d.menu_item(main_window, "Editor"), Atspi.StateType.SENSITIVE)
            exit_editor(d, main_window)
        except StepFailed as failure:
            print(f"FAILED after {time.monotonic() - started:.1f} s: {failure}", file=sys.stderr)
            return 1
        finally:
            d.stop()
    print(f"The installed editor opened {image} from its desktop entry's command and closed cleanly "
          f"({time.monotonic() - started:.1f} s).")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
