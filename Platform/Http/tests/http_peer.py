#!/usr/bin/env python3
"""A small HTTP peer for tests, on a free loopback port.

Serves the files of a root folder, and answers a few special paths the way faulty
servers do:
  /status/<code>        an empty answer with that status
  /truncated/<file>     the file's full Content-Length, then half of its body, then closes
  /chunked/<file>       the file without Content-Length (chunked)
  /slow/<file>          the file in 1024-byte pieces, 20 ms apart
  /stall                a head with Content-Length 1000000, then nothing until the client goes
Prints "PORT <n>" when ready; ends when its standard input closes. Every request line it
served goes to its standard output as "GET <path>".
"""
import http.server
import os
import socketserver
import sys
import threading
import time

ROOT = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def file_bytes(self, name):
        path = os.path.join(ROOT, name.lstrip("/"))
        if not os.path.realpath(path).startswith(os.path.realpath(ROOT)):
            return None
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def head(self, code, length=None, chunked=False):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()

    def do_GET(self):
        print("GET " + self.path, flush=True)
        parts = self.path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        if kind == "status":
            self.head(int(rest), 0)
            return
        if kind == "stall":
            self.head(200, 1000000)
            self.wfile.flush()
            try:
                self.rfile.read(1)  # returns when the client closes
            except Exception:
                pass
            return
        name = rest if kind in ("truncated", "chunked", "slow") else self.path
        body = self.file_bytes(name)
        if body is None:
            self.head(404, 0)
            return
        if kind == "truncated":
            self.head(200, len(body))
            self.wfile.write(body[: len(body) // 2])
        elif kind == "chunked":
            self.head(200, chunked=True)
            for i in range(0, len(body), 4096):
                piece = body[i:i + 4096]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        elif kind == "slow":
            self.head(200, len(body))
            try:
                for i in range(0, len(body), 1024):
                    self.wfile.write(body[i:i + 1024])
                    self.wfile.flush()
                    time.sleep(0.02)
            except Exception:
                return
        else:
            self.head(200, len(body))
            self.wfile.write(body)
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
