#!/usr/bin/env python3
"""Checks every language folder of the data kit against English.

    python3 scripts/lang-check.py [--data DATA] [LANGUAGE ...]

With no language named, every folder beside English is checked. For each
language and each kit (text, scripts, sounds, help) it reports:
  - a file of English missing from the language (help may be partial: the
    game falls back to the English topic, so a missing help file is only
    counted), or a file the language has that English has not;
  - a text id, script entry, commentary entry or sample that English has and
    the language has not, or the other way round;
  - a printf placeholder (%d, %s, %2d, %ld, %c, %%) list that differs in
    count or order, or a {token} set that differs;
  - a text that is not UTF-8 or holds a character outside Windows-1252, which
    is all the game's fonts can draw;
  - a commentary line that does not end as a sentence does.
Exit status 0 when every language passes, 1 otherwise.
"""

import argparse
import collections
import os
import re
import sys

PRINTF = re.compile(r"%[-+ 0#]*\d*(?:\.\d+)?(?:l|h)?[sdcuxXfi%]")
TOKEN = re.compile(r"\{[^}]*\}")
KITS = ("text", "scripts", "sounds", "help")
# A commentary line is a sentence; a {token} at its end leaves a blank before
# a full stop, so such a line ends in a word or in '!' or '?'.
SENTENCE_END = re.compile(r"[.!?\u2026\u00bb]\s*$")


class Report:
    def __init__(self):
        self.errors = []

    def error(self, where, what):
        self.errors.append(f"{where}: {what}")


