"""Headless Chromium driven over WebDriver (chromedriver, spoken to in plain HTTP on loopback with Python's
standard library), for the tests that run the application's web pages in a real browser: finding the
browser, starting it with nothing but loopback reachable, a few WebDriver commands, and ending everything
it started on every way out.
"""

import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request
from pathlib import Path

SKIPPED = 77
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class Failure(Exception):
    pass


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(what, check, seconds):
    deadline = time.monotonic() + seconds
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {seconds} s waiting for {what}")
        time.sleep(0.1)


class WebDriver:
    """The few WebDriver commands the test needs, as plain HTTP requests to chromedriver."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, method, path, body=None, seconds=60):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=seconds) as reply:
                return json.loads(reply.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            detail = json.loads(error.read() or b"{}").get("value", {})
            raise Failure(f"{method} {path}: {detail.get('error')}: {detail.get('message')}") from None

    def ready(self):
        try:
            return (self.call("GET", "/status", seconds=2) or {}).get("ready")
        except (OSError, Failure):
            return False

    def start_session(self, browser, profile):
        options = {
            "binary": browser,
            "args": [
                "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--user-data-dir={profile}", "--window-size=1024,900",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-default-apps", "--no-proxy-server",
                # Nothing but the server on loopback can be reached.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            ],
        }
        answer = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options}}}, seconds=120)
        self.session = answer["sessionId"]
        return answer["capabilities"].get("browserVersion", "?")

    def end_session(self):
        if self.session:
            session, self.session = self.session, None
            self.call("DELETE", f"/session/{session}", seconds=30)

    def command(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def element(self, selector):
        found = self.command("POST", "/element", {"using": "css selector", "value": selector})
        return found[ELEMENT]

    def script(self, source, *args):
        return self.command("POST", "/execute/sync", {"script": source, "args": list(args)})


def end_process(process):
    """Ends a process (with its group, when it leads one: chromedriver and the browser it started)."""
    if process.poll() is not None:
        return
    try:
        leads_group = os.getpgid(process.pid) == process.pid
    except ProcessLookupError:
        return
    for how in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, how) if leads_group else process.send_signal(how)
            process.wait(timeout=10)
            return
        except subprocess.TimeoutExpired:
            continue
        except ProcessLookupError:
            return


def adopt_orphans():
    """Makes this process the one that inherits its descendants when their parents end (the browser's
    crash handler leaves its own process group), so that stop_everything can end and reap them."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def end_adopted_children():
    me = str(os.getpid())
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            # "pid (name) state ppid ...": the name may hold spaces, so split after its closing bracket.
            if stat.read_text().rsplit(")", 1)[1].split()[1] == me:
                os.kill(int(stat.parent.name), signal.SIGKILL)
        except (OSError, IndexError):
            continue
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            if os.waitpid(-1, os.WNOHANG) == (0, 0):
                time.sleep(0.05)
        except ChildProcessError:
            return


def stop_everything(started):
    for thing in reversed(started):
        if isinstance(thing, WebDriver):
            try:
                thing.end_session()
            except (OSError, Failure):
                pass
        else:
            end_process(thing)
    end_adopted_children()


def find_chromium():
    """(browser, chromedriver), or None after saying which is missing (the caller then ends as skipped)."""
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    chromedriver = shutil.which("chromedriver")
    if browser and chromedriver:
        return browser, chromedriver
    missing = [name for name, found in (("chromium", browser), ("chromedriver", chromedriver)) if not found]
    print(f"skipped: {' and '.join(missing)} not installed (scripts/setup installs them)")
    return None


def start_chromium(browser, chromedriver, scratch, started):
    """Starts chromedriver and a headless browser session with its profile and logs in `scratch`; what it
    starts goes into `started` for stop_everything. Answers the driver and the browser's version."""
    driver_port = free_port()
    browser_env = dict(os.environ, HOME=str(scratch / "browser-home"))
    chromedriver_process = subprocess.Popen(
        [chromedriver, f"--port={driver_port}", f"--log-path={scratch / 'chromedriver.log'}"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=browser_env, start_new_session=True)
    started.append(chromedriver_process)
    driver = WebDriver(driver_port)
    started.append(driver)
    wait_for("chromedriver", driver.ready, 30)
    version = driver.start_session(browser, scratch / "profile")
    return driver, version
