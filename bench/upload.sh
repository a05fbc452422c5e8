#!/usr/bin/env bash
# Uploads against lftp, side by side, on one local vsftpd that this script starts on a free
# port of 127.0.0.1 (its own configuration in a temporary folder, in the foreground, stopped at
# the end):
#   big:        one 1 GB file             brelplayer upload         vs  lftp mirror -R
#   small:      2,000 files of 20 KB      brelplayer upload         vs  lftp mirror -R
#   unchanged:  the same folders again    brelplayer upload         vs  lftp mirror -R --only-newer
# Each is run RUNS times (default 3), the contenders taking turns and every round starting from
# an empty server. The medians are reported with ratios. Goals: big >= 0.9x lftp's throughput,
# small >= lftp's files per second, unchanged at most lftp's time.
# The test data is made in a temporary folder (BENCH_TMP, default build/bench-upload) and
# deleted at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
brelplayer=${BRELPLAYER:-$build/bin/brelplayer}
runs=${RUNS:-3}
big_mb=${BIG_MB:-1024}
small_count=${SMALL_COUNT:-2000}
work=${BENCH_TMP:-$build/bench-upload}

for tool in lftp /usr/sbin/vsftpd python3; do
    command -v "$tool" >/dev/null || { echo "upload.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$brelplayer" ] || { echo "upload.sh: build $brelplayer first (tools/build.sh)" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "upload.sh: vsftpd needs root to log users in" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/data/big" "$work/data/small" "$work/empty" "$work/ftp" "$work/inst"
server_pid=
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "Making the data in $work/data..."
head -c "$((big_mb * 1024 * 1024))" /dev/urandom >"$work/data/big/site.bin"
python3 - "$work/data/small" "$small_count" <<'EOF'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    # 20 folders, as a published site spreads its files over a few.
    folder = os.path.join(root, "f%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "file %04d.txt" % i), "wb") as out:
        out.write(os.urandom(20 * 1024))
EOF

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Anonymous users with every write right, chrooted to $work/ftp; no user account is needed.
chown root:root "$work/ftp" "$work/empty"
chmod 755 "$work/ftp" "$work/empty"
cat >"$work/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
local_enable=NO
no_anon_password=YES
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
anon_root=$work/ftp
allow_writeable_chroot=YES
secure_chroot_dir=$work/empty
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
pasv_enable=YES
pasv_address=127.0.0.1
xferlog_enable=NO
dual_log_enable=NO
vsftpd_log_file=$work/vsftpd.log
EOF
/usr/sbin/vsftpd "$work/vsftpd.conf" &
server_pid=$!
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done
echo "vsftpd on 127.0.0.1:$port (pid $server_pid); runs: $runs"

# A fresh, empty target for both tools, writable by the anonymous user.
reset_target() {
    rm -rf "$work/ftp/ours" "$work/ftp/lftp"
    mkdir -p "$work/ftp/ours/big" "$work/ftp/ours/small" "$work/ftp/lftp"
    chown -R ftp "$work/ftp/ours" "$work/ftp/lftp"
}

# ours <kind>: the upload verb, sending only what changed (its default).
ours() {
    BRELPLAYER_PASSWORD=bench "$brelplayer" upload "$work/data/$1" --protocol ftp \
        --host 127.0.0.1 --port "$port" --user anonymous --passive --remote-dir "/ours/$1" \
        >"$work/ours.out" 2>&1 || { cat "$work/ours.out" >&2; exit 1; }
}
# lftp_first <kind>, lftp_again <kind>
lftp_run() {
    lftp -u anonymous,bench -p "$port" 127.0.0.1 \
        -e "set ftp:ssl-allow no; set net:max-retries 1; mirror -R $2 $work/data/$1 /lftp/$1; quit" \
        >"$work/lftp.out" 2>&1 || { cat "$work/lftp.out" >&2; exit 1; }
}
lftp_first() { lftp_run "$1" ""; }
lftp_again() { lftp_run "$1" --only-newer; }

# Milliseconds one command takes.
elapsed_ms() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The uploaded copies must be the data, byte for byte.
check_copies() {
    diff -r "$work/data/$1" "$work/ftp/ours/$1" -x .brelmanifest.json >/dev/null ||
        { echo "upload.sh: our copy of $1 differs" >&2; exit 1; }
    diff -r "$work/data/$1" "$work/ftp/lftp/$1" >/dev/null ||
        { echo "upload.sh: lftp's copy of $1 differs" >&2; exit 1; }
}

declare -A times=()
for round in $(seq "$runs"); do
    for kind in big small; do
        reset_target
        sync
        # Whoever went first in the last round goes second now.
        if [ $((round % 2)) = 1 ]; then
            times[ours_$kind]+="$(elapsed_ms ours "$kind") "
            times[lftp_$kind]+="$(elapsed_ms lftp_first "$kind") "
        else
            times[lftp_$kind]+="$(elapsed_ms lftp_first "$kind") "
            times[ours_$kind]+="$(elapsed_ms ours "$kind") "
        fi
        times[ours_again_$kind]+="$(elapsed_ms ours "$kind") "
        tail -n 1 "$work/ours.out" | grep -q "^0 files sent" ||
            { echo "upload.sh: the unchanged upload sent files:" >&2; cat "$work/ours.out" >&2; exit 1; }
        times[lftp_again_$kind]+="$(elapsed_ms lftp_again "$kind") "
        check_copies "$kind"
    done
    echo "  round $round done"
done

for key in ours_big lftp_big ours_small lftp_small ours_again_big lftp_again_big \
    ours_again_small lftp_again_small; do
    echo "    $key runs (ms): ${times[$key]}"
done

# ratio <numerator key> <denominator key>: the ratio of each round, then their median. Rounds
# are compared with each other only, since the load of this machine drifts between them.
ratio() {
    local -a a b
    read -r -a a <<<"${times[$1]}"
    read -r -a b <<<"${times[$2]}"
    local i list=""
    for i in "${!a[@]}"; do
        list+="$(awk -v x="${a[$i]}" -v y="${b[$i]}" 'BEGIN { printf "%.2f", x / y }') "
    done
    # shellcheck disable=SC2086
    echo "$(median $list) (rounds: $list)"
}

echo "Results (median of the per-round ratios; the goals in brackets)"
echo "  big file, throughput ours/lftp:        $(ratio lftp_big ours_big)  [>= 0.90]"
echo "  small files, files per second ours/lftp: $(ratio lftp_small ours_small)  [>= 1.00]"
echo "  unchanged small, time ours/lftp:       $(ratio ours_again_small lftp_again_small)  [<= 1.00]"
echo "  unchanged big, time ours/lftp:         $(ratio ours_again_big lftp_again_big)  [<= 1.00]"
awk -v ob="$(median ${times[ours_big]})" -v lb="$(median ${times[lftp_big]})" \
    -v os="$(median ${times[ours_small]})" -v ls="$(median ${times[lftp_small]})" \
    -v mb="$big_mb" -v n="$small_count" 'BEGIN {
    printf "  medians: big ours %.1f MB/s, lftp %.1f MB/s; small ours %.1f files/s, lftp %.1f files/s\n",
        mb / (ob / 1e3), mb / (lb / 1e3), n / (os / 1e3), n / (ls / 1e3)
}'
