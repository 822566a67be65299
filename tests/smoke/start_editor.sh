#!/usr/bin/env bash
# Starts the editor on a virtual X server and succeeds once its main window is on the screen.
# Usage: start_editor.sh EDITOR SETUP_SCRIPT
set -euo pipefail

caption="Varnel 1 Dungeon Editor"

if [ "${1:-}" != --on-display ]; then
    editor=$1
    setup=$2
    if ! command -v xvfb-run >/dev/null || ! command -v xwininfo >/dev/null || ! command -v xauth >/dev/null; then
        "$setup"
    fi
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --on-display "$editor"
fi

editor=$2
log=$(mktemp)
# The editor's settings stay in the run: no user's settings are read or touched.
config=$(mktemp -d)
unset QT_QPA_PLATFORM
XDG_CONFIG_HOME=$config "$editor" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$log" "$config"' EXIT

for _ in $(seq 1 300); do
    if xwininfo -root -tree | grep -qF "\"$caption\""; then
        echo "The main window \"$caption\" is on display $DISPLAY."
        exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "The editor ended before its main window appeared:"
        cat "$log"
        exit 1
    fi
    sleep 0.2
done
echo "No window \"$caption\" appeared within a minute. The editor said:"
cat "$log"
exit 1
