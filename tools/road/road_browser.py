#!/usr/bin/python3
"""The browser of `scripts/road --services`: the desktop's handler of http and https addresses in the road's
own settings, so the application's web sign-in opens its page here. It plays the person who grants access:
it opens the page and follows where it leads, as a browser does, which for the loopback OAuth provider is
its redirect back to the application's local address.

Usage: road_browser.py URL

Appends one line to the file ROAD_BROWSER_LOG names: "landed <status> <scheme://host:port/path>" where the
last page answered (its query, which carries the token and verifier, left out), or "failed <reason>".
"""

import os
import sys
import urllib.error
import urllib.parse
import urllib.request


def without_query(url):
    parts = urllib.parse.urlsplit(url)
    return urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path, "", ""))


def main():
    url = sys.argv[1]
    try:
        # urllib follows the provider's redirects (302 to the application's address) on its own.
        with urllib.request.urlopen(url, timeout=20) as reply:
            line = f"landed {reply.status} {without_query(reply.geturl())}"
    except urllib.error.HTTPError as error:
        line = f"landed {error.code} {without_query(error.geturl())}"
    except (urllib.error.URLError, OSError) as error:
        line = f"failed {error}"
    with open(os.environ["ROAD_BROWSER_LOG"], "a", encoding="utf-8") as log:
        log.write(line + "\n")


if __name__ == "__main__":
    main()
