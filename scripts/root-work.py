#!/usr/bin/env python3
"""Counts the root's (CDatabaseHandler's) methods defined in world/'s .cpp
files and names those that still do a topic's work rather than keep the
order of the day and the season or hand a call on.

usage: root-work.py [--list] [ROOT]
  --list  print every method with its code lines and its kind.

A method does topic work when its body holds more than SHORT lines of code
and touches a record itself: it walks a list of records (`.Items<`, a
list's head or next node), or reaches a record's field (`->m_x`, `x.m_x`,
a plain struct's `pCup->byRound`).
A longer method that reaches no record (the order of the day, a value rule,
a call on the topics' objects) is counted apart; one of at most SHORT lines
hands a call on.
"""
import importlib.util
import os
import re
import sys

SHORT = 3
WALK = re.compile(r"\.Items<|->GetHead\(|\.GetHead\(|->pNext\b|\bGetNext\(")
# A record's field: m_x, or a plain struct's prefixed field (pCup->byRound).
FIELD = re.compile(r"(?:->|(?<!this)\.)\s*(?:m_\w+|(?:by|dw|w|n|b|f|d|p|sz|psz|a|ab|an|aw|lst|id)[A-Z]\w*)\b(?!\s*\()")
DEFINITION = re.compile(r"\bCDatabaseHandler::(~?\w+)\s*\(")

_HOMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "method-homes.py")
_SPEC = importlib.util.spec_from_file_location("method_homes", _HOMES)
homes = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(homes)


def body_after(code, at):
    """The text between the braces of the body that starts at or after at."""
    open_at = code.find("{", at)
    close = homes.matching_paren(code, open_at, "{", "}")
    return code[open_at + 1:close] if open_at >= 0 and close >= 0 else ""


def root_methods(root):
    """(method, file, code lines, kind) of every root method defined in a .cpp file."""
    found = []
    world = os.path.join(root, "world")
    for folder, _, files in os.walk(world):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                code = homes.strip_comments_and_strings(f.read())
            for start, end in homes.file_level_spans(code):
                for m in DEFINITION.finditer(code, start, end):
                    close = homes.matching_paren(code, m.end() - 1)
                    if close < 0:
                        continue
                    after = homes.AFTER_PARAMS.match(code[close + 1:end + 1])
                    line_start = code.rfind("\n", 0, m.start()) + 1
                    before = code[max(start, line_start):m.start()]
                    if not after or "=" in before or "return" in before.split():
                        continue
                    body = body_after(code, close + 1 + after.start(1))
                    lines = [line for line in body.split("\n") if line.strip()]
                    touches = WALK.search(body) or FIELD.search(body)
                    if len(lines) <= SHORT:
                        kind = "forward"
                    elif touches:
                        kind = "topic work"
                    else:
                        kind = "no record"
                    found.append((m.group(1), os.path.relpath(path, root), len(lines), kind))
    return found


def main(argv):
    listing = "--list" in argv
    rest = [a for a in argv if a != "--list"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    methods = root_methods(root)
    if listing:
        for method, path, lines, kind in sorted(methods, key=lambda m: (m[3], -m[2], m[0])):
            print(f"  {kind:10} {lines:4}  {method}  ({path})")
    work = [m for m in methods if m[3] == "topic work"]
    order = [m for m in methods if m[3] == "no record"]
    print(f"{len(methods)} root methods defined in world/: {len(work)} do topic work "
          f"({sum(m[2] for m in work)} lines), {len(order)} reach no record, "
          f"{len(methods) - len(work) - len(order)} hand a call on")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
