#!/usr/bin/python3
"""A real WordPress blog for the metaWeblog tests, private to one test run.

It starts a MariaDB server of its own (a data folder made by mariadb-install-db, a unix socket, no
networking), copies the packaged WordPress tree with its own wp-config.php, installs the blog with a
user and its categories (CATEGORIES), and serves it with PHP's built-in server on a free loopback port. Everything
lives in one scratch folder and everything started is stopped again on every way out: the context
manager's exit, SIGTERM/SIGINT/SIGHUP, and (through the parent-death signal) the harness dying.

As a program ("serve"): prints one JSON line {"url", "user", "password", "categories", "seconds"}, then
reads commands from stdin ("xmlrpc off", "xmlrpc on", each answered "ok"; "latest post", answered with one
JSON line of the newest post as the blog's own XML-RPC gives it back, and its image) and stops at end of input.
"""

import ctypes
import json
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

WORDPRESS_TREE = "/usr/share/wordpress"
HERE = os.path.dirname(os.path.abspath(__file__))
USER = "quilt"
PASSWORD = "pässword & <more>"
# One plain name, one with a non-ASCII letter and an ampersand, as blogs name them, and one whose name holds
# entities as the blog keeps them (a name typed with a tag in it loses the tag instead).
CATEGORIES = ["Travel", "Café & Crème", "A &lt;b&gt; B"]
# The server's speed settings: a small log and pool, no binary log, no syncing (the data dies with the run).
DB_OPTIONS = [
    "--innodb-log-file-size=4M",
    "--innodb-buffer-pool-size=16M",
    "--innodb-flush-log-at-trx-commit=0",
    "--innodb-doublewrite=0",
    "--skip-log-bin",
]
XMLRPC_OFF_PLUGIN = "<?php\nadd_filter('xmlrpc_enabled', '__return_false');\n"
START_TIMEOUT = 90
SCRATCH_PREFIX = "quilt-wordpress-"
OWNER_FILE = "owner.pid"


class MissingPackages(Exception):
    """The programs the blog needs are not installed."""


def missing_programs():
    needed = {
        "mariadb-install-db": shutil.which("mariadb-install-db"),
        "mariadbd": shutil.which("mariadbd") or (os.path.exists("/usr/sbin/mariadbd") and "/usr/sbin/mariadbd"),
        "php": shutil.which("php"),
        WORDPRESS_TREE: os.path.isfile(os.path.join(WORDPRESS_TREE, "xmlrpc.php")),
    }
    return [name for name, found in needed.items() if not found]


def _die_with_parent():
    # Children get SIGTERM when the harness goes, even when it is killed without a chance to clean up.
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _noting_failures(run, failures):
    def noted():
        try:
            run()
        except Exception as e:  # raised again by the starting thread
            failures.append(e)
    return noted


# A file in the blog's tree holding a token of this run: the server answering on the port is this blog's.
IDENTITY_FILE = "peer-identity.txt"
# Ports tried before giving up, when another process takes each one before the server listens on it.
PORT_ATTEMPTS = 5


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _scratch_parent():
    # tmpfs when there is one: the database's writes then cost no disk syncs.
    shm = "/dev/shm"
    return shm if os.path.isdir(shm) and os.access(shm, os.W_OK) else None


def _remove_abandoned_scratch_folders():
    # A harness killed outright (SIGKILL) stops its servers through the parent-death signal but cannot
    # remove its folder, which on tmpfs holds memory: the next run removes folders whose owner is gone.
    parent = _scratch_parent() or tempfile.gettempdir()
    for name in os.listdir(parent):
        folder = os.path.join(parent, name)
        if not name.startswith(SCRATCH_PREFIX):
            continue
        try:
            with open(os.path.join(folder, OWNER_FILE)) as f:
                owner = int(f.read())
            os.kill(owner, 0)
        except ProcessLookupError:
            shutil.rmtree(folder, ignore_errors=True)
        except (OSError, ValueError):
            pass  # not ours to judge (being made, or another user's)


