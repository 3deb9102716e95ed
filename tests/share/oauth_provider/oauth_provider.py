#!/usr/bin/python3
"""A standard OAuth provider for the web-service tests, built on oauthlib, private to one test run.

The services' sign-ins and signed calls are checked by a library that implements the protocol as its RFCs
say (OAuth 1.0, RFC 5849, and the implicit grant of OAuth 2, RFC 6749), not by the project's own reading of
them. The provider serves on a free loopback port:

  /oauth/request_token   OAuth 1.0 temporary credentials. The consumer's signature is verified and a fresh
                         token and secret are issued; no oauth_callback is needed (the clients send none
                         here: the browser's return address travels with the authorize step instead).
  /oauth/authorize       the browser's page: for a known request token it redirects (302) to the callback
                         (the query's oauth_callback, else the X-Callback header the test sets as the
                         browser) with oauth_token and a fresh oauth_verifier.
  /oauth/access_token    the request token and its verifier exchanged for an access token and secret.
  /oauth2/authorize      OAuth 2 implicit grant (response_type=token): redirects to redirect_uri with
                         #access_token=...&token_type=Bearer&expires_in=...&state=...
  /user_agent/oauth/authorize
                         the same grant in the user-agent form of the early OAuth 2 drafts, as the social
                         network's authorise page took it: "type=user_agent" in place of
                         "response_type=token". /oauth2/authorize itself stays strict and refuses that form.

Every token, verifier and nonce is remembered, so a replayed request or a reused verifier is refused as a
real provider refuses it.

As a program ("serve"): prints one JSON line {"url": ...}, then answers one JSON line per JSON command read
from stdin, and stops at end of input:
  {"command": "client", "key": K, "secret": S}       -> {"ok": true}   (a consumer and an OAuth 2 client id)
  {"command": "secret ending", "ending": E}          -> {"ok": true}   (every token secret issued from now on
                                                        ends with E, which its form reply escapes: a client
                                                        that signs with the secret as the reply spells it, or
                                                        escapes it twice, is refused)
  {"command": "token ending", "ending": E}           -> {"ok": true}   (the same for every access token issued
                                                        from now on: a client must escape it once in its
                                                        header and its signed text)
  {"command": "verify", "mode": "resource" | "signature_only", "method": M, "url": U,
   "headers": {name: value}, "body": base64}         -> {"valid": bool, "reason": text}
  {"command": "bearer", "token": T}                  -> {"valid": bool}   (issued by the implicit grant)
  {"command": "xauth", "user": U, "password": P, "method": M, "url": U, "headers": {...}, "body": base64}
                                                     -> {"valid": bool, "reason": text, "reply": form}
                                                        (an xAuth sign-in the fake received: the consumer's
                                                        signature verified, x_auth_mode=client_auth and the
                                                        user's name and password checked; an access token
                                                        issued, which resource checks then accept)
  {"command": "browse", "url": U, "callback": C}     -> {"status": N, "location": L}   (the browser's part: the
                                                        authorize page at U opened, C as its X-Callback)
Exit status 77 when oauthlib is not installed (scripts/setup installs it).
"""

import base64
import json
import os
import secrets
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

try:
    from oauthlib import oauth1, oauth2
    from oauthlib.oauth1.rfc5849 import errors as oauth1_errors
except ImportError:
    print("oauthlib is missing", file=sys.stderr)
    sys.exit(77)

# The loopback addresses are plain HTTP; oauthlib's OAuth 2 side refuses those unless told.
os.environ["OAUTHLIB_INSECURE_TRANSPORT"] = "1"

# RFC 3986 unreserved characters: the shapes of keys, tokens, nonces and verifiers this provider accepts
# (the library's defaults want 20-30 letters and digits, narrower than the protocol).
UNRESERVED = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~")
REALMS = ["photos"]


def well_formed(text, longest=200):
    return bool(text) and len(text) <= longest and set(text) <= UNRESERVED


class Store:
    """Everything the provider has issued, shared by the HTTP threads and the command loop."""

    def __init__(self):
        self.lock = threading.Lock()
        self.clients = {}            # key -> secret
        self.request_tokens = {}     # token -> {"client", "secret", "verifier", "callback"}
        self.access_tokens = {}      # token -> {"client", "secret"}
        self.bearer_tokens = set()
        self.nonces = set()
        self.secret_ending = ""
        self.token_ending = ""


STORE = Store()