def read_lines(path, report):
    """The file's lines as text, or None when it is not readable UTF-8 in the game's character set."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        report.error(path, f"cannot be read ({e.strerror})")
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.error(path, f"not UTF-8 at byte {e.start}")
        return None
    for number, line in enumerate(text.splitlines(), 1):
        try:
            line.encode("cp1252")
        except UnicodeEncodeError as e:
            report.error(f"{path}:{number}", f"character {line[e.start]!r} is outside Windows-1252")
    return text.splitlines()


def placeholders(text):
    return PRINTF.findall(text)


def tokens(text):
    return sorted(TOKEN.findall(text))


def compare_texts(where, english, other, report):
    """The same printf placeholders in the same order, and the same {tokens} in any order."""
    if placeholders(english) != placeholders(other):
        report.error(where, f"placeholders {placeholders(other)} differ from English {placeholders(english)}")
    if tokens(english) != tokens(other):
        report.error(where, f"tokens {tokens(other)} differ from English {tokens(english)}")


def split_fields(line):
    """Splits a text kit line on bars that are not escaped."""
    fields, current, i = [], "", 0
    while i < len(line):
        if line[i] == "\\" and i + 1 < len(line):
            current += line[i : i + 2]
            i += 2
            continue
        if line[i] == "|":
            fields.append(current.strip())
            current = ""
        else:
            current += line[i]
        i += 1
    fields.append(current.strip())
    return fields


def entry_lines(lines):
    return [(n, l) for n, l in enumerate(lines, 1) if l.strip() and not l.lstrip().startswith("#")]


def keyed_text_file(lines, key_fields):
    """A text kit file as {key: (line number, texts)}; a description's records are keyed by id, x, y and
    their occurrence, its alignment commands by id, command and occurrence."""
    entries, seen = {}, collections.Counter()
    for number, line in entry_lines(lines):
        fields = split_fields(line)
        if key_fields == 3 and len(fields) == 2:
            base = (fields[0], fields[1])
            texts = []
        else:
            base = tuple(fields[:key_fields])
            texts = fields[key_fields:]
        seen[base] += 1
        entries[base + (seen[base],)] = (number, texts)
    return entries


def check_text_file(name, english_path, other_path, report):
    key_fields = {"ControlScript.txt": 1, "TableTextScript.txt": 1, "TextDescriptionScript.txt": 3}[name]
    english = read_lines(english_path, report)
    other = read_lines(other_path, report)
    if english is None or other is None:
        return
    e_entries = keyed_text_file(english, key_fields)
    o_entries = keyed_text_file(other, key_fields)
    for key in e_entries:
        if key not in o_entries:
            report.error(f"{other_path}", f"id {' | '.join(key[:-1])} of English line {e_entries[key][0]} is missing")
    for key, (number, texts) in o_entries.items():
        if key not in e_entries:
            report.error(f"{other_path}:{number}", f"id {' | '.join(key[:-1])} is not in English")
            continue
        e_texts = e_entries[key][1]
        if len(texts) != len(e_texts):
            report.error(f"{other_path}:{number}", f"{len(texts)} fields where English has {len(e_texts)}")
            continue
        for e_text, o_text in zip(e_texts, texts):
            compare_texts(f"{other_path}:{number}", e_text, o_text, report)
        # A caption English leaves empty stays empty: the control shows no text.
        for e_text, o_text in zip(e_texts, texts):
            if (e_text == "") != (o_text == ""):
                report.error(f"{other_path}:{number}", "a field English leaves empty is filled, or the other way round")


def commentary_entries(lines):
    """{entry: [sample lines..., text lines...]} of a commentary table: everything but TEXT:: is structure."""
    entries, current, header = {}, None, []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r")
        if line.startswith("REGISTER_ENTRY"):
            current = line
            entries[current] = {"structure": [], "texts": [], "line": number}
        elif current is None:
            header.append(line)
        elif line.startswith("TEXT::"):
            entries[current]["structure"].append("TEXT")
            entries[current]["texts"].append((number, line[len("TEXT::") :]))
        else:
            entries[current]["structure"].append(line)
    return header, entries


def check_commentary(english_path, other_path, report):
    english = read_lines(english_path, report)
    other = read_lines(other_path, report)
    if english is None or other is None:
        return
    e_header, e_entries = commentary_entries(english)
    o_header, o_entries = commentary_entries(other)
    if e_header != o_header:
        report.error(other_path, "the event list before the first entry differs from English")
    if list(e_entries) != list(o_entries):
        report.error(other_path, "the REGISTER_ENTRY lines differ from English")
    for key, e in e_entries.items():
        o = o_entries.get(key)
        if o is None:
            continue
        if e["structure"] != o["structure"]:
            report.error(f"{other_path}:{o['line']}", f"{key}: its FIRST/SECOND/TEXT lines differ from English")
            continue
        for (_, e_text), (number, o_text) in zip(e["texts"], o["texts"]):
            compare_texts(f"{other_path}:{number}", e_text, o_text, report)
            if not SENTENCE_END.search(o_text):
                report.error(f"{other_path}:{number}", "a commentary line ends without a full stop, '!' or '?'")
    with open(english_path, "rb") as f:
        e_crlf = b"\r\n" in f.read()
    with open(other_path, "rb") as f:
        o_crlf = b"\r\n" in f.read()
    if e_crlf != o_crlf:
        report.error(other_path, "line ends differ from English (keep CRLF)")


TRANSLATED_SCRIPT_WORDS = ("text", "headline")


def script_shape(lines):
    """A form script as its keyword lines (kept as they stand) and its translated lines (by keyword)."""
    shape, texts = [], []
    for number, line in entry_lines(lines):
        word, _, rest = line.strip().partition(" ")
        if word in TRANSLATED_SCRIPT_WORDS:
            shape.append(word)
            texts.append((number, rest))
        else:
            shape.append(line.strip())
    return shape, texts


def check_script(english_path, other_path, report):
    english = read_lines(english_path, report)
    other = read_lines(other_path, report)
    if english is None or other is None:
        return
    e_shape, e_texts = script_shape(english)
    o_shape, o_texts = script_shape(other)
    if e_shape != o_shape:
        for i, (e, o) in enumerate(zip(e_shape, o_shape)):
            if e != o:
                report.error(other_path, f"keyword line {i + 1} reads {o!r} where English reads {e!r}")
                break
        else:
            report.error(other_path, f"{len(o_shape)} keyword lines where English has {len(e_shape)}")
        return
    for (_, e_text), (number, o_text) in zip(e_texts, o_texts):
        compare_texts(f"{other_path}:{number}", e_text, o_text, report)
        if not o_text.strip():
            report.error(f"{other_path}:{number}", "an empty text")


def speech_samples(lines):
    voice, samples = None, []
    for _, line in entry_lines(lines):
        first, _, rest = line.strip().partition(" ")
        if first == "voice":
            voice = rest.strip()
        else:
            samples.append(first)
    return voice, samples


def check_speech(english_path, other_path, report):
    english = read_lines(english_path, report)
    other = read_lines(other_path, report)
    if english is None or other is None:
        return
    e_voice, e_samples = speech_samples(english)
    o_voice, o_samples = speech_samples(other)
    if e_voice and not o_voice:
        report.error(other_path, "no voice line")
    elif o_voice and o_voice == e_voice and os.path.basename(os.path.dirname(other_path)) != "English":
        report.error(other_path, f"speaks with the English voice {o_voice}")
    if e_samples != o_samples:
        report.error(other_path, "its sample files differ from English (same files, same order)")


def check_help(english_dir, other_dir, report):
    e_files = set(os.listdir(english_dir))
    o_files = set(os.listdir(other_dir))
    for name in sorted(o_files - e_files):
        report.error(os.path.join(other_dir, name), "is not an English help file")
    for name in sorted(o_files & e_files):
        lines = read_lines(os.path.join(other_dir, name), report)
        if lines is not None and not any(l.strip() for l in lines):
            report.error(os.path.join(other_dir, name), "is empty")
    return len(o_files & e_files), len(e_files)


def check_language(data, language, report):
    """Checks one language; returns its help coverage (files, English files) or None without help."""
    for kit in ("text", "scripts", "sounds"):
        english_dir = os.path.join(data, kit, "English")
        other_dir = os.path.join(data, kit, language)
        if not os.path.isdir(other_dir):
            report.error(other_dir, "is missing")
            continue
        e_files = sorted(os.listdir(english_dir))
        o_files = sorted(os.listdir(other_dir))
        for name in e_files:
            if name not in o_files:
                report.error(os.path.join(other_dir, name), "is missing")
        for name in o_files:
            if name not in e_files:
                report.error(os.path.join(other_dir, name), "is not a file English has")
        for name in e_files:
            e_path, o_path = os.path.join(english_dir, name), os.path.join(other_dir, name)
            if not os.path.isfile(o_path):
                continue
            if kit == "text" and name == "commentary.frm":
                check_commentary(e_path, o_path, report)
            elif kit == "text":
                check_text_file(name, e_path, o_path, report)
            elif kit == "scripts":
                check_script(e_path, o_path, report)
            else:
                check_speech(e_path, o_path, report)
    help_dir = os.path.join(data, "help", language)
    if os.path.isdir(help_dir):
        return check_help(os.path.join(data, "help", "English"), help_dir, report)
    return None


def languages_present(data):
    found = set()
    for kit in KITS:
        folder = os.path.join(data, kit)
        if os.path.isdir(folder):
            found.update(n for n in os.listdir(folder) if os.path.isdir(os.path.join(folder, n)))
    found.discard("English")
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description="Checks language folders against English.")
    default_data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    parser.add_argument("--data", default=default_data, help="the data folder (default: the repository's)")
    parser.add_argument("languages", nargs="*", help="languages to check (default: every one beside English)")
    args = parser.parse_args()

    languages = args.languages or languages_present(args.data)
    failed = False
    for language in languages:
        report = Report()
        coverage = check_language(args.data, language, report)
        for line in report.errors:
            print(line)
        help_note = f"help {coverage[0]}/{coverage[1]} topics" if coverage else "no help (English is shown)"
        print(f"{language}: {'FAILED, ' + str(len(report.errors)) + ' problems' if report.errors else 'ok'}; {help_note}")
        failed = failed or bool(report.errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
