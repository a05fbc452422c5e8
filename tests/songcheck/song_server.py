#!/usr/bin/env python3
"""A web server on 127.0.0.1 with one address per kind of song host, for the song check's tests
and benchmark. Prints "PORT <n>" once it listens; runs until killed."""
import http.server
import re
import sys
import threading

# A valid MPEG audio frame header followed by silence.
MP3 = b"\xff\xfb\x90\x64" + bytes(4096)
PICTURE = b"\xff\xd8\xff\xe0" + bytes(512)
PAGE = b"<!DOCTYPE html><html><body>Download song.mp3</body></html>"
HANG = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_file(self, body, content_type, ranges=True, content_range=None):
        wanted = re.fullmatch(r"bytes=(\d+)-(\d+)", self.headers.get("Range", ""))
        if not ranges or not wanted:
            self.send_body(200, body, content_type)
            return
        first, last = int(wanted.group(1)), min(int(wanted.group(2)), len(body) - 1)
        value = content_range or "bytes %d-%d/%d" % (first, last, len(body))
        self.send_body(206, body[first:last + 1], content_type, [("Content-Range", value)])

    def redirect(self, status, target):
        self.send_body(status, b"", "text/html", [("Location", target)])

    def do_HEAD(self):
        if self.path == "/nohead.mp3":
            self.send_body(405, b"", "text/plain")
            return
        self.do_GET()

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/good.mp3" or path == "/nohead.mp3" or path.startswith("/many/"):
            self.send_file(MP3, "audio/mpeg")
        elif path == "/norange.mp3":
            self.send_file(MP3, "audio/mpeg", ranges=False)
        elif path == "/octet.mp3":
            self.send_file(MP3, "application/octet-stream")
        elif path == "/badrange.mp3":
            self.send_file(MP3, "audio/mpeg", content_range="bytes 100-101/4100")
        elif path == "/escape.mp3":
            self.send_file(MP3, "audio/\x1b[31mred")
        elif path == "/page.mp3":
            self.send_body(200, PAGE, "audio/mpeg")
        elif path == "/picture.jpg":
            self.send_file(PICTURE, "image/jpeg")
        elif path == "/broken.mp3":
            self.send_body(500, b"Internal Server Error", "text/plain")
        elif path == "/hop1.mp3":
            self.redirect(302, "/hop2.mp3")
        elif path == "/hop2.mp3":
            self.redirect(301, "http://127.0.0.1:%d/good.mp3" % self.server.server_port)
        elif path == "/loop-a.mp3":
            self.redirect(302, "/loop-b.mp3")
        elif path == "/loop-b.mp3":
            self.redirect(302, "/loop-a.mp3")
        elif path == "/hang.mp3":
            HANG.wait()
        elif path == "/huge-headers.mp3":
            self.send_response(200)
            for i in range(4000):
                self.send_header("X-Filler-%d" % i, "x" * 40)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_body(404, b"Not Found", "text/plain")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
