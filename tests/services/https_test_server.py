#!/usr/bin/env python3
"""A loopback HTTPS server for the web tests.

Makes a certificate authority and a server certificate it signs, plus a
self-signed certificate nobody trusts, in the folder given as the first
argument; listens on 127.0.0.1 with each; prints one line
  READY <port> <untrusted port> <closed port> <ca file>
and serves until its standard input closes or two minutes have passed.

Paths are /<mode>/<reply>/<anything>:
  reply      answers the named reply
  fail-once  answers 500 to the first request on this exact path, then the reply
  slow       waits three seconds, then answers the reply
  sign       checks the "apiSign" header against the MD5 of
             projectId:deviceNum:requestTime:body and echoes what it got
             (the body in hex)
"""
import hashlib
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

REPLIES = {
    "ok": '{"data":"fine","code":200,"message":"accepted"}',
    "code0": '{"data":"","code":0,"message":"refused"}',
    "empty": "",
    "cjk": '{"data":"\\u4e2d","code":200,"message":"m"}',
    "quote": '{"data":"say \\"hi\\" \\\\ back","code":200,"message":"m"}',
    "notjson": "<html>busy</html>",
    "nodata": '{"code":200}',
    "config": '{"code":200,"data":[{"configKey":"101_rate","configValue":"1,0,,3"}]}',
    "config-text-code": '{"code":"200","data":[{"configKey":"101_rate","configValue":"5"}]}',
    "config-bare-key": '{"code":200,"data":[{"configKey":"101","configValue":"7"},'
    '{"configKey":"101_ABTest","configValue":"A,B"}]}',
    "config-repeated": '{"code":200,"data":[{"configKey":"101_rate","configValue":"1"},'
    '{"configKey":"101_rate","configValue":"2"}]}',
    "config-switch": '{"code":200,"data":[{"configKey":"101_interstitial_ad_switch","configValue":"1"},'
    '{"configKey":"101_forbidden_ads","configValue":""}]}',
    "config-bad-list": '{"code":200,"data":{"configKey":"101_rate"}}',
    "config-code500": '{"code":500,"data":[]}',
}


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, cert = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    stray_key, stray = os.path.join(folder, "stray.key"), os.path.join(folder, "stray.pem")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", ca_key, "-out", ca, "-days", "2", "-subj", "/CN=Test Authority")
    openssl("req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", ext)
    openssl("req", "-x509", *ec, "-keyout", stray_key, "-out", stray, "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1")
    return ca, (cert, key), (stray, stray_key)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    seen = set()
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve(b"")

    def do_POST(self):
        self.serve(self.rfile.read(int(self.headers.get("Content-Length", "0"))))

    def serve(self, body):
        parts = self.path.split("?")[0].split("/")
        mode, name = (parts[1], parts[2]) if len(parts) > 2 else ("", "")
        if mode == "sign":
            return self.answer(200, self.check_signature(body))
        if name not in REPLIES:
            return self.answer(404, "")
        if mode == "fail-once":
            with Handler.lock:
                first = self.path not in Handler.seen
                Handler.seen.add(self.path)
            if first:
                return self.answer(500, "failed")
        elif mode == "slow":
            time.sleep(3)
        elif mode != "reply":
            return self.answer(404, "")
        self.answer(200, REPLIES[name])

    def check_signature(self, body):
        sent = json.loads(body.decode("utf-8"))
        request_time = self.headers.get("requestTime", "")
        signed = f'{sent["projectId"]}:{sent["deviceNum"]}:{request_time}:'.encode("utf-8") + body
        query = self.path.partition("?")[2]
        return json.dumps({
            "code": 200 if hashlib.md5(signed).hexdigest() == self.headers.get("apiSign") else 401,
            # In hex, so resolving the reply's escapes leaves it whole.
            "data": body.hex(),
            "message": query,
            "contentType": self.headers.get("Content-Type", ""),
        })

    def answer(self, status, text):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def serve_with(certificate):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*certificate)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    ca, trusted, stray = make_certificates(sys.argv[1])
    ports = (serve_with(trusted), serve_with(stray), closed_port())
    print("READY", *ports, ca, flush=True)
    # Stops by itself, even when the test that started it died.
    watcher = threading.Thread(target=lambda: sys.stdin.read(), daemon=True)
    watcher.start()
    watcher.join(120)


if __name__ == "__main__":
    main()
