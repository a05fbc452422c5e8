#!/usr/bin/env python3
"""Lists every connect() whose receiver is a lambda without a context object.

Such a connection outlives whatever the lambda captures: when the captured object is gone the
next signal runs on freed memory. Qt 6.7 refuses them at compile time (QT_NO_CONTEXTLESS_CONNECT);
this check does the same for older Qt. Exit status 1 when any is found.
"""
import pathlib
import re
import sys

CALL = re.compile(r"\bconnect\s*\(")


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`, or None if unbalanced."""
    depth, current, args = 0, [], []
    i = start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
            current.append(c)
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        elif c == '"':
            end = text.find('"', i + 1)
            while end > 0 and text[end - 1] == "\\":
                end = text.find('"', end + 1)
            current.append(text[i:end + 1])
            i = end
        else:
            current.append(c)
        i += 1
    return None


def contextless(path):
    text = path.read_text(encoding="utf-8")
    for match in CALL.finditer(text):
        args = arguments(text, match.end() - 1)
        if args and len(args) in (3, 4) and args[2].startswith("["):
            yield text.count("\n", 0, match.start()) + 1


def sources(root):
    """The C++ files under `root`, without the check's own samples unless `root` is theirs."""
    for path in sorted(pathlib.Path(root).rglob("*")):
        sample = "connect_context" in path.parts and "connect_context" not in pathlib.Path(root).parts
        if path.suffix in (".cpp", ".h") and path.is_file() and not sample:
            yield path


def main(roots):
    found = 0
    for root in roots:
        for path in sources(root):
            for line in contextless(path):
                print(f"{path}:{line}: connect to a lambda without a context object")
                found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
