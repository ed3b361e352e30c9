#!/usr/bin/env python3
"""Serves the browser build (build/web/site) on 127.0.0.1 with the headers the page needs.

usage: web-serve.py SITE_DIR [PORT]    (PORT 0 or missing: a free one); prints the address.

A file with a brotli (.br) or gzip (.gz) form beside it (made by the build) is sent in that form, with
Content-Encoding, to a browser that accepts it. The game's content-named files (vaskor.<hash>.js, .wasm, .data)
never change: they may be cached for good (immutable); everything else, the page and the worker first, is
revalidated on every load (no-cache), so a new build is seen at once.
"""
import functools
import http.server
import os
import re
import sys

CONTENT_NAMED = re.compile(r"/vaskor\.[0-9a-f]{16}\.[a-z]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        url_path = self.path.split("?")[0]
        if CONTENT_NAMED.search(url_path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            # Revalidated: the service worker keeps the offline copy, and a new build shows at once.
            self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if url_path.endswith("service-worker.js"):
            self.send_header("Service-Worker-Allowed", "/")
        super().end_headers()

    def send_head(self):
        """The precompressed form of the file when the browser takes it; otherwise the file as it is."""
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
            for encoding, suffix in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded_path, encoding):
        try:
            body = open(encoded_path, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(body.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
        self.end_headers()
        return body

    def log_message(self, format, *args):
        pass


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    print(f"Vaskor: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
