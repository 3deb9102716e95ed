#!/usr/bin/python3
"""The real WordPress peer answers the metaWeblog calls the blog view makes, read by an independent client
(xmlrpc.client): the categories, an image, a post read back, and the three failures the view must tell
apart (a wrong password, an address that is no blog, XML-RPC turned off). The fake service's fixture
replies keep the shape of the real ones.

Usage: wordpress_peer_test.py FIXTURE_DIR IMAGE.jpg [--record]   (--record writes the real replies as the fixtures)
Exit code 77 when the blog's packages are not installed.
"""

import http.server
import os
import sys
import threading
import time
import unittest
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET
import xmlrpc.client

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wordpress_peer  # noqa: E402

FIXTURES = None
RECORD = False
PEER = None
IMAGE = None


def post(url, method, params):
    """Sends one call; answers (HTTP status, raw reply bytes)."""
    body = xmlrpc.client.dumps(tuple(params), method, encoding="utf-8").encode("utf-8")
    request = urllib.request.Request(url, data=body, method="POST", headers={"Content-Type": "text/xml"})
    try:
        with urllib.request.urlopen(request, timeout=60) as reply:
            return reply.status, reply.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def call(method, params, password=None, url=None):
    status, raw = post((url or PEER.url) + "/xmlrpc.php", method,
                       ["", wordpress_peer.USER, wordpress_peer.PASSWORD if password is None else password] + params)
    return status, raw


def shape(element):
    """The element tree with the texts left out: tags, member names and value types, each array's items
    once however many there are."""
    if element.tag == "member":
        name = element.find("name")
        value = element.find("value")
        return ("member", name.text if name is not None else None, shape(value) if value is not None else None)
    if element.tag == "data":
        return ("data", tuple(sorted({shape(child) for child in element}, key=repr)))
    children = tuple(shape(child) for child in element)
    if element.tag == "value" and not children:
        return ("value", "string")  # a value without a type element is a string
    return (element.tag, children)


def fixture_path(name):
    return os.path.join(FIXTURES, name)


def check_fixture(test, name, raw):
    """The stored reply has the real reply's shape (or becomes it when recording)."""
    path = fixture_path(name)
    if RECORD:
        with open(path, "wb") as f:
            f.write(raw)
        return
    with open(path, "rb") as f:
        stored = f.read()
    test.assertEqual(shape(ET.fromstring(stored)), shape(ET.fromstring(raw)), name)


def members_in_order(raw):
    """The member names of the first struct of a reply, in the order the server wrote them."""
    struct = ET.fromstring(raw).find(".//struct")
    return [member.findtext("name") for member in struct.findall("member")]


class NotABlog(http.server.BaseHTTPRequestHandler):
    """A web server that is not a blog: every address is a page that was not found."""

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        page = b"<html><body><h1>Not Found</h1></body></html>"
        self.send_response(404)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def log_message(self, *args):
        pass


