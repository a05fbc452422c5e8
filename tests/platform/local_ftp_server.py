"""A throw-away FTP server for the tests: one user with full rights on a root folder.

Prints "PORT <number>" on its own line once it accepts connections, then serves until killed.
With --fault it misbehaves in one way a real server can, so that a test can see the client
report it.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

# Bytes of a file the faulty server takes before it misbehaves.
KEPT = 64 * 1024

FAULTS = ("drop-data", "drop-once", "stor-452", "stor-552", "mkd-refused", "truncate")


def faulty_handlers(fault):
    """The command and data handlers that misbehave as `fault` says."""

    dropped = []

    class Data(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if self.receive and self.tot_bytes_received >= KEPT and not self._closed:
                if fault == "drop-once" and not dropped:
                    # One cut, as a passing network fault: the next transfer goes through.
                    dropped.append(True)
                    self._resp = ("426 Connection closed; transfer aborted.", logging.info)
                    self.close()
                elif fault == "drop-data":
                    # The data connection goes away mid-file, as when a router drops it.
                    self._resp = ("426 Connection closed; transfer aborted.", logging.info)
                    self.close()
                elif fault == "stor-552":
                    self._resp = ("552 Exceeded storage allocation.", logging.info)
                    self.close()

        # The base class binds the event to its own reader.
        handle_read_event = handle_read

    class Handler(FTPHandler):
        dtp_handler = Data

        def ftp_STOR(self, file, mode="w"):
            if fault == "stor-452":
                self.respond("452 Insufficient storage space.")
                return None
            return super().ftp_STOR(file, mode)

        def ftp_MKD(self, path):
            if fault == "mkd-refused":
                self.respond("550 Permission denied.")
                return None
            return super().ftp_MKD(path)

        def on_file_received(self, file):
            # A full disk that still says "226 Transfer complete.".
            if fault == "truncate" and os.path.getsize(file) > KEPT:
                os.truncate(file, KEPT)

    return Handler


class ListingFS(AbstractedFS):
    """Names in capitals in every listing, as some servers report them; or a detailed listing in
    the style of Windows servers ("01-16-24  02:15PM       <DIR>          name")."""
    capitals = False
    windows = False
    hides_dots = False  # LIST leaves out names that begin with a dot, unless asked with "-a"

    def listdir(self, path):
        names = super().listdir(path)
        if self.hides_dots and not getattr(self.cmd_channel, "list_all", True):
            names = [n for n in names if not n.startswith(".")]
        return [n.upper() for n in names] if self.capitals else names

    def format_list(self, basedir, listing, ignore_err=True):
        if not self.windows:
            yield from super().format_list(basedir, listing, ignore_err)
            return
        for name in listing:
            path = os.path.join(basedir, name)
            kind = "<DIR>         " if os.path.isdir(path) else "%14d" % os.path.getsize(path)
            yield ("01-16-24  02:15PM       %s %s\r\n" % (kind, name)).encode(
                "utf8", self.cmd_channel.unicode_errors)


def make_certificate(path):
    """A self-signed certificate and its key in one PEM file, made once for `path`."""
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    with open(path, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--no-mlsd", action="store_true",
                        help="answer MLSD as an unknown command, as older servers do")
    parser.add_argument("--only", choices=("active", "passive"),
                        help="refuse data connections of the other kind")
    parser.add_argument("--fault", choices=FAULTS, help="misbehave in this way")
    parser.add_argument("--capitals", action="store_true", help="list names in capitals")
    parser.add_argument("--windows-listing", action="store_true",
                        help="send LIST in the style of Windows servers")
    parser.add_argument("--list-style", choices=("hides-dots", "refuses-options"),
                        help="LIST leaves out names that begin with a dot unless asked with -a, "
                        "as vsftpd does; or it also refuses every option such as -a")
    parser.add_argument("--command-log", help="append every command received to this file")
    parser.add_argument("--port", type=int, default=0, help="listen here; 0: any free port")
    parser.add_argument("--tls", metavar="PEM",
                        help="require explicit TLS with the certificate and key in PEM, made "
                             "self-signed when the file does not exist")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class TlsData(TLS_DTPHandler):
            def readable(self):
                # libcurl starts TLS on a passive data connection before it sends STOR, and
                # pyftpdlib would take that early handshake for a closed connection.
                return True if self._ssl_accepting else super().readable()

        if not os.path.exists(args.tls):
            make_certificate(args.tls)
        TLS_FTPHandler.dtp_handler = TlsData
        TLS_FTPHandler.certfile = args.tls
        TLS_FTPHandler.tls_control_required = True
        TLS_FTPHandler.tls_data_required = True
        base = TLS_FTPHandler
    if args.fault:
        base = faulty_handlers(args.fault)

    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if args.command_log:
                with open(args.command_log, "a", encoding="utf8") as log:
                    log.write(line + "\n")
            option = cmd == "LIST" and (arg or "").startswith("-")
            if option and args.list_style == "refuses-options":
                self.respond("501 Invalid option.")
                return None
            self.list_all = cmd != "LIST" or (option and "a" in arg)
            return super().pre_process_command(line, cmd, arg)

    ListingFS.capitals = args.capitals
    ListingFS.windows = args.windows_listing
    ListingFS.hides_dots = args.list_style is not None
    Handler.abstracted_fs = ListingFS

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.05
    refused = set()
    if args.no_mlsd:
        refused |= {"MLSD", "MLST"}
    if args.only == "active":
        refused |= {"PASV", "EPSV"}
    elif args.only == "passive":
        refused |= {"PORT", "EPRT"}
    Handler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in refused}

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
