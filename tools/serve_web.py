#!/usr/bin/env python3
"""Serves the browser build (build-web/) on 127.0.0.1.

Usage: tools/serve_web.py [--port N] [--dir PATH] [--quiet]

WebAssembly goes out as application/wasm (browsers compile it while it
arrives only then); files with a gzip copy next to them (made by
tools/build_web.sh) are sent compressed to browsers that take gzip. Files
asked for with their build's version ("?v=...") never change and may be
kept for good; the page, the manifest and the service worker are checked on
every visit, so a new build is seen at once. Port 0 picks a free port; the
address is printed either way. --count FILE appends "bytes path" for every
response (what tests/web/measure.mjs adds up).
"""
import argparse
import http.server
import os
import socketserver
import sys
import threading
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript; charset=utf-8",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".ogg": "audio/ogg",
    ".json": "application/json",
}


def make_handler(root, quiet, count):
    lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def end_headers(self):
            versioned = "v=" in urllib.parse.urlsplit(self.path).query
            self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
            self.send_header("X-Content-Type-Options", "nosniff")
            super().end_headers()

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            gz = path + ".gz"
            accepts = "gzip" in self.headers.get("Accept-Encoding", "")
            if not (accepts and os.path.isfile(gz) and os.path.isfile(path)):
                return super().send_head()
            try:
                f = open(gz, "rb")
            except OSError:
                return super().send_head()
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            return f

        def copyfile(self, source, outputfile):
            start = source.tell() if hasattr(source, "tell") else 0
            super().copyfile(source, outputfile)
            if count:
                sent = source.tell() - start if hasattr(source, "tell") else 0
                with lock, open(count, "a") as f:
                    f.write("%d %s\n" % (sent, self.path))

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    ap.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    ap.add_argument("--dir", default=os.path.join(here, "..", "build-web"), help="folder to serve (default build-web)")
    ap.add_argument("--quiet", action="store_true", help="do not log each request")
    ap.add_argument("--count", metavar="FILE", help='append "bytes path" for every response to FILE')
    a = ap.parse_args()
    if not 0 <= a.port <= 65535:
        ap.error("--port needs a number from 0 to 65535, not %d" % a.port)
    root = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("serve_web.py: %s has no index.html; build it first with tools/build_web.sh" % root)
    try:
        httpd = Server(("127.0.0.1", a.port), make_handler(root, a.quiet, a.count))
    except OSError as e:
        sys.exit("serve_web.py: cannot listen on 127.0.0.1:%d (%s); pick another with --port N" % (a.port, e.strerror))
    print("Reelmatch is served at http://127.0.0.1:%d/ (Ctrl+C stops)" % httpd.server_address[1], flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()


if __name__ == "__main__":
    main()