class WordPressPeerTest(unittest.TestCase):
    def test_categories_list_every_category_by_name(self):
        status, raw = call("metaWeblog.getCategories", [])
        self.assertEqual(status, 200)
        (categories,), _ = xmlrpc.client.loads(raw)
        names = [c["categoryName"] for c in categories]
        # WordPress keeps a name's "&" as the HTML entity, so the decoded name still holds "&amp;".
        self.assertCountEqual(names, ["Uncategorized", "Travel", "Café &amp; Crème", "A &lt;b&gt; B"])
        # The members the blog view's walk meets; WordPress writes no "title".
        self.assertEqual(members_in_order(raw), ["categoryId", "parentId", "description", "categoryDescription",
                                                 "categoryName", "htmlUrl", "rssUrl"])
        self.assertIn("Café &amp;amp; Crème".encode("utf-8"), raw)
        check_fixture(self, "getCategories.xml", raw)

    def test_image_then_post_are_stored_and_read_back(self):
        status, raw = call("metaWeblog.newMediaObject",
                           [{"name": "quiltorama.jpg", "type": "image/jpeg", "bits": xmlrpc.client.Binary(IMAGE)}])
        self.assertEqual(status, 200)
        (media,), _ = xmlrpc.client.loads(raw)
        # The first member is the attachment's id; the address is the member named "url".
        self.assertEqual(members_in_order(raw)[0], "attachment_id")
        self.assertTrue(media["url"].startswith(PEER.url + "/wp-content/uploads/"), media["url"])
        self.assertTrue(media["url"].endswith(".jpg"), media["url"])
        with urllib.request.urlopen(media["url"], timeout=60) as stored:
            self.assertEqual(stored.read(), IMAGE)
        check_fixture(self, "newMediaObject.xml", raw)

        # The category goes back as the list gave it, entity and all (the plain "&" would be found too).
        category = "Café &amp; Crème"
        description = '<img src = "%s"><br />%s' % (media["url"], "Created with Quiltorama")
        status, raw = post(PEER.url + "/xmlrpc.php", "metaWeblog.newPost",
                           ["", wordpress_peer.USER, wordpress_peer.PASSWORD,
                            {"title": "Harbour & hills", "description": description, "mt_keywords": "sea, hills",
                             "categories": [category]}, True])
        self.assertEqual(status, 200)
        (post_id,), _ = xmlrpc.client.loads(raw)
        self.assertIsInstance(post_id, str)  # the id comes as a string
        self.assertTrue(post_id.isdigit(), post_id)
        check_fixture(self, "newPost.xml", raw)

        status, raw = post(PEER.url + "/xmlrpc.php", "metaWeblog.getPost",
                           [post_id, wordpress_peer.USER, wordpress_peer.PASSWORD])
        (stored,), _ = xmlrpc.client.loads(raw)
        self.assertEqual(stored["title"], "Harbour & hills")
        # Tags come back in the blog's own order.
        self.assertCountEqual(stored["mt_keywords"].split(", "), ["sea", "hills"])
        self.assertEqual(stored["categories"], [category])
        self.assertEqual(stored["post_status"], "publish")
        self.assertIn('src = "%s"' % media["url"], stored["description"])

    def test_a_category_is_filed_under_its_name_as_listed_only(self):
        # Listed with entities, a name files the post as it was listed; decoded, its tag is taken out and
        # the name matches no category (the post lands in "Uncategorized").
        for sent, filed in (("A &lt;b&gt; B", "A &lt;b&gt; B"), ("A <b> B", "Uncategorized")):
            with self.subTest(sent=sent):
                status, raw = post(PEER.url + "/xmlrpc.php", "metaWeblog.newPost",
                                   ["", wordpress_peer.USER, wordpress_peer.PASSWORD,
                                    {"title": "Filed", "description": "x", "categories": [sent]}, True])
                self.assertEqual(status, 200)
                (post_id,), _ = xmlrpc.client.loads(raw)
                status, raw = post(PEER.url + "/xmlrpc.php", "metaWeblog.getPost",
                                   [post_id, wordpress_peer.USER, wordpress_peer.PASSWORD])
                (stored,), _ = xmlrpc.client.loads(raw)
                self.assertEqual(stored["categories"], [filed])

    def test_wrong_password_is_a_fault_403(self):
        for method, params in (("metaWeblog.getCategories", []),
                               ("metaWeblog.newMediaObject",
                                [{"name": "quiltorama.jpg", "type": "image/jpeg",
                                  "bits": xmlrpc.client.Binary(IMAGE)}])):
            with self.subTest(method=method):
                status, raw = call(method, params, password="wrong")
                self.assertEqual(status, 200)
                with self.assertRaises(xmlrpc.client.Fault) as fault:
                    xmlrpc.client.loads(raw)
                self.assertEqual(fault.exception.faultCode, 403)
                self.assertEqual(fault.exception.faultString, "Incorrect username or password.")
                if method == "metaWeblog.getCategories":
                    check_fixture(self, "fault_login.xml", raw)

    def test_xmlrpc_turned_off_is_a_fault_405(self):
        PEER.set_xmlrpc_enabled(False)
        try:
            status, raw = call("metaWeblog.getCategories", [])
        finally:
            PEER.set_xmlrpc_enabled(True)
        # Turned off, the blog also sends the fault's code as the HTTP status.
        self.assertEqual(status, 405)
        with self.assertRaises(xmlrpc.client.Fault) as fault:
            xmlrpc.client.loads(raw)
        self.assertEqual(fault.exception.faultCode, 405)
        self.assertEqual(fault.exception.faultString, "XML-RPC services are disabled on this site.")
        check_fixture(self, "fault_disabled.xml", raw)
        # Turned on again, the same call lists the categories.
        status, raw = call("metaWeblog.getCategories", [])
        # Uncategorized and the blog's own categories.
        self.assertEqual(len(xmlrpc.client.loads(raw)[0][0]), 1 + len(wordpress_peer.CATEGORIES))

    def test_an_address_that_is_no_blog_answers_no_method_response(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NotABlog)
        thread = threading.Thread(target=server.serve_forever)
        thread.start()
        try:
            url = "http://127.0.0.1:%d" % server.server_address[1]
            status, raw = call("metaWeblog.getCategories", [], url=url)
        finally:
            server.shutdown()
            thread.join()
            server.server_close()
        self.assertEqual(status, 404)
        self.assertIsNone(ET.fromstring(raw).find("params"))
        self.assertNotEqual(ET.fromstring(raw).tag, "methodResponse")
        # The blog's own address without its XML-RPC door: WordPress's front page, not an XML-RPC reply.
        status, raw = post(PEER.url + "/no-such-door.php", "metaWeblog.getCategories", [])
        self.assertNotIn(b"<methodResponse>", raw)


def main():
    global FIXTURES, RECORD, PEER, IMAGE
    args = sys.argv[1:]
    RECORD = "--record" in args
    args = [a for a in args if a != "--record"]
    if len(args) != 2:
        print("usage: wordpress_peer_test.py FIXTURE_DIR IMAGE.jpg [--record]", file=sys.stderr)
        return 2
    FIXTURES = args[0]
    with open(args[1], "rb") as f:
        IMAGE = f.read()
    missing = wordpress_peer.missing_programs()
    if missing:
        print("skipped: not installed: " + ", ".join(missing) + " (scripts/setup installs them)")
        return 77
    began = time.monotonic()
    with wordpress_peer.WordPressPeer() as peer:
        PEER = peer
        print("blog started in %.1f s %s" % (peer.start_seconds, peer.step_seconds), flush=True)
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    print("whole test %.1f s" % (time.monotonic() - began))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