class OAuth1Validator(oauth1.RequestValidator):
    enforce_ssl = False

    @property
    def realms(self):
        return REALMS

    @property
    def dummy_client(self):
        return "dummy-client"

    @property
    def dummy_request_token(self):
        return "dummy-request-token"

    @property
    def dummy_access_token(self):
        return "dummy-access-token"

    def check_client_key(self, key):
        return well_formed(key)

    def check_request_token(self, token):
        return well_formed(token)

    def check_access_token(self, token):
        with STORE.lock:
            ending = STORE.token_ending
        if ending and token.endswith(ending):
            token = token[:-len(ending)]
        return well_formed(token)

    def check_nonce(self, nonce):
        return well_formed(nonce, 128)

    def check_verifier(self, verifier):
        return well_formed(verifier)

    def check_realms(self, realms):
        return all(realm in REALMS for realm in realms)

    def validate_client_key(self, client_key, request):
        with STORE.lock:
            return client_key in STORE.clients

    def get_client_secret(self, client_key, request):
        with STORE.lock:
            return STORE.clients.get(client_key, "dummy-secret")

    def validate_timestamp_and_nonce(self, client_key, timestamp, nonce, request, request_token=None,
                                     access_token=None):
        seen = (client_key, timestamp, nonce, request_token or access_token)
        with STORE.lock:
            if seen in STORE.nonces:
                return False
            STORE.nonces.add(seen)
            return True

    def get_default_realms(self, client_key, request):
        return REALMS

    def validate_requested_realms(self, client_key, realms, request):
        return self.check_realms(realms)

    def validate_redirect_uri(self, client_key, redirect_uri, request):
        return True

    def save_request_token(self, token, request):
        with STORE.lock:
            token["oauth_token_secret"] += STORE.secret_ending
            STORE.request_tokens[token["oauth_token"]] = {
                "client": request.client_key, "secret": token["oauth_token_secret"],
                "verifier": None, "callback": None}

    def _request_token(self, token):
        with STORE.lock:
            return STORE.request_tokens.get(token)

    def validate_request_token(self, client_key, token, request):
        entry = self._request_token(token)
        return entry is not None and entry["client"] == client_key

    def verify_request_token(self, token, request):
        return self._request_token(token) is not None

    def get_request_token_secret(self, client_key, token, request):
        entry = self._request_token(token)
        return entry["secret"] if entry else "dummy-secret"

    def get_realms(self, token, request):
        return REALMS

    def verify_realms(self, token, realms, request):
        return self.check_realms(realms)

    def get_redirect_uri(self, token, request):
        entry = self._request_token(token)
        return entry["callback"] if entry else None

    def save_verifier(self, token, verifier, request):
        with STORE.lock:
            STORE.request_tokens[token]["verifier"] = verifier["oauth_verifier"]

    def validate_verifier(self, client_key, token, verifier, request):
        entry = self._request_token(token)
        return bool(entry and entry["verifier"]) and secrets.compare_digest(entry["verifier"], verifier)

    def invalidate_request_token(self, client_key, request_token, request):
        with STORE.lock:
            STORE.request_tokens.pop(request_token, None)

    def save_access_token(self, token, request):
        with STORE.lock:
            token["oauth_token"] += STORE.token_ending
            token["oauth_token_secret"] += STORE.secret_ending
            STORE.access_tokens[token["oauth_token"]] = {
                "client": request.client_key, "secret": token["oauth_token_secret"]}

    def validate_access_token(self, client_key, token, request):
        with STORE.lock:
            entry = STORE.access_tokens.get(token)
        return entry is not None and entry["client"] == client_key

    def get_access_token_secret(self, client_key, token, request):
        with STORE.lock:
            entry = STORE.access_tokens.get(token)
        return entry["secret"] if entry else "dummy-secret"

    def validate_realms(self, client_key, token, request, uri=None, realms=None):
        return True


class OAuth2Validator(oauth2.RequestValidator):
    def validate_client_id(self, client_id, request, *args, **kwargs):
        with STORE.lock:
            return client_id in STORE.clients

    def validate_redirect_uri(self, client_id, redirect_uri, request, *args, **kwargs):
        parts = urllib.parse.urlsplit(redirect_uri)
        return parts.scheme in ("http", "https") and bool(parts.netloc)

    def get_default_redirect_uri(self, client_id, request, *args, **kwargs):
        return None

    def validate_response_type(self, client_id, response_type, client, request, *args, **kwargs):
        return response_type == "token"

    def validate_scopes(self, client_id, scopes, client, request, *args, **kwargs):
        return True

    def get_default_scopes(self, client_id, request, *args, **kwargs):
        return []

    def save_bearer_token(self, token, request, *args, **kwargs):
        with STORE.lock:
            STORE.bearer_tokens.add(token["access_token"])

    def is_origin_allowed(self, client_id, origin, request, *args, **kwargs):
        return True


