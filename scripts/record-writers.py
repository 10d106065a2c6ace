#!/usr/bin/env python3
"""Counts the writes to the world's records' fields from outside the folder
that owns each record, per record and per writing folder.

usage: record-writers.py [--list] [--check] [ROOT]
  --list   also print every write found, with its file and line.
  --check  fail when a write is found that KNOWN_WRITERS does not allow.

A record is a class declared in a world/ topic's header with data members
(m_...). A write is an assignment (=, +=, -= ...), ++ or --, a taken
address (unless it goes to a pointer to const) or a non-const reference or
pointer bound to one of its fields, reached through an object (pClub->m_nX,
club.m_nX, also through subscripts and the members of a field's struct) in
product code outside the record's folder; an object declared as a pointer
or reference to const is only read. A field name that several records
share is given to the record whose type the object was declared with in
the file or its header, else to all of them as "unsure". FIELD_HOMES gives
some fields another owner than the record's folder.

The search is textual: a field handed to a function that takes it by
non-const reference, a call of one of the field's own non-const methods
(a list's AddTail), or a write through a pointer kept elsewhere is not seen.
"""
import os
import re
import sys
from collections import Counter, defaultdict

PRODUCT = ["platform", "common", "world", "xframework", "shell", "sound", "render3d", "match",
           "matchday", "popups", "screens", "editor", "launcher", "apps", "tools"]
SOURCE_ENDINGS = (".h", ".cpp")
# A club's and a human's money are kept in their records but written only by
# the money topic's books (CClubBooks, CHumanBooks, CTicketPrices): for these
# fields world/money is the owner, and the record's own methods count as
# outside writers too.
CLUB_MONEY = ["m_nLoan", "m_nLoanRepaid", "m_nLoanInstalment", "m_byLoanByte", "m_byInstalmentsLeft", "m_wLoanWord",
              "m_nOverdraft", "m_byOverdraftActive", "m_byOverdraftRunsLeft", "m_nBankBalance", "m_nPreviousBalance",
              "m_anFinanceAccumulators", "m_nFuturePaymentCount", "m_nPendingPaymentCount", "m_wScoutQueryCount",
              "m_lstFuturePayments", "m_lstPaymentReceipts", "m_lstPendingPayments", "m_lstScoutQueries"]
HUMAN_MONEY = ["m_nSavings", "m_nSavingsAtClose", "m_aMonthFinance", "m_aSeasonFinance", "m_lstTransactions",
               "m_lstBalanceRecords", "m_abyTickets", "m_abyStandPrices", "m_anAttendanceTrend", "m_nLoanRequest",
               "m_nLoanRequest2", "m_nLoanFee", "m_wLoanInterest", "m_byLoanTerm", "m_byLoanKind",
               "m_nOverdraftRequest", "m_nOverdraftFee", "m_byOverdraftTerm", "m_byOverdraftKind", "m_byRefusals",
               "m_byDaysInRed"]
FIELD_HOMES = {**{("CClubDatabase", f): "world/money" for f in CLUB_MONEY},
               **{("CSaveGame", f): "world/money" for f in HUMAN_MONEY}}
# Writes that stay, by record and writing file; each is named with its
# reason in the owning folder's README.
KNOWN_WRITERS = {
    ("CDatabaseHandler", "world/files/CWorldFile.cpp"): "the world file's reader, a friend, fills the root's counts",
    ("CSaveGame", "world/files/CSaveGameFile.cpp"): "the saved game's reader, a friend, fills the human's record",
    ("CQuickPlayer", "match/actors/CMatchPlayerTouches.cpp"):
        "the shown footballer's touches count his figures, kept in his quick-engine base",
}

CLASS_HEAD = re.compile(r"^(?:class|struct)\s+(?:alignas\([^)]*\)\s+)?(C\w+)\b([^;{]*?)\{", re.M)
FIELD = re.compile(r"^\s*(?!static\b|return\b|friend\b|using\b|typedef\b)[\w:<>,\s\*&]+?[\s\*&](m_\w+)\s*(\[[^\]]*\]\s*)*(=[^;]*|\{[^;]*\})?;")
ACCESS = re.compile(r"(\.|->)\s*(m_\w+)\b")
BARE = re.compile(r"(?<![\w.>])(m_\w+)\b")
ASSIGN_AFTER = re.compile(r"\s*(=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)")
MEMBER_TAIL = re.compile(r"\s*(\[[^\[\]]*(\[[^\[\]]*\][^\[\]]*)*\]|\.\s*\w+\b(?!\s*\())")
REFERENCE_BIND = re.compile(r"(?<![\w])(?<!const )(?:[\w:<>]+)\s*&\s*\w+\s*=\s*$")
CONST_REFERENCE_BIND = re.compile(r"\bconst\b[^;=()]*&\s*\w+\s*=\s*$")
POINTER_BIND = re.compile(r"(?<![\w])(?<!const )(?:[\w:<>]+)\s*\*\s*\w+\s*=\s*$")
# Filled as the headers are read: the parameters of every function declared,
# and the fields declared as arrays (a pointer to one can write it).
DECLARATIONS = {}
ARRAYS = set()


