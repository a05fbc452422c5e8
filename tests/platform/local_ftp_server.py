"""A throw-away FTP server for the tests: one user with full rights on a root folder.

Prints "PORT <number>" on its own line once it accepts connections, then serves until killed.
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--no-mlsd", action="store_true",
                        help="answer MLSD as an unknown command, as older servers do")
    parser.add_argument("--only", choices=("active", "passive"),
                        help="refuse data connections of the other kind")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.05
    refused = set()
    if args.no_mlsd:
        refused |= {"MLSD", "MLST"}
    if args.only == "active":
        refused |= {"PASV", "EPSV"}
    elif args.only == "passive":
        refused |= {"PORT", "EPRT"}
    Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in refused}

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
