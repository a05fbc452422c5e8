#!/usr/bin/env python3
"""Checks that the XML tree stays inside the document layer.

Only src/document/ and the XML file adapter (src/platform/XmlFile.*) may name pugixml or include
the headers that expose its tree; everything else goes through the document's typed operations.
Exit status 1, with one line per offence, when a file elsewhere does.
"""
import pathlib
import re
import sys

TREE = re.compile(r'pugi::|#include\s*[<"](pugixml\.hpp|platform/XmlFile\.h|document/DocumentNodes\.h|'
                  r'document/TreeOrder\.h)[>"]')


def allowed(path, src):
    relative = path.relative_to(src).as_posix()
    return relative.startswith("document/") or relative.startswith("platform/XmlFile.")


def main(src):
    src = pathlib.Path(src)
    found = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or allowed(path, src):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if TREE.search(line):
                print(f"{path}:{number}: the XML tree is used outside the document layer")
                found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
