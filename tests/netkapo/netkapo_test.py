#!/usr/bin/env python3
"""Black-box tests of netkapo against local HTTP and HTTPS servers on 127.0.0.1.

Usage: netkapo_test.py <path of netkapo> [--openssl <openssl command>]

Every run gets proxy variables that point at a closed local port: the helper must
ignore them, so a proxy in use would make the download cases fail.
"""

import argparse
import http.server
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

BODY = bytes(range(256)) + "Árfolyam\r\nEUR;400,12\n".encode("utf-8") + b"\x00vege"
ACCEPT = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"
USER_AGENT = "Mozilla/3.0 (compatible; Indy Library)"
MSG_STANDALONE = "Ez az alkalmazás önállóan nem futtatható!\n".encode("utf-8")
MSG_PARAMS = "Hibás paraméterezés!\n".encode("utf-8")
BIG = 50 * 1024 * 1024
RUN_LIMIT = 30  # seconds; a run that takes longer counts as hanging
DOWNLOADED, NO_FILE, PARAMS = 0, 1, 2  # exit codes: only 0 means the file was written

stop = threading.Event()
requests = []  # (server name, path, headers) in arrival order


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def head(self, status, length=None, extra=()):
        self.send_response(status)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for k, v in extra:
            self.send_header(k, v)
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def stream(self, total):
        chunk = b"x" * (1024 * 1024)
        sent = 0
        while sent < total and not stop.is_set():
            self.wfile.write(chunk)
            sent += len(chunk)

    def do_GET(self):
        requests.append((self.server.name, self.path, dict(self.headers)))
        try:
            self.answer()
        except (ConnectionError, ssl.SSLError, OSError):
            pass  # the helper hung up on purpose (size cap, time-out)

    def answer(self):
        port = self.server.server_address[1]
        if self.path == "/page":
            self.head(200, len(BODY), [("Content-Type", "text/html")])
            self.wfile.write(BODY)
        elif self.path == "/empty":
            self.head(200, 0)
        elif self.path == "/missing":
            page = b"<html>nincs ilyen</html>"
            self.head(404, len(page))
            self.wfile.write(page)
        elif self.path == "/redirect":
            page = b"<html>elkoltozott</html>"
            self.head(302, len(page), [("Location", f"http://127.0.0.1:{port}/page")])
            self.wfile.write(page)
        elif self.path == "/big":
            self.head(200, BIG)
            self.stream(BIG)
        elif self.path == "/big-unsized":
            self.head(200)  # body ends when the connection closes
            self.stream(BIG)
        elif self.path == "/stall":
            self.head(200, 2 * len(BODY))
            self.wfile.write(BODY)
            self.wfile.flush()
            stop.wait(20)
        else:
            self.head(500, 0)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are expected here


def start_server(name, context=None):
    srv = Server(("127.0.0.1", 0), Handler)
    srv.name = name
    if context is not None:
        srv.socket = context.wrap_socket(srv.socket, server_side=True)
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    return srv


