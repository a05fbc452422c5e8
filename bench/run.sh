#!/usr/bin/env bash
# Benchmarks against peer tools, run side by side on the same data in this one script:
#   packing a project folder:   zipbench (PackProject)   vs  Info-ZIP "zip -3 -r -q"
#   unpacking it again:         zipbench (UnpackProject) vs  "cp -r" of the same tree
# Each is run RUNS times (default 3), the contenders taking turns, every run starting from a
# warm page cache; the median is reported with the ratio ours/peer. Goals: packing <= 0.45,
# unpacking <= 1.5. "every chunk deflated" shows our packer with the stored-block shortcut for
# incompressible data turned off: the speed for data that does compress.
# The test data (about 500 MB of MP3-like files and 2,000 small text files) is made once and
# kept in BENCH_DATA (default build/bench-data), outside the sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
zipbench=$build/bench/zipbench
data=${BENCH_DATA:-$build/bench-data}
runs=${RUNS:-3}
project=$data/project
out=$data/out

for tool in zip unzip awk; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$zipbench" ] || { echo "run.sh: build $zipbench first (tools/build.sh)" >&2; exit 1; }

# An MP3-like file: an ID3v2 tag with a title frame, then incompressible "audio".
mp3() {
    local path=$1 size=$2
    {
        printf 'ID3\x03\x00\x00\x00\x00\x00\x15TIT2\x00\x00\x00\x0b\x00\x00\x00Track title'
        head -c "$((size - 31))" /dev/urandom
    } >"$path"
}

make_data() {
    echo "Making test data in $project (once)..."
    rm -rf "$project" && mkdir -p "$project/radio" "$project/images"
    mkdir -p "$project"/notes/n{00..19}
    mp3 "$project/radio/long mix.mp3" 100000000
    local total=0 i=0 size
    RANDOM=4242
    while [ "$total" -lt 400000000 ]; do
        size=$((2000000 + (RANDOM * 32768 + RANDOM) % 3000000))
        mp3 "$(printf '%s/radio/track %03d.mp3' "$project" "$i")" "$size"
        total=$((total + size))
        i=$((i + 1))
    done
    for i in 0 1 2; do
        { printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00'; head -c 200000 /dev/urandom; } \
            >"$project/images/cover$i.jpg"
    done
    # 2,000 notes of 1 to 6 KB: common words with some numbers, compressible like real text.
    awk -v root="$project/notes" 'BEGIN {
        srand(20240601)
        n = split("album song title artist player music radio web page link button volume " \
                  "play stop next previous shuffle repeat loop cover picture purchase", w, " ")
        for (i = 0; i < 2000; i++) {
            file = sprintf("%s/n%02d/note %04d.txt", root, int(i / 100), i)
            size = 1000 + int(rand() * 5000); text = ""
            while (length(text) < size)
                text = text (rand() < 0.8 ? w[1 + int(rand() * n)] : sprintf("%08x", int(rand() * 2^31))) " "
            printf "%s", text > file
            close(file)
        }
    }'
    printf '<?xml version="1.0" encoding="utf-8"?>\n<musicplayer></musicplayer>\n' \
        >"$project/mp3player.xml"
    touch "$data/.complete"
}

[ -f "$data/.complete" ] && [ -d "$project" ] || make_data
mkdir -p "$out"

# Reads every input (the tree and our archive) so that each run starts from a warm page cache.
# Done before every run: this machine pages out cache that has not been touched for a while.
warm() {
    find "$project" -type f -exec cat {} + >/dev/null
    [ ! -f "$data/ours.ppl" ] || cat "$data/ours.ppl" >/dev/null
}

# The contenders. Each writes to its own place in $out, cleared before every run; the
# unpacking reads the archive our packer made, kept in $data meanwhile.
ours_pack() { "$zipbench" pack "$project" "$out/ours.ppl"; }
full_pack() { "$zipbench" pack-full "$project" "$out/full.ppl"; }
infozip_pack() { (cd "$project" && zip -3 -r -q "$out/infozip.zip" .); }
ours_unpack() { "$zipbench" unpack "$data/ours.ppl" "$out/unpacked"; }
cp_copy() { cp -r "$project" "$out/copied"; }
clear_outputs() { rm -rf "$out/ours.ppl" "$out/full.ppl" "$out/infozip.zip" "$out/unpacked" \
    "$out/copied"; }

# Milliseconds one run of the function $1 takes; its output is dropped.
elapsed_ms() {
    local start end
    start=$(date +%s%N)
    "$1" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# compare <function>...: RUNS rounds; each round runs every function once, in turn, so that
# any drift of the machine touches all of them alike. Sets median_<function> (ms).
compare() {
    local round f
    declare -A times=()
    for round in $(seq "$runs"); do
        for f in "$@"; do
            clear_outputs
            warm
            sync
            times[$f]+="$(elapsed_ms "$f") "
        done
    done
    for f in "$@"; do
        echo "    $f runs (ms): ${times[$f]}"
        # shellcheck disable=SC2086
        printf -v "median_$f" '%s' "$(median ${times[$f]})"
    done
}

echo "Data: $(du -sh "$project" | cut -f1) in $(find "$project" -type f | wc -l) files; runs: $runs"
warm
clear_outputs
# Untimed: warms the program, makes the archive the unpacking reads, notes the peak memory.
pack_rss=$(ours_pack | awk '/peak_rss_kib/ { print int($2 / 1024) }')
"$zipbench" pack-full "$project" "$data/full.ppl" >/dev/null
infozip_pack
unzip -tq "$out/ours.ppl" >/dev/null || { echo "run.sh: unzip -t rejects our archive" >&2; exit 1; }
mv "$out/ours.ppl" "$data/ours.ppl"
sizes=("$(stat -c %s "$data/ours.ppl")" "$(stat -c %s "$data/full.ppl")"
    "$(stat -c %s "$out/infozip.zip")")
rm -f "$data/full.ppl"

echo "Packing"
compare ours_pack full_pack infozip_pack
echo "Unpacking"
compare ours_unpack cp_copy
clear_outputs
unpack_rss=$(ours_unpack | awk '/peak_rss_kib/ { print int($2 / 1024) }')
diff -r "$project" "$out/unpacked" >/dev/null || { echo "run.sh: unpacked tree differs" >&2; exit 1; }
clear_outputs
rm -f "$data/ours.ppl"

awk -v op="$median_ours_pack" -v fp="$median_full_pack" -v zp="$median_infozip_pack" \
    -v ou="$median_ours_unpack" -v cp="$median_cp_copy" \
    -v so="${sizes[0]}" -v sf="${sizes[1]}" -v sz="${sizes[2]}" 'BEGIN {
    print "Results (median seconds)"
    printf "  pack    ours %7.3f  zip -3 %7.3f  ratio %5.2f  (goal <= 0.45)\n", op/1e3, zp/1e3, op/zp
    printf "  pack, every chunk deflated %7.3f           ratio %5.2f\n", fp / 1e3, fp / zp
    printf "  unpack  ours %7.3f  cp -r  %7.3f  ratio %5.2f  (goal <= 1.50)\n", ou/1e3, cp/1e3, ou/cp
    printf "  archive bytes: ours %d, every chunk deflated %d, zip -3 %d (ours/zip %.4f)\n",
        so, sf, sz, so / sz
}'
echo "  peak memory of ours: packing ${pack_rss} MiB, unpacking ${unpack_rss} MiB"

if [ -x "$build/bench/bench_document" ]; then
    echo "bench_document"
    "$build/bench/bench_document"
fi