OAUTH1 = OAuth1Validator()
SIGNATURE_ONLY = oauth1.SignatureOnlyEndpoint(OAUTH1)
AUTHORIZATION = oauth1.AuthorizationEndpoint(OAUTH1)
ACCESS_TOKEN = oauth1.AccessTokenEndpoint(OAUTH1)
RESOURCE = oauth1.ResourceEndpoint(OAUTH1)
IMPLICIT = oauth2.MobileApplicationServer(OAuth2Validator())


def verdict(mode, valid, request):
    """The reason a request was refused: the failed checks oauthlib logged, or its error's text."""
    if valid:
        return {"valid": True, "reason": ""}
    if request is None:
        # oauthlib could not read it as an OAuth request at all (no OAuth parameters, or them in two places):
        # refused before any check, which is not a nonce or timestamp refused.
        return {"valid": False, "reason": "not an OAuth request: no readable OAuth parameters"}
    failed = [name for name, ok in sorted(getattr(request, "validator_log", {}).items()) if not ok]
    if failed:
        return {"valid": False, "reason": "failed: " + ", ".join(failed)}
    # No failed check logged: refused before them, for a missing parameter, no token where one is needed, or
    # a reused nonce or a timestamp out of range.
    mandatory = (request.signature, request.client_key, request.nonce, request.timestamp, request.signature_method)
    if not all(mandatory):
        return {"valid": False, "reason": "OAuth parameters missing"}
    if mode == "resource" and not request.resource_owner_key:
        return {"valid": False, "reason": "no access token"}
    return {"valid": False, "reason": "nonce or timestamp refused"}


def check(mode, uri, method, body, headers):
    """The verdict on a signed request, and oauthlib's reading of it (None when it could not read it)."""
    try:
        if mode == "resource":
            valid, request = RESOURCE.validate_protected_resource_request(uri, method, body, headers, REALMS)
        else:
            valid, request = SIGNATURE_ONLY.validate_request(uri, method, body, headers)
    except oauth1_errors.OAuth1Error as error:
        return {"valid": False, "reason": error.description or error.error}, None
    return verdict(mode, valid, request), request


def form_reply(fields):
    return urllib.parse.urlencode(fields).encode()


def issue_request_token(uri, method, body, headers):
    """Temporary credentials after a signature-only check (no oauth_callback required here)."""
    result, request = check("signature_only", uri, method, body, headers)
    if not result["valid"]:
        return 401, {}, form_reply({"error": "invalid_signature", "description": result["reason"]})
    token = {"oauth_token": secrets.token_urlsafe(18), "oauth_token_secret": secrets.token_urlsafe(24)}
    OAUTH1.save_request_token(token, request)
    return 200, {"Content-Type": "application/x-www-form-urlencoded"}, form_reply(token)


def authorize(uri, headers):
    query = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(uri).query))
    token = query.get("oauth_token", "")
    callback = query.get("oauth_callback") or headers.get("X-Callback", "")
    with STORE.lock:
        entry = STORE.request_tokens.get(token)
        if entry is None or not callback:
            return 400, {}, b"unknown request token or no callback"
        entry["callback"] = callback
    reply_headers, body, status = AUTHORIZATION.create_authorization_response(uri, "GET", None, headers, REALMS)
    return status, reply_headers, (body or "").encode()


def user_agent_form(uri):
    """The address with the draft's "type=user_agent" written as RFC 6749's "response_type=token"."""
    parts = urllib.parse.urlsplit(uri)
    fields = urllib.parse.parse_qsl(parts.query, keep_blank_values=True)
    if ("type", "user_agent") in fields and not any(name == "response_type" for name, _ in fields):
        fields = [(name, value) for name, value in fields if name != "type"] + [("response_type", "token")]
    return urllib.parse.urlunsplit(parts._replace(query=urllib.parse.urlencode(fields)))