def make_certificates(openssl, d):
    def run(*args):
        subprocess.run([openssl, *args], cwd=d, check=True, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Netkapo teszt CA")
    for name, san in (("server", "IP:127.0.0.1,DNS:localhost"), ("wrongname", "DNS:masik.example")):
        with open(os.path.join(d, name + ".ext"), "w") as f:
            f.write(f"basicConstraints=CA:FALSE\nsubjectAltName={san}\n"
                    "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n")
        run("req", "-new", *ec, "-keyout", name + ".key", "-out", name + ".csr",
            "-subj", "/CN=" + san.split(",")[0].split(":")[1])
        run("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem")
    run("req", "-x509", *ec, "-keyout", "self.key", "-out", "self.pem", "-days", "2",
        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost")


def tls_context(d, name, minimum=None, maximum=None):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(d, name + ".pem"), os.path.join(d, name + ".key"))
    if minimum:
        ctx.minimum_version = minimum
    if maximum:
        ctx.maximum_version = maximum
    return ctx


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def unanswered_listener():
    """A port whose accept queue is full, so a further connection attempt hangs."""
    lsock = socket.socket()
    lsock.bind(("127.0.0.1", 0))
    lsock.listen(0)
    fillers = []
    for _ in range(3):
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(lsock.getsockname())
        fillers.append(s)
    time.sleep(0.3)
    return lsock, fillers


def files_under(d):
    found = set()
    for root, _, names in os.walk(d):
        for n in names:
            found.add(os.path.relpath(os.path.join(root, n), d))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("netkapo")
    ap.add_argument("--openssl", default=shutil.which("openssl") or "openssl")
    opts = ap.parse_args()
    exe = os.path.abspath(opts.netkapo)

    work = tempfile.mkdtemp(prefix="netkapo_test_")
    try:
        return run_cases(exe, opts.openssl, work)
    finally:
        stop.set()
        shutil.rmtree(work, ignore_errors=True)


def run_cases(exe, openssl, work):
    certs = os.path.join(work, "certs")
    os.mkdir(certs)
    make_certificates(openssl, certs)
    ca = os.path.join(certs, "ca.pem")

    plain = start_server("http")
    signed = start_server("signed", tls_context(certs, "server"))
    tls12 = start_server("tls12", tls_context(certs, "server", maximum=ssl.TLSVersion.TLSv1_2))
    tls13 = start_server("tls13", tls_context(certs, "server", minimum=ssl.TLSVersion.TLSv1_3))
    selfsigned = start_server("self", tls_context(certs, "self"))
    wrongname = start_server("wrongname", tls_context(certs, "wrongname"))
    hanging, fillers = unanswered_listener()

    def url(srv, path, scheme="https"):
        return f"{scheme}://127.0.0.1:{srv.server_address[1]}{path}"

    H = lambda path: url(plain, path, "http")
    closed = f"http://127.0.0.1:{free_port()}"

    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    for k in ("http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
        env[k] = closed

    ok_file = BODY + b"\r\n"
    windows = os.name == "nt"

    # Each case: name, arguments (d = the case's own empty folder, also the working folder),
    # the files expected in d afterwards {relative name: content}, and optional extras:
    # stderr, prepare(d), check() -> error text or None.
    def only_request(path, server="http"):
        def check():
            got = [(s, p) for s, p, _ in requests]
            return None if got == [(server, path)] else f"requests {got}"
        return check

    def headers_ok():
        if len(requests) != 1:
            return f"requests {[(s, p) for s, p, _ in requests]}"
        h = requests[0][2]
        if h.get("Accept") != ACCEPT or h.get("User-Agent") != USER_AGENT:
            return f"headers {h}"
        return None

    def no_request():
        return None if not requests else f"unexpected requests {requests}"

    cases = [
        # Downloads that succeed.
        ("http page byte for byte plus CR LF, exact headers",
         lambda d: [f"URL:{H('/page')}", f"FILE:{d}/a.htm"], {"a.htm": ok_file}, dict(check=headers_ok)),
        ("caller's form: lower-case names, file first, blanks and accents in the path",
         lambda d: [f"file:{d}/x y/árfolyam lista.htm", f"url:{H('/page')}"],
         {"x y/árfolyam lista.htm": ok_file}, dict(prepare=lambda d: os.mkdir(f"{d}/x y"))),
        ("values still in double quotes",
         lambda d: [f'FILE:"{d}/q.htm"', f'URL:"{H("/page")}"'], {"q.htm": ok_file}, {}),
        ("last one wins, other arguments ignored",
         lambda d: [f"URL:{H('/missing')}", f"FILE:{d}/old.htm", "NAME:x", "nocolon", "",
                    f"URL:{H('/page')}", f"Url :{H('/empty')}", f"FILE:{d}/new.htm", "TLS:"],
         {"new.htm": ok_file}, dict(check=only_request("/page"))),
        ("https signed by a trusted authority (CAFILE)",
         lambda d: [f"URL:{url(signed, '/page')}", f"FILE:{d}/s.htm", f"CAFILE:{ca}"],
         {"s.htm": ok_file}, dict(check=headers_ok)),
        ("TLS:1.2 against a TLS 1.2 server",
         lambda d: [f"URL:{url(tls12, '/page')}", f"FILE:{d}/t.htm", "TLS:1.2", f"CAFILE:{ca}"],
         {"t.htm": ok_file}, {}),
        ("TLS:1_2 the same as TLS:1.2",
         lambda d: [f"URL:{url(tls12, '/page')}", f"FILE:{d}/t.htm", "tls:1_2", f"CAFILE:{ca}"],
         {"t.htm": ok_file}, {}),
        ("TLS:3 still reaches a TLS 1.2 server",
         lambda d: [f"URL:{url(tls12, '/page')}", f"FILE:{d}/t.htm", "TLS:3", f"CAFILE:{ca}"],
         {"t.htm": ok_file}, {}),
        ("TLS:1.2 accepts a newer protocol (TLS 1.3 only server)",
         lambda d: [f"URL:{url(tls13, '/page')}", f"FILE:{d}/t.htm", "TLS:1.2", f"CAFILE:{ca}"],
         {"t.htm": ok_file}, {}),

        # Network and file failures: no file, nothing on stderr.
        ("only a URL: request made, no file",
         lambda d: [f"URL:{H('/page')}"], {}, dict(check=only_request("/page"))),
        ("FILE in a folder that does not exist",
         lambda d: [f"URL:{H('/page')}", f"FILE:{d}/nincs/a.htm"], {}, dict(check=only_request("/page"))),
        ("empty body", lambda d: [f"URL:{H('/empty')}", f"FILE:{d}/a.htm"], {}, {}),
        ("404 with a body", lambda d: [f"URL:{H('/missing')}", f"FILE:{d}/a.htm"], {}, {}),
        ("redirect not followed",
         lambda d: [f"URL:{H('/redirect')}", f"FILE:{d}/a.htm"], {}, dict(check=only_request("/redirect"))),
        ("50 MB body with its length announced",
         lambda d: [f"URL:{H('/big')}", f"FILE:{d}/a.htm"], {}, {}),
        ("50 MB body without a length",
         lambda d: [f"URL:{H('/big-unsized')}", f"FILE:{d}/a.htm"], {}, {}),
        ("body stalls halfway: TIMEOUT ends the run, no partial file",
         lambda d: [f"URL:{H('/stall')}", f"FILE:{d}/a.htm", "TIMEOUT:1"], {}, dict(limit=8)),
        ("connection never accepted: CONNECTTIMEOUT ends the run",
         lambda d: [f"URL:http://127.0.0.1:{hanging.getsockname()[1]}/page", f"FILE:{d}/a.htm",
                    "CONNECTTIMEOUT:1", "TIMEOUT:30"], {}, dict(limit=8)),
        ("connection refused", lambda d: [f"URL:{closed}/page", f"FILE:{d}/a.htm"], {}, {}),
        ("other schemes refused (file://)",
         lambda d: [f"URL:file://{d}/src.txt", f"FILE:{d}/a.htm"], {"src.txt": b"helyi"},
         dict(prepare=lambda d: open(f"{d}/src.txt", "wb").write(b"helyi"), rc=NO_FILE)),
        ("https by an authority the system does not trust",
         lambda d: [f"URL:{url(signed, '/page')}", f"FILE:{d}/a.htm"], {}, dict(check=no_request)),
        ("self-signed certificate refused",
         lambda d: [f"URL:{url(selfsigned, '/page')}", f"FILE:{d}/a.htm", f"CAFILE:{ca}"], {},
         dict(check=no_request)),
        ("certificate for another host name refused",
         lambda d: [f"URL:{url(wrongname, '/page')}", f"FILE:{d}/a.htm", f"CAFILE:{ca}"], {},
         dict(check=no_request)),
        ("CAFILE that does not exist",
         lambda d: [f"URL:{url(signed, '/page')}", f"FILE:{d}/a.htm", f"CAFILE:{d}/nincs.pem"], {},
         dict(check=no_request)),

        # The target is created new: whatever is at the path already stays as it was.
        ("existing file at FILE is neither read nor overwritten",
         lambda d: [f"URL:{H('/page')}", f"FILE:{d}/a.htm"], {"a.htm": b"ultetett"},
         dict(prepare=lambda d: open(f"{d}/a.htm", "wb").write(b"ultetett"), rc=NO_FILE)),
        ("link at FILE to an existing file is not followed",
         lambda d: [f"URL:{H('/page')}", f"FILE:{d}/a.htm"], {"cel.txt": b"cel", "a.htm": b"cel"},
         dict(prepare=lambda d: (open(f"{d}/cel.txt", "wb").write(b"cel"), os.symlink(f"{d}/cel.txt", f"{d}/a.htm")),
              rc=NO_FILE, posix=True)),
        ("dangling link at FILE: its target is not created",
         lambda d: [f"URL:{H('/page')}", f"FILE:{d}/a.htm"], {"a.htm": None},
         dict(prepare=lambda d: os.symlink(f"{d}/masik.htm", f"{d}/a.htm"), rc=NO_FILE, posix=True)),

        # The two parameter messages.
        ("no argument at all", lambda d: [], {}, dict(stderr=MSG_STANDALONE, check=no_request, rc=PARAMS)),
        ("URL and FILE empty", lambda d: ["URL:", "FILE:"], {}, dict(stderr=MSG_PARAMS, check=no_request, rc=PARAMS)),
        ("URL and FILE blank or empty quotes, TLS alone",
         lambda d: ["URL:  ", 'FILE:""', "TLS:1.2"], {}, dict(stderr=MSG_PARAMS, check=no_request, rc=PARAMS)),
        ("only unknown arguments", lambda d: ["foo", "", "NAME:x"], {},
         dict(stderr=MSG_PARAMS, check=no_request, rc=PARAMS)),
    ]
    if not windows:
        # On Windows this would be C:\Temp\a.htm itself; elsewhere it is one odd file name.
        cases.insert(1, ("FILE:C:\\Temp\\a.htm-style name keeps its colon and backslashes",
                         lambda d: ["FILE:C:\\Temp\\a.htm", f"URL:{H('/page')}"],
                         {"C:\\Temp\\a.htm": ok_file}, {}))

    passed = failed = 0
    for i, (name, make_args, expected, extra) in enumerate(cases):
        if extra.get("posix") and windows:
            continue
        d = os.path.join(work, f"case{i:02d}")
        os.mkdir(d)
        if "prepare" in extra:
            extra["prepare"](d)
        requests.clear()
        args = make_args(d)
        errors = []
        started = time.monotonic()
        try:
            p = subprocess.run([exe, *args], cwd=d, env=env, capture_output=True, timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            errors.append(f"still running after {RUN_LIMIT} s")
            p = None
        took = time.monotonic() - started
        if p is not None:
            if p.returncode < 0:
                errors.append(f"killed by signal {-p.returncode}")
            rc = extra.get("rc", DOWNLOADED if expected else NO_FILE)
            if p.returncode != rc:
                errors.append(f"exit code {p.returncode}, expected {rc}")
            if p.stderr != extra.get("stderr", b""):
                errors.append(f"stderr {p.stderr!r}")
            if took > extra.get("limit", RUN_LIMIT):
                errors.append(f"took {took:.1f} s")
        time.sleep(0.05)  # let the server thread record a request that was in flight
        found = files_under(d)
        if found != set(expected):
            errors.append(f"files {sorted(found)}, expected {sorted(expected)}")
        for rel, content in expected.items():
            path = os.path.join(d, rel)
            if content is not None and os.path.isfile(path):
                with open(path, "rb") as f:
                    got = f.read()
                if got != content:
                    errors.append(f"{rel}: {len(got)} bytes, differs from the expected {len(content)}")
        if "check" in extra:
            problem = extra["check"]()
            if problem:
                errors.append(problem)
        if errors:
            failed += 1
            print(f"FAIL {name}: " + "; ".join(errors))
        else:
            passed += 1
            print(f"ok   {name} ({took:.1f} s)")

    stop.set()
    for srv in (plain, signed, tls12, tls13, selfsigned, wrongname):
        srv.shutdown()
        srv.server_close()
    for s in fillers:
        s.close()
    hanging.close()

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
