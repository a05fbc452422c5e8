#!/usr/bin/env bash
# Start-up time: from starting the process to its main window being mapped on the display,
# measured from outside (nothing in the program prints or waits for this). Runs under Xvfb;
# each contender is started RUNS times (default 11), taking turns, and the median is reported
# with the ratio against the peer, an empty Qt main window (bench/startup_peer.cpp).
# Every run gets a private home and temporary folder; the program writes its settings file
# beside the executable, as it always does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-11}
title="Brellin Durud Ridad Player"

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo xdpyinfo; do
        command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing" >&2; exit 1; }
    done
    for exe in "$build/bin/brelplayer" "$build/bench/startup_peer"; do
        [ -x "$exe" ] || { echo "startup.sh: build $exe first" >&2; exit 1; }
    done
    # A server number of our own: other xvfb-run users on this machine start at 99.
    exec xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1280x1024x24" "$0" --inside-display
fi

# Qt may make more than one window with the caption (a 1x1 group leader among them), so every
# window with the caption is asked whether it is on screen.
window_viewable() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && return 0
    done
    return 1
}

# Milliseconds from start to a viewable window with the caption; the process is ended after.
time_one() {
    local exe=$1 scratch
    scratch=$(mktemp -d)
    local start end
    start=$(date +%s%N)
    HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data TMPDIR=$scratch \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$exe" >"$scratch/log" 2>&1 &
    local pid=$!
    until window_viewable; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "startup.sh: $exe ended before showing its window:" >&2
            cat "$scratch/log" >&2
            exit 1
        fi
        sleep 0.002
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # The display forgets the window a moment after the process ends; the next run must not
    # find it.
    while xwininfo -root -children 2>/dev/null | grep -qF "\"$title\""; do
        sleep 0.002
    done
    rm -rf "$scratch"
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# The display may still be coming up when xvfb-run hands over; wait until it answers.
for ((i = 0; i < 500; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.02
done
ours=()
peer=()
for ((i = 0; i < runs; i++)); do
    ours+=("$(time_one "$build/bin/brelplayer")")
    peer+=("$(time_one "$build/bench/startup_peer")")
done
ours_median=$(printf '%s\n' "${ours[@]}" | median)
peer_median=$(printf '%s\n' "${peer[@]}" | median)
echo "start-up to main window shown, median of $runs runs"
echo "  brelplayer:   ${ours_median} ms   (runs: ${ours[*]})"
echo "  empty Qt app: ${peer_median} ms   (runs: ${peer[*]})"
awk -v a="$ours_median" -v b="$peer_median" 'BEGIN {printf "  ratio ours/peer: %.2f\n", a / b}'