def class_bodies(text):
    """(name, bases, body) of each class or struct whose name starts with C."""
    for match in CLASS_HEAD.finditer(text):
        start = match.end()
        depth, index = 1, start
        while depth and index < len(text):
            if text[index] == "{":
                depth += 1
            elif text[index] == "}":
                depth -= 1
            index += 1
        bases = re.findall(r"(?:public|protected|private)\s+(C\w+)", match.group(2))
        yield match.group(1), bases, text[start:index - 1]


def strip_nested(body):
    """The body with the bodies of its functions and nested classes left out."""
    out, depth = [], 0
    for char in body:
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
            if depth == 0:
                out.append(";")
            continue
        if depth == 0:
            out.append(char)
    return "".join(out)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def records(root):
    """{class: (folder, {field: type})} for the classes of world/'s topics,
    and {class: its bases} for every class there."""
    found, bases = {}, {}
    world = os.path.join(root, "world")
    for topic in sorted(os.listdir(world)):
        folder = os.path.join(world, topic)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".h"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                text = strip_comments(source.read())
            for cls, base, body in class_bodies(text):
                bases[cls] = base
                fields = {}
                for line in strip_nested(body).split(";"):
                    line = line.strip() + ";"
                    if "(" in line.split("=")[0]:
                        continue
                    match = FIELD.match(line.replace("\n", " "))
                    if match:
                        fields[match.group(1)] = line.split(match.group(1))[0]
                        if match.group(2):
                            ARRAYS.add(match.group(1))
                if fields and cls.startswith("C"):
                    found[cls] = ("world/" + topic, fields)
    return found, bases


def source_files(root):
    for top in PRODUCT:
        for path, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(path, name)


def is_write(text, start, end):
    """Whether the field reached at text[start:end] is written there."""
    index = end
    while True:
        tail = MEMBER_TAIL.match(text, index)
        if not tail:
            break
        index = tail.end()
    if ASSIGN_AFTER.match(text, index):
        return True
    # A call on the field, or a step on through its pointer, reaches
    # something else: what comes before applies to that.
    if re.match(r"\s*(->|\.|\()", text[index:index + 3]):
        return False
    # The object expression before the access, back to what starts it.
    head = start
    depth = 0
    while head > 0:
        char = text[head - 1]
        if char == "-" and text[head:head + 1] != ">":
            break
        if not (char.isalnum() or char in "_.>-[]()"):
            break
        if char in "])":
            depth += 1
        elif char in "[(":
            if depth == 0:
                break  # the access stands inside a subscript or a call
            depth -= 1
        head -= 1
    before = text[max(0, head - 80):head].split("\n")[-1]
    stripped = before.rstrip()
    if stripped.endswith(("++", "--")):
        return True
    if stripped.endswith("&") and not stripped.endswith("&&"):
        prefix = stripped[:-1].rstrip()
        if prefix and prefix[-1] in "(,":
            return not passed_as_const(text, head - 1)
        if not prefix or prefix[-1] in "=?:{" or prefix.endswith("return"):
            return not re.search(r"\bconst\b[^;(),]*\*\s*\w+\s*=\s*$", prefix + "=" if prefix.endswith("=") else prefix)
    if REFERENCE_BIND.search(before) and not CONST_REFERENCE_BIND.search(before):
        return True
    field = re.match(r"\s*(m_\w+)", text[start:end].lstrip(".->"))
    if field and field.group(1) in ARRAYS and index == end and POINTER_BIND.search(before):
        return not re.search(r"\bconst\b[^;=()]*\*\s*\w+\s*=\s*$", before)
    return False


def derives(cls, base, bases):
    return cls == base or any(derives(b, base, bases) for b in bases.get(cls, []))


def passed_as_const(text, index):
    """Whether the argument starting at text[index] goes to a parameter that
    every declaration of the called function seen in the headers takes as a
    pointer to const."""
    depth, commas, pos = 0, 0, index - 1
    while pos >= 0:
        char = text[pos]
        if char in ")]":
            depth += 1
        elif char in "([":
            if depth == 0:
                break
            depth -= 1
        elif char == "," and depth == 0:
            commas += 1
        pos -= 1
    callee = re.search(r"(\w+)\s*$", text[:pos])
    if pos < 0 or text[pos] != "(" or not callee:
        return False
    found = DECLARATIONS.get(callee.group(1), [])
    params = [p[commas] for p in found if len(p) > commas]
    return bool(params) and all(p.strip().startswith("const") for p in params)


def read_declarations(root):
    for top in PRODUCT:
        for path, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith(".h"):
                    with open(os.path.join(path, name), encoding="utf-8", errors="replace") as source:
                        text = strip_comments(source.read())
                    for match in re.finditer(r"\b(\w+)\s*\(([^()]*)\)\s*(const\s*)?[;{]", text):
                        DECLARATIONS.setdefault(match.group(1), []).append(match.group(2).split(","))


