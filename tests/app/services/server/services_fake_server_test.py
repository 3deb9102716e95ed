#!/usr/bin/python3
"""What `scripts/road --services` takes from its helpers, checked quickly without a window: the services'
fake program saves every host setting (pointed at itself) in the data folder's settings, answers the
services' paths and reports each request, ends when its input closes; the road's browser follows a page to
where it leads and notes it without the query.

Usage: services_fake_server_test.py SERVICES_FAKE_SERVER ROAD_BROWSER
Exit status 77 (skipped) when the OAuth provider's packages are missing.
"""

import os
import plistlib
import select
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
from pathlib import Path

SKIPPED = 77


def read_line(process, seconds=30):
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    if not ready:
        sys.exit("the fake wrote nothing within %d s" % seconds)
    return process.stdout.readline().rstrip("\n")


def main():
    server, browser = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, XDG_DATA_HOME=scratch)
        process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
        first = read_line(process)
        if not first.startswith("url "):
            process.wait(30)
            if process.returncode == SKIPPED:
                print("skipped: the OAuth provider's packages are missing")
                return SKIPPED
            sys.exit(f"the fake began with {first!r}, status {process.returncode}")
        url = first[len("url "):]

        settings = plistlib.loads(Path(scratch, "quiltorama/Library/Preferences/quiltorama.plist").read_bytes())
        expected = {"TumblrAPIHost": url + "/tumblr", "FlickrAPIHost": url, "PicasaHost": url,
                    "ShareReachabilityHost": "127.0.0.1"}
        for key, value in expected.items():
            if settings.get(key) != value:
                failures.append(f"setting {key} is {settings.get(key)!r}, not {value!r}")
        hosts = [key for key in settings if key.endswith("Host")]
        strays = [key for key in hosts if not str(settings[key]).startswith(("http://127.0.0.1:", "127.0.0.1"))]
        if strays:
            failures.append(f"hosts left off the machine: {strays}")
        if [path for path in Path(scratch, "quiltorama").iterdir() if path.name != "Library"]:
            failures.append("the fake wrote more than the settings into the data folder")

        # A page of the fake the browser opens: followed, noted without its query, and reported by the fake.
        log = Path(scratch, "browser.log")
        subprocess.run(["/usr/bin/python3", browser, url + "/me2day/login?oauth_verifier=kept-out"], check=True,
                       env=dict(os.environ, ROAD_BROWSER_LOG=str(log)), timeout=60)
        noted = log.read_text(encoding="utf-8")
        if noted != f"landed 200 {url}/me2day/login\n":
            failures.append(f"the browser noted {noted!r}")
        # A path no service has: the fake answers as a web server that is no service.
        try:
            with urllib.request.urlopen(url + "/nothing-here", timeout=20) as reply:
                failures.append(f"an unknown path answered {reply.status}")
        except urllib.error.HTTPError as error:
            if error.code != 404:
                failures.append(f"an unknown path answered {error.code}")

        process.stdin.close()
        lines = process.stdout.read().splitlines()
        process.wait(30)
        if lines[:1] != ["request GET /me2day/login path:/me2day/login"]:
            failures.append(f"the fake reported {lines[:2]}")
        if lines[-1:] != ["stopped"] or process.returncode != 0:
            failures.append(f"the fake ended with {lines[-1:]} and status {process.returncode}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
