#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 only, as a static host would: the .br or .gz beside a
file is sent with Content-Encoding: br or gzip to a browser that accepts it (brotli first:
it is the smaller), with the right types for
.wasm and the manifest, and no caching by the browser's HTTP cache (the service worker
keeps the offline copy). Every answer carries the page's Content-Security-Policy (the one of
its meta tag, which a header can extend with frame-ancestors) and X-Content-Type-Options:
nosniff.

  serve.py DIR [PORT]     (PORT 0: any free port; the address is printed)
"""
import functools
import html
import http.server
import os
import re
import sys

CSP_META = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"')


def page_policy(root):
    """The policy of the page's meta tag, with what only a header can say: no framing."""
    try:
        with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
            found = CSP_META.search(f.read())
    except OSError:
        found = None
    if not found:
        sys.exit("%s/index.html has no Content-Security-Policy meta tag" % root)
    return html.unescape(found.group(1)) + "; frame-ancestors 'none'"


# The precompressed copies the build writes beside each file, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header accepts: those it names without q=0
    ("*" stands for any other)."""
    accepted, refused, any_other = set(), set(), False
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        name = name.strip().lower()
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if not name:
            continue
        if name == "*":
            any_other = q > 0
        elif q > 0:
            accepted.add(name)
        else:
            refused.add(name)
    if any_other:
        accepted |= {coding for coding, _ in ENCODINGS if coding not in refused}
    return accepted


class PageHandler(http.server.SimpleHTTPRequestHandler):
    policy = ""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        for coding, ext in ENCODINGS:
            if coding not in accepted or not os.path.isfile(path + ext):
                continue
            try:
                f = open(path + ext, "rb")
            except OSError:
                continue
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", coding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("TG_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8765
    PageHandler.policy = page_policy(root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(PageHandler, directory=root))
    print("serving %s on http://127.0.0.1:%d/" % (root, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