def only_const(text, ident, before):
    """Whether the name's nearest declaration before the access declares a
    pointer or a reference to const."""
    kinds = list(re.finditer(r"(\bconst\s+)?\b(?:C\w+|auto)\b\s*(const\s*)?[\*&]*\s*(?:const\s*)?\b%s\b\s*[=:;,)]"
                             % re.escape(ident), text[:before]))
    return bool(kinds) and bool(kinds[-1].group(1) or kinds[-1].group(2))


def declared_class(text, ident, candidates, bases):
    """The candidate the object was declared as (or as a class derived from)."""
    kinds = re.findall(r"\b(C\w+)\b\s*(?:const\s*)?[\*&]*\s*(?:const\s*)?\b%s\b" % re.escape(ident), text)
    kinds += re.findall(r"\b%s\s*=\s*new\s+(C\w+)" % re.escape(ident), text)
    for kind in kinds:
        owners = [cls for cls in candidates if derives(kind, cls, bases)]
        if len(owners) == 1:
            return owners[0]
    return None


def writes(root):
    recs, bases = records(root)
    read_declarations(root)
    by_field = defaultdict(list)
    for cls, (_, fields) in recs.items():
        for field in fields:
            by_field[field].append(cls)
    field_types = {}
    for cls, (_, fields) in recs.items():
        for field, ftype in fields.items():
            kind = re.search(r"\b(C\w+)\s*\*", ftype)
            if kind and kind.group(1) in recs:
                field_types.setdefault(field, set()).add(kind.group(1))
    for path in source_files(root):
        rel = os.path.relpath(path, root)
        folder = os.path.dirname(rel)
        with open(path, encoding="utf-8", errors="replace") as source:
            text = strip_comments(source.read())
        # The class's own header declares the members a source file reaches through.
        header = os.path.splitext(path)[0] + ".h"
        declarations = text
        if path.endswith(".cpp") and os.path.exists(header):
            with open(header, encoding="utf-8", errors="replace") as source:
                declarations = strip_comments(source.read()) + text
        for match in ACCESS.finditer(text):
            field = match.group(2)
            owners = by_field.get(field)
            if not owners:
                continue
            if not is_write(text, match.start(), match.end()):
                continue
            ident = re.search(r"(\w+)\s*(\(\))?\s*(\[[^\]]*\])?\s*$", text[:match.start()])
            if ident and only_const(text, ident.group(1), match.start()):
                continue
            owner = owners[0] if len(owners) == 1 else None
            if owner is None:
                if ident:
                    name = ident.group(1)
                    owner = declared_class(declarations, name, owners, bases)
                    if owner is None and name in field_types:
                        kinds = {c for c in owners for k in field_types[name] if derives(k, c, bases)}
                        if len(kinds) == 1:
                            owner = kinds.pop()
            line = text.count("\n", 0, match.start()) + 1
            if owner is None:
                homes = {recs[cls][0] for cls in owners}
                if any(folder == home for home in homes):
                    continue
                yield "unsure: " + "/".join(sorted(owners)), folder, rel, line, field, True
                continue
            if folder != FIELD_HOMES.get((owner, field), recs[owner][0]):
                yield owner, folder, rel, line, field, False
        # The record's own methods writing fields another topic owns.
        for (cls, field), home in FIELD_HOMES.items():
            if folder != recs[cls][0] or folder == home:
                continue
            for match in BARE.finditer(text):
                line_start = text.rfind("\n", 0, match.start()) + 1
                if re.match(r"^\s*[\w:<>]+[\w:<>,\s\*&]*\s$", text[line_start:match.start()]):
                    continue  # its declaration
                if match.group(1) == field and is_write(text, match.start(), match.end()):
                    yield cls, folder, rel, text.count("\n", 0, match.start()) + 1, field, False


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = list(writes(root))
    per_record = defaultdict(Counter)
    for cls, folder, _, _, _, _ in found:
        per_record[cls][folder] += 1
    total = 0
    for cls in sorted(per_record, key=lambda c: -sum(per_record[c].values())):
        count = sum(per_record[cls].values())
        total += count
        folders = ", ".join("%s %d" % (f, n) for f, n in per_record[cls].most_common())
        print("%-28s %4d  %s" % (cls, count, folders))
    print("%-28s %4d" % ("all records", total))
    money = sum(1 for cls, _, _, _, field, _ in found if (cls, field) in FIELD_HOMES)
    print("%-28s %4d" % ("of them money fields", money))
    if "--list" in argv:
        for cls, _, rel, line, field, unsure in sorted(found):
            print("%s %s:%d %s%s" % (cls, rel, line, field, " (unsure)" if unsure else ""))
    if "--check" in argv:
        unknown = [w for w in found if (w[0], w[2]) not in KNOWN_WRITERS]
        for cls, _, rel, line, field, _ in unknown:
            print("record-writers: %s:%d writes %s::%s from outside its owner: call the owner's method "
                  "(or name the writer in KNOWN_WRITERS and the owner's README)" % (rel, line, cls, field),
                  file=sys.stderr)
        return 1 if unknown else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
