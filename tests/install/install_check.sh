#!/usr/bin/env bash
# Installs the program into a temporary prefix and runs it there as a new user would: with a
# home of its own, offscreen. Checks the layout, the desktop entry, the .ppl file type, and
# that the program writes into the user's folders and never under the prefix.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate update-mime-database python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for path in bin/brelplayer libexec/brelplayer-window \
    share/brelplayer/lang/language.xml share/brelplayer/lang/en/no_project.swf \
    share/brelplayer/Skins/vinyl-sleeve/mp3player.xml share/brelplayer/files/common/brelplayer.js \
    share/brelplayer/files/publish_page.htm share/brelplayer/files/NoImageThumb.bmp \
    share/applications/brelplayer.desktop share/mime/packages/brelplayer.xml \
    share/icons/hicolor/scalable/apps/brelplayer.svg share/icons/hicolor/16x16/apps/brelplayer.png \
    share/icons/hicolor/48x48/apps/brelplayer.png share/icons/hicolor/256x256/apps/brelplayer.png; do
    [ -e "$prefix/$path" ] || fail "$path is not installed"
done
if [ -d "$build_dir/bin/help" ]; then
    [ -d "$prefix/share/brelplayer/help" ] || fail "help/ is not installed"
fi
for folder in project publish Project Publish; do
    [ ! -e "$prefix/share/brelplayer/$folder" ] || fail "the user's folder $folder is installed"
done

desktop-file-validate "$prefix/share/applications/brelplayer.desktop" ||
    fail "desktop-file-validate refused the desktop entry"

# The file type, as the desktop's MIME database reads it: *.ppl is the project type, named as
# users see it, and the desktop entry opens that type.
mime=$work/mime
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/brelplayer.xml" "$mime/packages/"
update-mime-database "$mime"
grep -qx 'application/x-brelplayer-project:\*\.ppl' <(cut -d: -f2- "$mime/globs2") ||
    fail "the MIME database does not map *.ppl: $(cat "$mime/globs2")"
python3 - "$prefix/share/mime/packages/brelplayer.xml" "$prefix/share/applications/brelplayer.desktop" <<'PY' || fail "MIME entry or desktop entry disagree"
import configparser, sys, xml.etree.ElementTree as ET
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
types = ET.parse(sys.argv[1]).getroot().findall("m:mime-type", ns)
ppl = [t for t in types if any(g.get("pattern") == "*.ppl" for g in t.findall("m:glob", ns))]
assert len(ppl) == 1, "one type has the *.ppl glob"
assert ppl[0].findtext("m:comment", namespaces=ns) == "Brellin Durud Ridad Player project"
entry = configparser.ConfigParser(interpolation=None)
entry.read(sys.argv[2])
assert ppl[0].get("type") in entry["Desktop Entry"]["MimeType"].split(";")
assert entry["Desktop Entry"]["Exec"].split()[0] == "brelplayer"
PY

# A new user: a home of its own and nothing else.
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$work/tmp" "$runtime"
chmod 700 "$runtime"
snapshot() { (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(snapshot)
user_env=(env -i PATH="$PATH" HOME="$home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$runtime"
    QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1)

version=$("${user_env[@]}" "$prefix/bin/brelplayer" --version)
[[ "$version" =~ ^Brellin\ Durud\ Ridad\ Player\ [0-9]+\.[0-9]+ ]] || fail "--version said: $version"

settings=$home/.config/BrelRidadPlayer/brelmusicplayer.ini
[ ! -e "$settings" ] || fail "--version wrote the settings file"
# A verb runs in the command itself and finds the installed data: publishing a missing project
# is refused by the verb, not taken for a project to open in a window.
status=0
"${user_env[@]}" "$prefix/bin/brelplayer" publish "$work/none.ppl" "$work/out" >"$work/verb.log" 2>&1 ||
    status=$?
[ "$status" = 2 ] && grep -q '^brelplayer publish: no project file' "$work/verb.log" ||
    fail "publish of a missing project ended with $status: $(cat "$work/verb.log")"
# env replaces itself with the program, so $! is the program's own process.
"${user_env[@]}" "$prefix/bin/brelplayer" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
    [ -s "$settings" ] && grep -q '^autorefresh=' "$settings" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/run.log")"
    sleep 0.1
done
[ -s "$settings" ] || fail "no settings file in the user's configuration folder"
# The command became the window program: the same process, so the lock names the right one.
[ "$(readlink "/proc/$pid/exe")" = "$prefix/libexec/brelplayer-window" ] ||
    fail "the window runs as $(readlink "/proc/$pid/exe")"
sleep 1
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

[ "$(stat -c %a "$settings")" = 600 ] || fail "settings file mode is $(stat -c %a "$settings")"
grep -qx "defpf=$home/BrelRidadPlayer/Publish/" "$settings" ||
    fail "publish folder not in the user's folders: $(cat "$settings")"
[ -d "$home/BrelRidadPlayer/Project" ] || fail "no project folder in the user's folders"
[ -d "$home/.local/share/BrelRidadPlayer/Work" ] || fail "no working folder in the user's data"
after=$(snapshot)
[ "$before" = "$after" ] || fail "the program wrote under the prefix: $(diff <(echo "$before") <(echo "$after"))"
echo "install check passed: $(echo "$after" | wc -l) entries under the prefix unchanged"
