#!/usr/bin/env bash
# Starts the real gvx-app under Xvfb on a copy of an example record, goes
# through every menu command and both buttons with xdotool, takes a
# screenshot after each step, then closes the window the way a window
# manager asks to and checks the program ends with status 0.
#   tests/app/xvfb_tour.sh BUILD_DIR [SHOTS_DIR]
# Needs xvfb-run, xdotool and ImageMagick's import (scripts/install-deps.sh).
set -euo pipefail
build="$(cd "$1" && pwd)"
shots="$(mkdir -p "${2:-$build/xvfb-tour}" && cd "${2:-$build/xvfb-tour}" && pwd)"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here"/examples/*.gvx "$here"/examples/sequence.txt "$work/"

cat >"$work/tour.sh" <<'TOUR'
set -euo pipefail
app="$1"; work="$2"; shots="$3"
# Its settings (recent records) in the tour's folder, not the user's.
XDG_CONFIG_HOME="$work/config" "$app" "$work/quarry_blast_1024hz.gvx" 2>"$work/app.err" &
pid=$!
win=$(xdotool search --sync --name "Analyse sismique Geovex 5.1")
sleep 1
n=0
shot() { n=$((n + 1)); sleep 0.6; import -window root -crop 984x645+0+0 "$shots/$(printf %02d $n)-$1.png"; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "gvx-app ended during: $1" >&2; cat "$work/app.err" >&2; exit 1; }; }
# Menu bar items by their centres in Tahoma 8 (y = 8).
menu() { xdotool mousemove "$1" 8 click 1; }
shot raw
menu 147; shot velocity-frequency; alive vf
menu 267; shot spectra; alive spectra
menu 352; shot weighted; alive weighted
menu 419; shot filtered; alive filtered
menu 491; shot acceleration; alive acceleration
menu 567; shot displacement; alive displacement
menu 657; shot simulation-refused; xdotool key Return; alive simulation-refused
menu 731; shot settings-menu
xdotool mousemove 760 28 click 1; shot sequence-dialog
xdotool type --delay 20 "$work/sequence.txt"; xdotool key Return; alive sequence
menu 657; shot simulated; alive simulated
menu 794; shot setting-zero; alive zero
xdotool mousemove 78 40 click 1; shot redraw-simulated; alive redraw
xdotool mousemove 196 40 click 1; shot initial-signal; alive initial
xdotool mousemove 627 120 click 1; shot signal-detail; alive detail
menu 46; shot browser; xdotool key Escape; sleep 0.5; shot after-browser-closed; alive browser

# The window manager's close request (WM_DELETE_WINDOW), as a user closing the window.
python3 - "$win" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
d = x.XOpenDisplay(None)
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
status=0
wait "$pid" || status=$?
echo "gvx-app ended with status $status after the close request"
[ "$status" = 0 ]
TOUR

xvfb-run -a -s "-screen 0 1100x720x24" bash "$work/tour.sh" "$build/cli/gvx-app" "$work" "$shots"
echo "screenshots in $shots"
