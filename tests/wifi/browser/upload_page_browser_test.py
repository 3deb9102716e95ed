#!/usr/bin/env python3
"""The Wi-Fi upload page driven by a real headless browser.

Usage: upload_page_browser_test.py SERVER_PROGRAM FIXTURE_DIR [CAPTURE.png]

Starts the import server program (wifi_upload_server) in a scratch application home, and headless Chromium
through chromedriver, spoken to in the WebDriver protocol over loopback HTTP. The browser opens the page,
checks that it loaded with its texts, style sheets, images and script, chooses three JPEG photos in the
page's file input as a person does, presses the page's upload button and waits for the page to show every
photo completed. The server must have taken exactly those three files, byte for byte. Then files the
server must refuse are chosen and sent (a PNG named like a photo, JPEGs just over and far over the upload
limit, and a fourth photo, for which the tray, with three free places, has no room): the page shows each
refusal with its reason and nothing more is stored; a file with another extension is not even queued. The page as it then looks is captured to CAPTURE.png, when given, for
looking at.

Ends with status 77 (skipped), saying why, when Chromium or chromedriver is not installed. Everything it
starts is ended on every way out.
"""

import base64
import os
import plistlib
import select
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "browser"))
from headless_chromium import (SKIPPED, Failure, adopt_orphans, find_chromium,  # noqa: E402
                               start_chromium, stop_everything, wait_for)

PAGE_TITLE = "Quiltorama Wi-Fi Uploader"
PAGE_NOTE = "Note: You can upload JPG files."
# The largest photo the server takes in this test (its "WiFiUploadLimitBytes" setting).
UPLOAD_LIMIT = 1 << 20
# The photos a person chooses (fixture, the name it is chosen by).
PHOTOS = [
    ("camera/frames/01-red.jpg", "red.jpg"),
    ("tray/photos/turned_exif6.jpg", "turned.jpg"),
    ("tray/photos/landscape_600x400.jpg", "landscape.jpg"),
]
# The tray's free places: exactly the photos chosen first.
PLACES = len(PHOTOS)
# Files the server must refuse, each chosen by its name with what the page then shows: a PNG named like a
# photo (refused by its content), a JPEG just over the limit (refused once its bytes pass it), one far over
# it (refused by its announced length, before it is read) and a good photo the full tray has no place for.
REFUSED = [
    ("not-a-photo.jpg", lambda fixtures: (fixtures / "tray/photos/alpha_300x300.png").read_bytes(),
     " - Only JPEG photos can be sent."),
    ("just-over.jpg", lambda _: b"\xff\xd8\xff\xe0" + bytes(UPLOAD_LIMIT + 1000 - 4),
     " - The photo is larger than 1 MB."),
    ("far-over.jpg", lambda _: b"\xff\xd8\xff\xe0" + bytes(3 * UPLOAD_LIMIT),
     " - The photo is larger than 1 MB."),
    ("one-too-many.jpg", lambda fixtures: (fixtures / "camera/frames/01-red.jpg").read_bytes(),
     " - No more photos can be sent: the photo tray is full."),
]
# A PNG by its own name: the page leaves it out of the queue.
OTHER_KIND = ("camera/frames/02-blue.png", "blue.png")


# The page's queue as the person sees it: each item's file name, status text, whether it is finished
# (completed or refused) and how far its progress bar is filled.
QUEUE_SCRIPT = """
return Array.prototype.map.call(document.querySelectorAll('#fileQueue .uploadifyQueueItem'), function (item) {
  return {name: item.querySelector('.fileName').textContent,
          status: item.querySelector('.percentage').textContent,
          completed: item.classList.contains('completed'),
          refused: item.classList.contains('uploadifyError'),
          fill: item.querySelector('.uploadifyProgressBar').style.width};
});
"""

# What the page loaded: its texts, whether its script ran, its style sheets' rules and its images.
PAGE_SCRIPT = """
var images = Array.prototype.map.call(document.images, function (image) {
  return {src: image.getAttribute('src'), loaded: image.complete && image.naturalWidth > 0};
});
var sheets = Array.prototype.map.call(document.styleSheets, function (sheet) {
  return {href: sheet.href, rules: sheet.cssRules.length};
});
return {text: document.body.innerText, script: typeof quiltUpload === 'object', images: images,
        sheets: sheets, multiple: document.getElementById('uploadify').multiple};
"""


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_page(driver, port):
    driver.command("POST", "/url", {"url": f"http://127.0.0.1:{port}/"})
    title = driver.command("GET", "/title")
    check(title == PAGE_TITLE, f"the page's title is {title!r}")

    def loaded_page():
        page = driver.script(PAGE_SCRIPT)
        return page if all(image["loaded"] for image in page["images"]) else None

    page = wait_for("the page's images", loaded_page, 20)
    check(PAGE_NOTE in page["text"], f"the page does not say {PAGE_NOTE!r}: {page['text']!r}")
    check(page["script"], "the page's upload script did not run")
    check(page["multiple"], "the file input does not take several files")
    sources = sorted(image["src"] for image in page["images"])
    check(sources == ["/WebResource/images/bt_cancel.png", "/WebResource/images/bt_start.png",
                      "/WebResource/images/logo.png"], f"the page's images: {sources}")
    sheets = {Path(sheet["href"]).name: sheet["rules"] for sheet in page["sheets"]}
    check(set(sheets) == {"default.css", "upload.css"} and all(sheets.values()),
          f"the page's style sheets and their rules: {sheets}")


