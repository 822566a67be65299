#!/usr/bin/env bash
# Runs the end-to-end session on its own virtual X server and session bus, both gone when it ends.
# Usage: run_e2e.sh EDITOR DEMO_IMAGE SETUP_SCRIPT
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
editor=$1
demo=$2
setup=$3

# The system's Python: the accessibility bindings are Debian packages, invisible to any other Python.
python=/usr/bin/python3
for tool in xvfb-run xauth xprop dbus-run-session openbox xdotool "$python"; do
    if ! command -v "$tool" >/dev/null; then
        "$setup"
        break
    fi
done
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    "$setup"
fi

# Xvfb keeps its screen in a file there, so the session can see the colours it puts on the screen.
framebuffer=$(mktemp -d)
# What the editor keeps between runs (its window's place, the recent images) stays in the run, so that every
# session starts as a first one and no user's settings are touched.
config=$(mktemp -d)
trap 'rm -rf "$framebuffer" "$config"' EXIT
export XDG_CONFIG_HOME=$config

# Nothing of the run is left in the source tree.
export PYTHONDONTWRITEBYTECODE=1

# The outer limit: whatever happens inside, nothing of the run outlives it.
timeout --kill-after=5 80 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $framebuffer" \
    env VARNEL_E2E_FRAMEBUFFER="$framebuffer/Xvfb_screen0" \
    dbus-run-session -- "$python" "$here/edit_image.py" "$editor" "$demo"
