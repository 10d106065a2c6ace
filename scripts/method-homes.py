#!/usr/bin/env python3
"""Counts the methods defined in a folder's .cpp files (`Class::method(`
definitions at file level) and how many of them sit in a file named after
their class (CFoo::Bar in CFoo.cpp).

usage: method-homes.py [--list] FOLDER...
  --list  also print, for each file, the classes whose methods it defines
          away from their own file.

A part-file that holds a slice of a bigger class (CFooPart.cpp defining
CFoo::...) counts against the figure; a class of its own in its own pair
counts for it.
"""
import os
import re
import sys
from collections import Counter, defaultdict

DEFINITION = re.compile(r"\b((?:\w+::)*)(\w+)::(~?\w+|operator\s*[^\s(]+)\s*\(")
AFTER_PARAMS = re.compile(r"\s*(?:const\b|noexcept\b|override\b|final\b|&|\s)*(\{|:|->)")


def strip_comments_and_strings(text):
    """The code with comments, strings and characters blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == '"' and text.startswith('R"', i - 1) and (i < 2 or not text[i - 2].isalnum()):
            close = text.find("(", i)
            delim = ")" + text[i + 1:close] + '"'
            j = text.find(delim, close)
            j = n if j < 0 else j + len(delim)
            out.append('"' + "".join(ch if ch == "\n" else " " for ch in text[i + 1:j - 1]) + '"')
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = i
            while True:  # a directive, continued lines included
                j = text.find("\n", j)
                if j < 0 or text[j - 1] != "\\":
                    break
                j += 1
            j = n if j < 0 else j
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def file_level_spans(code):
    """The stretches of code outside every function and class body
    (namespace and extern blocks are file level)."""
    spans, start, stack = [], 0, []
    for i, c in enumerate(code):
        if c == "{":
            head = code[max(0, i - 200):i]
            transparent = all(s for s in stack) and re.search(
                r'(\bnamespace(\s+\w+(::\w+)*)?|\bextern\s+"\s*")\s*$', head)
            if all(stack):
                spans.append((start, i + 1))
            stack.append(bool(transparent))
        elif c == "}" and stack:
            stack.pop()
            if all(stack):
                start = i + 1
    if all(stack):
        spans.append((start, len(code)))
    return spans


def matching_paren(code, open_at, opening="(", closing=")"):
    depth = 0
    for j in range(open_at, len(code)):
        if code[j] == opening:
            depth += 1
        elif code[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    return -1


def definitions(path):
    """(class, method) of every method defined at file level in path."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code = strip_comments_and_strings(f.read())
    found = []
    for start, end in file_level_spans(code):
        for m in DEFINITION.finditer(code, start, end):
            close = matching_paren(code, m.end() - 1)
            if close < 0 or close >= end + 1:
                continue
            rest = code[close + 1:end + 1]
            after = AFTER_PARAMS.match(rest)
            if not after:
                continue
            before = code[max(start, code.rfind("\n", 0, m.start()) + 1):m.start()]
            if "=" in before or "return" in before.split():
                continue  # a call in an initialiser, not a definition
            found.append((m.group(2), m.group(3)))
    return found


def main(argv):
    listing = "--list" in argv
    folders = [a for a in argv if a != "--list"]
    if not folders:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for folder in folders:
        total = at_home = 0
        away = defaultdict(Counter)
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                path = os.path.join(root, name)
                stem = name[:-len(".cpp")]
                for cls, _ in definitions(path):
                    total += 1
                    if cls == stem:
                        at_home += 1
                    else:
                        away[os.path.relpath(path, folder)][cls] += 1
        share = 100.0 * at_home / total if total else 100.0
        print(f"{folder}: {at_home} of {total} methods in a file named after their class ({share:.1f} %)")
        if listing:
            for path in sorted(away, key=lambda p: -sum(away[p].values())):
                classes = ", ".join(f"{c} {k}" for c, k in away[path].most_common())
                print(f"  {path}: {classes}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