class WordPressPeer:
    def __init__(self):
        self.scratch = None
        self.processes = []
        self.url = None
        self.start_seconds = None
        self.step_seconds = {}

    # --- life ---------------------------------------------------------------------------------------
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        missing = missing_programs()
        if missing:
            raise MissingPackages("not installed: " + ", ".join(missing))
        began = time.monotonic()
        _remove_abandoned_scratch_folders()
        self.scratch = tempfile.mkdtemp(prefix=SCRATCH_PREFIX, dir=_scratch_parent())
        with open(os.path.join(self.scratch, OWNER_FILE), "w") as f:
            f.write(str(os.getpid()))
        self.socket_path = os.path.join(self.scratch, "db.sock")
        self.tree = os.path.join(self.scratch, "wordpress")
        port = free_port()
        self.url = "http://127.0.0.1:%d" % port
        # The database's files are made while the tree is copied. (Its server is started from this thread:
        # the parent-death signal follows the thread that started a child.)
        failures = []
        database_files = threading.Thread(
            target=_noting_failures(lambda: self._timed("database files", self._make_database), failures))
        database_files.start()
        try:
            self._timed("tree", self._copy_tree)
            self._write_config()
        finally:
            database_files.join()
        if failures:
            raise failures[0]
        self._timed("database server", self._start_database)
        self._timed("install", lambda: self._run(
            ["php", "-d", "display_errors=0", "install_blog.php", USER, PASSWORD] + CATEGORIES,
            cwd=self.tree, what="blog install"))
        self._timed("serve", lambda: self._serve(port))
        self.start_seconds = time.monotonic() - began

    def _timed(self, step, run):
        began = time.monotonic()
        run()
        self.step_seconds[step] = round(time.monotonic() - began, 2)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes = []
        if self.scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)
            self.scratch = None

    # --- switches -----------------------------------------------------------------------------------
    def set_xmlrpc_enabled(self, enabled):
        folder = os.path.join(self.tree, "wp-content", "mu-plugins")
        plugin = os.path.join(folder, "xmlrpc-off.php")
        if enabled:
            if os.path.exists(plugin):
                os.remove(plugin)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(plugin, "w") as f:
                f.write(XMLRPC_OFF_PLUGIN)

    def latest_post(self):
        """The newest post read back through xmlrpc.client: title, tags, categories, body, status, and the
        bytes of the image its first img element shows ("md5:<hex>:<length>")."""
        import hashlib
        import re
        import xmlrpc.client
        blog = xmlrpc.client.ServerProxy(self.url + "/xmlrpc.php", use_builtin_types=True)
        posts = blog.metaWeblog.getRecentPosts("", USER, PASSWORD, 1)
        if not posts:
            return {}
        post = posts[0]
        found = re.search(r'<img src = "([^"]*)"', post["description"])
        image = ""
        # Services that read another member of the image's reply put that text in place of an address.
        if found and found.group(1).startswith(("http://", "https://")):
            with urllib.request.urlopen(found.group(1), timeout=30) as reply:
                data = reply.read()
            image = "md5:%s:%d" % (hashlib.md5(data).hexdigest(), len(data))
        return {"title": post["title"], "mt_keywords": post["mt_keywords"], "categories": post["categories"],
                "description": post["description"], "post_status": post.get("post_status", ""),
                "image": image}

    # --- steps --------------------------------------------------------------------------------------
    def _spawn(self, argv, log_name, **kwargs):
        log = open(os.path.join(self.scratch, log_name), "wb")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   preexec_fn=_die_with_parent, **kwargs)
        log.close()
        self.processes.append(process)
        return process

    def _run(self, argv, what, **kwargs):
        result = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=START_TIMEOUT, **kwargs)
        if result.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (what, result.returncode,
                                                       result.stdout.decode(errors="replace")[-2000:]))

    def _log_tail(self, name):
        try:
            with open(os.path.join(self.scratch, name), "rb") as f:
                return f.read()[-2000:].decode(errors="replace")
        except OSError:
            return ""

    def _database_folder(self):
        return os.path.join(self.scratch, "db")

    def _as_root(self):
        return ["--user=root"] if os.geteuid() == 0 else []

    def _make_database(self):
        self._run(["mariadb-install-db", "--no-defaults", "--datadir=" + self._database_folder(),
                   "--skip-test-db", "--skip-name-resolve", "--auth-root-authentication-method=normal"] +
                  self._as_root() + DB_OPTIONS, what="mariadb-install-db")

    def _start_database(self):
        data = self._database_folder()
        as_root = self._as_root()
        mariadbd = shutil.which("mariadbd") or "/usr/sbin/mariadbd"
        server = self._spawn([mariadbd, "--no-defaults", "--datadir=" + data, "--socket=" + self.socket_path,
                              "--skip-networking", "--pid-file=" + os.path.join(self.scratch, "db.pid"),
                              "--log-error=" + os.path.join(self.scratch, "db.log")] + as_root + DB_OPTIONS,
                             "db.out")
        deadline = time.monotonic() + START_TIMEOUT
        while not self._database_answers():
            if server.poll() is not None:
                raise RuntimeError("mariadbd stopped: " + self._log_tail("db.log"))
            if time.monotonic() > deadline:
                raise RuntimeError("mariadbd did not answer: " + self._log_tail("db.log"))
            time.sleep(0.05)

    def _database_answers(self):
        # The server greets a client on its socket with a handshake packet (protocol version 10).
        try:
            with socket.socket(socket.AF_UNIX) as s:
                s.settimeout(1)
                s.connect(self.socket_path)
                greeting = s.recv(5)
                return len(greeting) == 5 and greeting[4] == 10
        except OSError:
            return False

    def _copy_tree(self):
        # The files at the top are copies (PHP finds wp-config.php next to the real wp-load.php) and so is
        # wp-content (uploads and plug-ins go there); the two large code folders are only read, so links do.
        os.mkdir(self.tree)
        for name in os.listdir(WORDPRESS_TREE):
            source = os.path.join(WORDPRESS_TREE, name)
            target = os.path.join(self.tree, name)
            if name in (".htaccess", "wp-config.php"):
                continue
            if name in ("wp-admin", "wp-includes"):
                os.symlink(source, target)
            elif os.path.isdir(source):
                shutil.copytree(source, target, symlinks=True)
            else:
                shutil.copy(source, target)
        os.makedirs(os.path.join(self.tree, "wp-content", "uploads"), exist_ok=True)

    def _write_config(self):
        def php(text):
            return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"

        values = [
            ("DB_NAME", php("wordpress")),
            ("DB_USER", php("root")),
            ("DB_PASSWORD", php("")),
            ("DB_HOST", php("localhost:" + self.socket_path)),
            ("QUILT_DB_SOCKET", php(self.socket_path)),
            ("DB_CHARSET", php("utf8mb4")),
            ("DB_COLLATE", php("")),
            ("WP_HOME", php(self.url)),
            ("WP_SITEURL", php(self.url)),
            ("WP_CONTENT_DIR", php(os.path.join(self.tree, "wp-content"))),
            ("WP_DEBUG", "false"),
            # No calls out of the machine and no background work: cron and updates are off.
            ("DISABLE_WP_CRON", "true"),
            ("AUTOMATIC_UPDATER_DISABLED", "true"),
            ("WP_HTTP_BLOCK_EXTERNAL", "true"),
        ]
        for name in ("AUTH_KEY", "SECURE_AUTH_KEY", "LOGGED_IN_KEY", "NONCE_KEY", "AUTH_SALT",
                     "SECURE_AUTH_SALT", "LOGGED_IN_SALT", "NONCE_SALT"):
            values.append((name, php(secrets.token_hex(32))))
        with open(os.path.join(self.tree, "wp-config-values.php"), "w") as f:
            f.write("<?php\n")
            for name, value in values:
                f.write("define(%s, %s);\n" % (php(name), value))
        with open(os.path.join(self.tree, "wp-config.php"), "w") as f:
            f.write("<?php\nrequire __DIR__ . '/wp-config-values.php';\n$table_prefix = 'wp_';\n"
                    "if (!defined('ABSPATH')) define('ABSPATH', __DIR__ . '/');\n"
                    "require_once ABSPATH . 'wp-settings.php';\n")
        shutil.copy(os.path.join(HERE, "install_blog.php"), self.tree)

    def _serve(self, port):
        # Another process may take the port between free_port() and the server's listening (the suite runs
        # several blogs at once): the server that answers is known to be this blog's by a token file in its
        # tree, and a port taken meanwhile is given up for another.
        token = secrets.token_hex(16)
        with open(os.path.join(self.tree, IDENTITY_FILE), "w") as f:
            f.write(token)
        for attempt in range(PORT_ATTEMPTS):
            if attempt:
                port = free_port()
                self.url = "http://127.0.0.1:%d" % port
                self._write_config()
            # The compiled-code cache keeps the later requests from compiling WordPress again.
            server = self._spawn(["php", "-d", "display_errors=0", "-d", "opcache.enable=1", "-d",
                                  "opcache.enable_cli=1", "-d", "log_errors=1", "-d", "error_log=" +
                                  os.path.join(self.scratch, "php-errors.log"), "-S", "127.0.0.1:%d" % port,
                                  "-t", self.tree], "php.log", cwd=self.tree)
            if self._answers_with(server, token):
                self._get("/xmlrpc.php")  # compiled once here rather than in the first call
                return
            server.terminate()
            server.wait()
        raise RuntimeError("php -S found no port of its own in %d tries" % PORT_ATTEMPTS)

    def _answers_with(self, server, token):
        """Whether the server comes to answer with the token (False: another server holds the port)."""
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                with urllib.request.urlopen(self.url + "/" + IDENTITY_FILE, timeout=START_TIMEOUT) as reply:
                    return reply.read().decode(errors="replace") == token
            except urllib.error.HTTPError:
                return False  # a server without the file: not this blog's
            except OSError:
                if server.poll() is not None:
                    if "in use" in self._log_tail("php.log"):
                        return False
                    raise RuntimeError("php -S stopped: " + self._log_tail("php.log"))
                if time.monotonic() > deadline:
                    raise RuntimeError("php -S did not answer")
                time.sleep(0.05)

    def _get(self, path):
        try:
            with urllib.request.urlopen(self.url + path, timeout=START_TIMEOUT) as reply:
                reply.read()
        except urllib.error.HTTPError:
            pass  # it answers (xmlrpc.php refuses a GET with 405)

def serve():
    def leave(signum, frame):
        raise SystemExit(128 + signum)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, leave)
    try:
        with WordPressPeer() as peer:
            print(json.dumps({"url": peer.url, "user": USER, "password": PASSWORD, "categories": CATEGORIES,
                              "seconds": round(peer.start_seconds, 2),
                              "steps": peer.step_seconds}), flush=True)
            for line in sys.stdin:
                command = line.strip()
                if command in ("xmlrpc off", "xmlrpc on"):
                    peer.set_xmlrpc_enabled(command == "xmlrpc on")
                    print("ok", flush=True)
                elif command == "latest post":
                    print(json.dumps(peer.latest_post()), flush=True)
                elif command:
                    print("unknown command", flush=True)
    except MissingPackages as e:
        print("skipped: " + str(e), file=sys.stderr)
        return 77
    return 0


if __name__ == "__main__":
    if sys.argv[1:] != ["serve"]:
        print("usage: wordpress_peer.py serve", file=sys.stderr)
        sys.exit(2)
    sys.exit(serve())
