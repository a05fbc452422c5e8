#!/usr/bin/env python3
"""Times `brelplayer check` on a project of N songs served by the local test server, beside curl
asking the same addresses for their first two bytes with the same parallelism (8).

usage: bench/songcheck.py [--exe build/bin/brelplayer] [--songs 200] [--runs 3]"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def make_project(path, addresses):
    with open(os.path.join(ROOT, "data/Skins/mini-pebble/mp3player.xml"), encoding="utf-8") as f:
        document = f.read()
    songs = "".join(
        "<song><title>Song %d</title><composer/><file>%s</file><artistpic/><song_url/></song>"
        % (i, a) for i, a in enumerate(addresses))
    document = re.sub(r"<station[^>]*/>", '<station name="Bench">%s</station>' % songs, document)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("mp3player.xml", document)
        archive.writestr("mp3player.swf", "<!DOCTYPE html>")


def timed(command, **kwargs):
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    return time.perf_counter() - start, result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/bin/brelplayer"))
    parser.add_argument("--songs", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()

    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/songcheck/song_server.py")],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline().split()[1])
        addresses = ["http://127.0.0.1:%d/many/%d.mp3" % (port, i) for i in range(options.songs)]
        with tempfile.TemporaryDirectory() as folder:
            project = os.path.join(folder, "bench.ppl")
            make_project(project, addresses)
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            ours, peers = [], []
            for _ in range(options.runs):
                seconds, result = timed([options.exe, "check", project], env=env)
                last = result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ""
                if result.returncode != 0 or not last.startswith("%d songs checked, 0 errors, 0 warnings" % options.songs):
                    print("check failed (%d): %s %s" % (result.returncode, result.stdout[-500:], result.stderr[-500:]))
                    return 1
                ours.append(seconds)
                curl = ["curl", "--silent", "--parallel", "--parallel-max", "8", "--range", "0-1"]
                for address in addresses:
                    curl += ["--output", "/dev/null", address]
                seconds, result = timed(curl)
                if result.returncode != 0:
                    print("curl failed: %s" % result.stderr[-500:])
                    return 1
                peers.append(seconds)
            ours_median, peer_median = statistics.median(ours), statistics.median(peers)
            print("songs: %d, runs: %d" % (options.songs, options.runs))
            print("brelplayer check: median %.3f s (%s)" % (ours_median, ", ".join("%.3f" % s for s in ours)))
            print("curl --parallel:  median %.3f s (%s)" % (peer_median, ", ".join("%.3f" % s for s in peers)))
            print("ratio check/curl: %.2f" % (ours_median / peer_median))
    finally:
        server.kill()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
