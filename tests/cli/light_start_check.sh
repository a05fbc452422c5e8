#!/usr/bin/env bash
# The `brelplayer` command runs its verbs without the window libraries: neither its link nor a
# run of a verb may bring in Qt Gui, Widgets, WebEngine or a display library, nor the preview's
# web server (Qt Network, HTTP Server, WebSockets). The window program must bring them in, which
# shows the patterns below still match what they are meant to.
# Usage: light_start_check.sh COMMAND WINDOW_PROGRAM
set -euo pipefail
command=$1
window=$2
heavy='lib(Qt6(Gui|Widgets|OpenGL|WebEngine[A-Za-z]*|Quick|Qml|Network|HttpServer|WebSockets)|GL|EGL|X11|xcb)\.so'
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

linked=$(ldd "$command")
if grep -E "$heavy" <<<"$linked"; then
    fail "$command links the window libraries above"
fi
grep -q 'libQt6Core\.so' <<<"$linked" || fail "ldd printed no Qt Core for $command: $linked"
grep -qE 'libQt6Widgets\.so' <(ldd "$window") || fail "$window does not link Qt Widgets"
grep -qE 'libQt6HttpServer\.so' <(ldd "$window") || fail "$window does not link Qt HTTP Server"

# What a verb run loads, plugins included: the loader's own account.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work" LD_DEBUG=files \
    LD_DEBUG_OUTPUT="$work/loaded" "$command" upload --host 127.0.0.1 "$work/none" >"$work/out" 2>&1 || status=$?
[ "$status" = 2 ] || fail "brelplayer upload of a missing folder ended with $status: $(cat "$work/out")"
grep -q 'no folder' "$work/out" || fail "the verb did not run: $(cat "$work/out")"
loaded=$(cat "$work"/loaded.* | grep -o 'file=[^ ]*' | sort -u)
grep -q 'file=libQt6Core\.so' <<<"$loaded" || fail "the loader's log names no Qt Core: $loaded"
if grep -E "$heavy" <<<"$loaded"; then
    fail "brelplayer upload loaded the window libraries above"
fi
echo "light start check passed: $(wc -l <<<"$loaded") libraries loaded by a verb"