def choose_and_upload(driver, paths, queued):
    """Chooses the files in the page's input, presses the upload button and waits until at least `queued`
    photos are in the page's queue and every one is finished; answers the queue."""
    driver.command("POST", f"/element/{driver.element('#uploadify')}/value", {"text": "\n".join(paths)})
    driver.command("POST", f"/element/{driver.element('#startUpload')}/click", {})

    def finished_queue():
        queue = driver.script(QUEUE_SCRIPT)
        done = len(queue) >= queued and all(item["completed"] or item["refused"] for item in queue)
        return queue if done else None

    return wait_for(f"the page to finish {queued} photos", finished_queue, 60)


def stored_photos(home):
    folder = home / "quiltorama" / "tmp" / "images"
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def run(server_program, fixtures, capture, scratch, browser, chromedriver, started):
    chosen = scratch / "chosen"
    chosen.mkdir()
    for fixture, name in PHOTOS + [OTHER_KIND]:
        shutil.copyfile(fixtures / fixture, chosen / name)
    for name, contents, _ in REFUSED:
        (chosen / name).write_bytes(contents(fixtures))
    photos = [chosen / name for _, name in PHOTOS]

    home = scratch / "home"
    preferences = home / "quiltorama" / "Library" / "Preferences"
    preferences.mkdir(parents=True)
    with open(preferences / "quiltorama.plist", "wb") as settings:
        plistlib.dump({"WiFiUploadLimitBytes": UPLOAD_LIMIT}, settings)
    server_env = dict(os.environ, XDG_DATA_HOME=str(home), XDG_CONFIG_HOME=str(scratch / "config"))
    with open(scratch / "server.log", "wb") as log:
        server = subprocess.Popen([server_program, str(PLACES)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                  env=server_env, text=True)
    started.append(server)
    if not select.select([server.stdout], [], [], 60)[0]:
        raise Failure("the server said nothing for 60 s")
    first = server.stdout.readline().split()
    check(len(first) == 2 and first[0] == "port", f"the server did not start (said {first})")
    port = int(first[1])

    driver, version = start_chromium(browser, chromedriver, scratch, started)
    print(f"browser: Chromium {version} (headless) through {chromedriver}")

    check_page(driver, port)

    queue = choose_and_upload(driver, [str(path) for path in photos], 3)
    check([item["name"] for item in queue] == [path.name for path in photos],
          f"the page queued {[item['name'] for item in queue]}")
    for item in queue:
        check(item["completed"] and item["status"] == " - Completed" and item["fill"] == "100%",
              f"the page shows {item}")
    sent = sorted(path.read_bytes() for path in photos)
    check(sorted(stored_photos(home).values()) == sent, "the server did not store the three photos as sent")

    choice = [str(chosen / name) for name, _, _ in REFUSED] + [str(chosen / OTHER_KIND[1])]
    queue = choose_and_upload(driver, choice, len(PHOTOS) + len(REFUSED))
    check([item["name"] for item in queue[len(PHOTOS):]] == [name for name, _, _ in REFUSED],
          f"after choosing {[Path(path).name for path in choice]} the page queued "
          f"{[item['name'] for item in queue]}")
    for item, (name, _, shown) in zip(queue[len(PHOTOS):], REFUSED):
        check(item["refused"] and item["status"] == shown, f"the page shows {item} for {name}")
    check(len(stored_photos(home)) == 3, f"a refused file was stored: {sorted(stored_photos(home))}")
    if capture:
        Path(capture).write_bytes(base64.b64decode(driver.command("GET", "/screenshot")))

    driver.end_session()
    output, _ = server.communicate(timeout=30)  # closes the server's input: it ends
    check(server.returncode == 0, f"the server ended with status {server.returncode}")
    reported = [line.split() for line in output.splitlines() if line.startswith("uploaded ")]
    stored = stored_photos(home)
    check([Path(path).name for _, path, _ in reported] == sorted(stored),
          f"the server reported {reported}, stored {sorted(stored)}")
    check([int(size) for _, _, size in reported] == [len(stored[Path(path).name]) for _, path, _ in reported],
          f"the reported sizes differ from the stored files: {reported}")
    check(output.splitlines()[-1] == "stopped", f"the server did not stop cleanly: {output!r}")
    print(f"ok: three photos uploaded byte for byte; {', '.join(name for name, _, _ in REFUSED)} refused with the "
          "reason shown")


def main():
    server_program, fixtures = sys.argv[1], Path(sys.argv[2])
    capture = sys.argv[3] if len(sys.argv) > 3 else None
    found = find_chromium()
    if not found:
        return SKIPPED
    browser, chromedriver = found
    adopt_orphans()
    # ctest ends a test that overruns its time with SIGTERM: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    started = []
    scratch = Path(tempfile.mkdtemp(prefix="wifi-browser-"))
    try:
        run(server_program, fixtures, capture, scratch, browser, chromedriver, started)
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        for log in ("server.log", "chromedriver.log"):
            if (scratch / log).exists():
                print(f"--- {log} (last lines)")
                print("\n".join((scratch / log).read_text(errors="replace").splitlines()[-40:]))
        return 1
    finally:
        stop_everything(started)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
