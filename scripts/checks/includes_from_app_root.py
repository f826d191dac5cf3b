#!/usr/bin/env python3
"""Writes every quoted include of App's sources from src/app.

A bare include ("LoginPageState.h", "../x/Y.h") is resolved as the compiler
found it while every header folder was on the include path: against the
including file's folder, then src/app itself, then the header folders. It is
then written from src/app ("features/auth/presentation/pages/
LoginPageState.h"). An include of a file that is not App's (Qt, a library)
is left as it is. Run it again after a merge that brings bare includes.

Usage: includes_from_app_root.py <src/app>
"""
import os
import re
import sys

INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(".*)$')
# Separate targets with include paths of their own, and what App leaves out.
OWN_TARGETS = ("shared/terminal/", "shared/editor/", "app/audio/")


def main(root):
    sources = []
    folders = []
    for folder, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if name.endswith((".h", ".cpp")):
                if not rel.startswith(OWN_TARGETS):
                    sources.append(rel)
                if name.endswith(".h"):
                    folder_rel = os.path.dirname(rel)
                    if folder_rel not in folders:
                        folders.append(folder_rel)
    changed = 0
    unresolved = []
    for rel in sources:
        path = os.path.join(root, rel)
        lines = open(path, encoding="utf-8").read().split("\n")
        out = []
        for line in lines:
            match = INCLUDE.match(line)
            if not match:
                out.append(line)
                continue
            header = match.group(2)
            found = None
            for base in [os.path.dirname(rel), ""] + folders:
                candidate = os.path.normpath(os.path.join(base, header)).replace(os.sep, "/")
                if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
                    found = candidate
                    break
            if found is None:
                unresolved.append("%s: %s" % (rel, header))
                out.append(line)
                continue
            if found != header:
                changed += 1
            out.append(match.group(1) + found + match.group(3))
        text = "\n".join(out)
        if text != "\n".join(lines):
            open(path, "w", encoding="utf-8").write(text)
    print("%d includes rewritten" % changed)
    for item in unresolved:
        print("not App's, left as it is: " + item)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
