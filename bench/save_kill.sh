#!/usr/bin/env bash
# Fault injection for saving: KILLS times (default 50) a save of a project of about SIZE_MB
# megabytes (default 200) is started with "zipbench pack" (PackProject, the step of Save that
# writes the project file) and killed with SIGKILL at a random moment within the time a whole
# save takes. After every kill the project file must pass "unzip -t" and hold either the
# version saved before or the one being saved (its marker entry tells which). Temporary files
# found after a kill are counted; after the next complete save none may be left.
# Takes minutes: not part of the test suite. Exit code 0 when every check held.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
zipbench=$build/bench/zipbench
data=${SAVE_KILL_DATA:-$build/save-kill-data}
kills=${KILLS:-50}
size_mb=${SIZE_MB:-200}
work=$data/work
out=$data/out
target=$out/project.ppl

for tool in unzip; do
    command -v "$tool" >/dev/null || { echo "save_kill.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$zipbench" ] || { echo "save_kill.sh: build $zipbench first (tools/build.sh)" >&2; exit 1; }

# A project: MP3-like files of random data (they do not compress) and a player document.
if [ ! -f "$work/.complete-$size_mb" ]; then
    rm -rf "$work" && mkdir -p "$work/radio" "$work/images"
    songs=$((size_mb / 10))
    for i in $(seq 1 "$songs"); do
        head -c $((10 * 1024 * 1024)) /dev/urandom > "$work/radio/song$i.mp3"
    done
    printf '<musicplayer type="pod" id="pod-aurora"><station name="A"/></musicplayer>\n' \
        > "$work/mp3player.xml"
    touch "$work/.complete-$size_mb"
fi
rm -rf "$out" && mkdir -p "$out"

now_ms() { date +%s%3N; }
strays() { find "$out" -mindepth 1 ! -name project.ppl | wc -l; }

echo v0 > "$work/marker.txt"
start=$(now_ms)
"$zipbench" pack "$work" "$target" > /dev/null
save_ms=$(( $(now_ms) - start ))
saved=v0
echo "project: $(du -sm "$work" | cut -f1) MB, one save: ${save_ms} ms, kills: $kills"

corrupt=0 finished=0 stray_total=0 stray_max=0 stray_after_save=0
for i in $(seq 1 "$kills"); do
    echo "v$i" > "$work/marker.txt"
    # Earlier kills' leftovers are removed by this save, as the next save or open does.
    "$zipbench" pack "$work" "$target" > /dev/null 2>&1 &
    pid=$!
    delay=$(( RANDOM * 32768 + RANDOM ))
    delay=$(( delay % (save_ms + save_ms / 10 + 1) ))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! unzip -tqq "$target" > /dev/null 2>&1; then
        corrupt=$((corrupt + 1))
        echo "kill $i after ${delay} ms: project file fails unzip -t" >&2
        continue
    fi
    marker=$(unzip -p "$target" marker.txt)
    if [ "$marker" = "v$i" ]; then
        finished=$((finished + 1))
        saved=v$i
    elif [ "$marker" != "$saved" ]; then
        corrupt=$((corrupt + 1))
        echo "kill $i: project file holds $marker, expected $saved or v$i" >&2
    fi
    n=$(strays)
    stray_total=$((stray_total + n))
    [ "$n" -gt "$stray_max" ] && stray_max=$n
done

echo "v-final" > "$work/marker.txt"
"$zipbench" pack "$work" "$target" > /dev/null
stray_after_save=$(strays)
[ "$(unzip -p "$target" marker.txt)" = "v-final" ] || corrupt=$((corrupt + 1))

echo "kills: $kills, saves finished before their kill: $finished, corrupt or wrong files: $corrupt"
echo "temporary files found after kills: $stray_total in all, at most $stray_max at once"
echo "temporary files after the next complete save: $stray_after_save"
[ "$corrupt" -eq 0 ] && [ "$stray_after_save" -eq 0 ]
