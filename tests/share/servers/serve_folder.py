#!/usr/bin/env python3
"""Serves the files of a folder over HTTP on 127.0.0.1 (a free port) as a plain web server does: a file
that is not there is answered 404 with an HTML page. Prints its base address, then serves until its
standard input closes. The tests run it in a process of its own, so that serving large files costs the
program under test nothing.

    serve_folder.py FOLDER
"""

import functools
import http.server
import sys
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def main():
    handler = functools.partial(QuietHandler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