def xauth_access_token(command):
    """An xAuth sign-in: the consumer alone signs the user's name and password (query or form body)."""
    raw = base64.b64decode(command.get("body") or "")
    body = raw.decode("utf-8", "replace") if raw else None
    result, request = check("signature_only", command["url"], command["method"], body, command.get("headers") or {})
    if not result["valid"]:
        return dict(result, reply="")
    fields = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(command["url"]).query, keep_blank_values=True))
    if body and "x-www-form-urlencoded" in (command.get("headers") or {}).get("Content-Type", ""):
        fields.update(urllib.parse.parse_qsl(body, keep_blank_values=True))
    if fields.get("x_auth_mode") != "client_auth":
        return {"valid": False, "reason": "x_auth_mode is not client_auth", "reply": ""}
    if fields.get("x_auth_username") != command["user"] or fields.get("x_auth_password") != command["password"]:
        return {"valid": False, "reason": "wrong user name or password", "reply": ""}
    token = {"oauth_token": secrets.token_urlsafe(18), "oauth_token_secret": secrets.token_urlsafe(24)}
    OAUTH1.save_access_token(token, request)
    return {"valid": True, "reason": "", "reply": form_reply(token).decode()}


def endpoint_reply(path, uri, method, body, headers):
    if path == "/oauth/request_token":
        return issue_request_token(uri, method, body, headers)
    if path == "/oauth/authorize":
        return authorize(uri, headers)
    if path == "/oauth/access_token":
        reply_headers, reply, status = ACCESS_TOKEN.create_access_token_response(uri, method, body, headers)
        return status, reply_headers, (reply or "").encode()
    if path == "/oauth2/authorize":
        reply_headers, reply, status = IMPLICIT.create_authorization_response(uri, method, body, headers)
        return status, reply_headers, (reply or "").encode()
    if path == "/user_agent/oauth/authorize":
        reply_headers, reply, status = IMPLICIT.create_authorization_response(user_agent_form(uri), method, body,
                                                                              headers)
        return status, reply_headers, (reply or "").encode()
    return 404, {}, b"no such endpoint"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        host = self.headers.get("Host", "%s:%d" % self.server.server_address)
        uri = "http://%s%s" % (host, self.path)
        headers = {name: value for name, value in self.headers.items()}
        body = raw.decode("utf-8", "replace") if raw else None
        try:
            status, reply_headers, reply = endpoint_reply(urllib.parse.urlsplit(self.path).path, uri,
                                                          self.command, body, headers)
        except Exception as error:  # a malformed request is the client's fault, not the provider's end
            status, reply_headers, reply = 400, {}, str(error).encode()
        self.send_response(status)
        for name, value in reply_headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    do_GET = answer
    do_POST = answer

    def log_message(self, format, *args):
        pass


def command_reply(command):
    kind = command.get("command")
    if kind == "client":
        with STORE.lock:
            STORE.clients[command["key"]] = command["secret"]
        return {"ok": True}
    if kind == "secret ending":
        with STORE.lock:
            STORE.secret_ending = command["ending"]
        return {"ok": True}
    if kind == "token ending":
        with STORE.lock:
            STORE.token_ending = command["ending"]
        return {"ok": True}
    if kind == "verify":
        raw = base64.b64decode(command.get("body") or "")
        body = raw.decode("utf-8", "replace") if raw else None
        return check(command.get("mode"), command["url"], command["method"], body, command.get("headers") or {})[0]
    if kind == "browse":
        headers = {"X-Callback": command["callback"]} if command.get("callback") else {}
        path = urllib.parse.urlsplit(command["url"]).path
        try:
            status, reply_headers, _ = endpoint_reply(path, command["url"], "GET", None, headers)
        except Exception as error:  # the library refuses some requests by raising (an unknown client id)
            return {"status": 400, "location": "", "refused": str(error)}
        return {"status": status, "location": reply_headers.get("Location", "")}
    if kind == "xauth":
        return xauth_access_token(command)
    if kind == "bearer":
        with STORE.lock:
            return {"valid": command.get("token") in STORE.bearer_tokens}
    return {"error": "unknown command"}


def serve():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({"url": "http://127.0.0.1:%d" % server.server_address[1]}), flush=True)
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            reply = command_reply(json.loads(line))
        except (ValueError, KeyError, TypeError) as error:
            reply = {"error": str(error)}
        print(json.dumps(reply), flush=True)
    server.shutdown()


if __name__ == "__main__":
    if sys.argv[1:] != ["serve"]:
        sys.exit("usage: oauth_provider.py serve")
    serve()
