#!/usr/bin/env python3
"""Opens one address in headless Chromium, as the user's browser does for a web sign-in, and keeps the
browser running until this program's standard input closes (the caller has what it waited for) or 60 s
pass.

Usage: open_in_headless_chromium.py URL

Once the browser has loaded where the address led it, prints "landed <the address bar's address>" and
"text <the page's text>" (one line each). Ends with status 77 (skipped), saying why, when Chromium or
chromedriver is not installed. Everything it starts is ended on every way out.
"""

import select
import shutil
import signal
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "browser"))
from headless_chromium import (SKIPPED, Failure, adopt_orphans, find_chromium,  # noqa: E402
                               start_chromium, stop_everything)

# The longest the browser is kept once the page has loaded, when the caller does not close the input first.
KEEP_SECONDS = 60


def main():
    url = sys.argv[1]
    found = find_chromium()
    if not found:
        return SKIPPED
    adopt_orphans()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    started = []
    scratch = Path(tempfile.mkdtemp(prefix="sign-in-browser-"))
    try:
        driver, version = start_chromium(*found, scratch, started)
        print(f"browser Chromium {version} (headless)", flush=True)
        driver.command("POST", "/url", {"url": url})
        landed = driver.script("return window.location.href;")
        text = driver.script("return document.body ? document.body.innerText : '';")
        print(f"landed {landed}", flush=True)
        print("text " + " ".join(text.split()), flush=True)
        select.select([sys.stdin], [], [], KEEP_SECONDS)
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    finally:
        stop_everything(started)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
