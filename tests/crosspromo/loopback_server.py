#!/usr/bin/env python3
"""HTTPS on 127.0.0.1 for the download tests: serves the files of a folder, and misbehaves on request.

usage: loopback_server.py ROOT CERT KEY   (prints "PORT <n>" once it listens)

A request for PATH is answered from ROOT/PATH when that file exists. Otherwise a file beside it says
how to misbehave:
  PATH.chunked  holds N: N bytes of "x" in chunks, with no length announced
  PATH.sized    holds N: a Content-Length of N, then that many zero bytes, sent as fast as taken
  PATH.slow     one byte a second, for ever
  PATH.redirect holds an address: a 302 to it
Anything else is a 404.
"""
import http.server
import os
import ssl
import sys
import time

ROOT = os.path.abspath(sys.argv[1])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def local(self, suffix=""):
        path = os.path.normpath(os.path.join(ROOT, self.path.lstrip("/").split("?")[0])) + suffix
        return path if path.startswith(os.path.abspath(ROOT)) else None

    def read(self, suffix):
        path = self.local(suffix)
        if path and os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read()
        return None

    def do_GET(self):
        try:
            self.answer()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def answer(self):
        body = self.read("")
        if body is not None:
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        wanted = self.read(".chunked")
        if wanted is not None:
            left = int(wanted)
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            piece = b"x" * 65536
            while left > 0:
                n = min(left, len(piece))
                self.wfile.write(b"%x\r\n" % n + piece[:n] + b"\r\n")
                left -= n
            self.wfile.write(b"0\r\n\r\n")
            return
        wanted = self.read(".sized")
        if wanted is not None:
            left = int(wanted)
            self.send_response(200)
            self.send_header("Content-Length", str(left))
            self.end_headers()
            piece = b"\0" * 65536
            while left > 0:
                n = min(left, len(piece))
                self.wfile.write(piece[:n])
                left -= n
            return
        if self.read(".slow") is not None:
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            while True:
                self.wfile.write(b"{")
                self.wfile.flush()
                time.sleep(1)
        wanted = self.read(".redirect")
        if wanted is not None:
            self.send_response(302)
            self.send_header("Location", wanted.decode().strip())
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
