#!/usr/bin/env python3
"""Runs clang-tidy (the checks in .clang-tidy) over the project's C++ files.

usage: tidy.py [--all | BASE] [FILES...]
  --all   every .cpp file that has a compile command
  BASE    the .cpp files changed since BASE (default: the commit before the
          current session's work, scripts/change-base.sh), uncommitted
          changes included
  FILES   these files only

Headers are checked through the .cpp files that include them. The compile
commands come from build/tidy, configured here (never built) with one
command per source file.

Files that share a compile command are checked in batches: one clang-tidy
run reads a batch of files included into one translation unit, so the shared
headers are parsed and matched once a batch rather than once a file (some six
times cheaper). Files that define the same file-local name (a static helper,
a constant, a type) go into different batches; a batch that still does not
compile as one unit is checked again file by file.

TIDY_JOBS sets how many runs go at once (default: the number of cores).
Prints each finding once and a count by check; exits 1 when there is any
finding, warning or error, and 2 when it cannot run.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
DB_DIR = os.path.join(ROOT, "build", "tidy")
BATCH_DIR = os.path.join(DB_DIR, "batches")
# Files a batch holds at most: larger batches save little more and make a
# clash, which costs a run of each of its files alone, likelier.
BATCH_SIZE = 16
# Appended, with the file's number, to a file-local name that another file of
# its batch also defines.
RENAMED = "__tidy"

FINDING = re.compile(r"^(.*?):(\d+):(\d+): (warning|error): (.*)$")
SUMMARY = re.compile(r"^\d+ (warning|error)s? (and \d+ (warning|error)s? )?generated\.?$")
# Declarations at file scope whose names a file may keep to itself: a second
# file of the batch defining the same name would not compile with it.
CONSTANTS = re.compile(r"^(?:static\s+|inline\s+)*(?:constexpr|const)\b")
# A name being given its value: one a declarator of a line of constants.
DECLARATOR = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?:=(?!=)|@)")
LOCAL_NAMES = [
    re.compile(r"^(?:static\s+|inline\s+)*[\w:<>,*&\s]*?[\w>*&]\s+[*&]*(\w+)\s*\("),
    re.compile(r"^(?:struct|class|union)\s+(\w+)\s*(?:final\s*)?(?::[^:]|\{|$)"),
    re.compile(r"^enum\s+(?:class\s+|struct\s+)?(\w+)"),
    re.compile(r"^using\s+(\w+)\s*="),
    re.compile(r"^typedef\b.*?\b(\w+)\s*;"),
]
# Macros a file defines: undefined again after the file, so that the next
# file of its batch starts without them.
MACRO = re.compile(r"^\s*#\s*define\s+(\w+)")
INCLUDE = re.compile(r"^#\s*include\s+(\"[^\"]+\"|<[^>]+>)")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "operator", "const", "constexpr", "static", "inline",
            "int", "char", "void", "bool", "unsigned", "signed", "short", "long", "float", "double", "auto"}
WORD = re.compile(r"[A-Za-z_]\w*")


def run(command, **kwargs):
    return subprocess.run(command, cwd=ROOT, text=True, capture_output=True, **kwargs)


def fail(message):
    print(f"tidy: {message}", file=sys.stderr)
    sys.exit(2)


def configure():
    os.makedirs(DB_DIR, exist_ok=True)
    # Configured every time, so that files added since the last run have commands.
    result = run(["cmake", "-S", ".", "-B", DB_DIR, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                  "-DBRELLOX_BUILD_TESTS=ON"])
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        fail(f"could not configure {DB_DIR}")
    with open(os.path.join(DB_DIR, "compile_commands.json"), encoding="utf-8") as db:
        return json.load(db)


def change_base():
    return run(["bash", "-c", "source scripts/change-base.sh && default_change_base"]).stdout.strip()


def changed_files(base):
    if run(["git", "rev-parse", "--verify", "--quiet", base + "^{commit}"]).returncode != 0:
        fail(f"neither a file nor a commit: {base}")
    # Renames are followed; a file that only moved (R100) is not a change.
    listing = run(["git", "diff", "-M", "--name-status", "--diff-filter=ACMR", base, "--", "*.cpp"]).stdout
    files = []
    for line in listing.splitlines():
        fields = line.split("\t")
        if fields and fields[0] != "R100":
            files.append(fields[-1])
    return files


def command_key(entry):
    """The compile command without what names the file, shared by a target's files."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-MD", "-MMD") or os.path.realpath(os.path.join(entry["directory"], word)) == entry["path"]:
            continue
        kept.append(word)
    return entry["directory"], tuple(kept)


def local_names(path):
    """The file-scope names a file defines, the macros it defines and its
    include lines of headers (a relative one made absolute)."""
    names, macros, includes = set(), set(), []
    folder = os.path.dirname(path)
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            include = INCLUDE.match(line)
            if include:
                name = include.group(1)
                if name.startswith('"') and os.path.exists(os.path.join(folder, name.strip('"'))):
                    name = '"' + os.path.join(folder, name.strip('"')) + '"'
                if not name.strip('"<>').endswith((".cpp", ".inc")):
                    includes.append("#include " + name)
                continue
            macro = MACRO.match(line)
            if macro:
                macros.add(macro.group(1))
                continue
            if CONSTANTS.match(line):
                # Brackets' contents go first, so that only the declarators'
                # own names are left: `const int kA = 1, kB = F(2, 3);`.
                flat = line
                while re.search(r"\([^()]*\)", flat):
                    flat = re.sub(r"\([^()]*\)", "", flat)
                while re.search(r"\{[^{}]*\}", flat):
                    flat = re.sub(r"\{[^{}]*\}", "@", flat)
                names.update(name for name in DECLARATOR.findall(flat) if name not in KEYWORDS)
                continue
            for pattern in LOCAL_NAMES:
                match = pattern.match(line)
                if match and match.group(1) not in KEYWORDS:
                    names.add(match.group(1))
    return names, macros, includes


def make_batches(entries):
    """Packs the files of each compile command into batches of at most
    BATCH_SIZE, no two files of a batch defining the same file-local name."""
    groups = {}
    for entry in entries:
        groups.setdefault(command_key(entry), []).append(entry)
    units = []
    for (directory, words), members in sorted(groups.items(), key=lambda item: item[1][0]["path"]):
        members.sort(key=lambda entry: entry["path"])
        open_batches = []
        for entry in members:
            names = local_names(entry["path"])[0]
            for batch in open_batches:
                if len(batch["files"]) < BATCH_SIZE and not (batch["names"] & names):
                    break
            else:
                batch = {"directory": directory, "words": words, "files": [], "names": set()}
                open_batches.append(batch)
            batch["files"].append(entry)
            batch["names"] |= names
        units.extend(open_batches)
    return units


def batch_text(files):
    """The batch's source: the headers its files include first, then each
    file, its macros undefined after it."""
    found = [local_names(entry["path"]) for entry in files]
    lines = ["// A batch of files checked as one unit by scripts/tidy.py."]
    for _, _, includes in found:
        lines += [include for include in includes if include not in lines]
    for entry, (_, macros, _) in zip(files, found):
        lines.append(f'#include "{entry["path"]}"')
        lines += [f"#undef {name}" for name in sorted(macros)]
    return "\n".join(lines) + "\n"


def tidy(binary, source, database):
    # The sanitizer tree builds with -Werror; here warnings must stay warnings
    # so that clang-tidy reports them instead of stopping.
    result = subprocess.run([binary, "-p", database, "--quiet", "--extra-arg=-Wno-error", source], cwd=ROOT,
                            text=True, capture_output=True)
    return result.stdout + result.stderr


def findings_of(output):
    """The report's lines without the batch files' own lines, grouped by finding."""
    blocks = []
    output = re.sub(r"(\w)" + RENAMED + r"\d+\b", r"\1", output)
    for line in output.splitlines():
        if SUMMARY.match(line) or line.startswith(("Suppressed ", "Use -header-filter=", "Error while processing")):
            continue
        match = FINDING.match(line)
        if match:
            blocks.append([line, match.group(1).startswith(BATCH_DIR)])
        elif blocks:
            blocks[-1][0] += "\n" + line
    return [text for text, in_batch in blocks if not in_batch]


def check_files(binary, files, directory, words):
    """Findings of files checked as one batch; a batch that does not compile
    as one unit is cut in two and each half checked, down to single files.
    Returns the findings and the number of runs."""
    if len(files) == 1:
        return findings_of(tidy(binary, files[0]["path"], DB_DIR)), 1
    source = os.path.join(BATCH_DIR, f"batch-{abs(hash(tuple(entry['path'] for entry in files)))}.cpp")
    with open(source, "w", encoding="utf-8") as batch:
        batch.write(batch_text(files))
    command = list(words) + ["-o", source + ".o", "-c", source]
    database = os.path.join(source + ".d")
    os.makedirs(database, exist_ok=True)
    with open(os.path.join(database, "compile_commands.json"), "w", encoding="utf-8") as db:
        json.dump([{"directory": directory, "command": shlex.join(command), "file": source}], db)
    output = tidy(binary, source, database)
    if not re.search(r"^[^\n]*: error: ", output, re.MULTILINE):
        return findings_of(output), 1
    half = len(files) // 2
    first, first_runs = check_files(binary, files[:half], directory, words)
    second, second_runs = check_files(binary, files[half:], directory, words)
    return first + second, 1 + first_runs + second_runs


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    os.chdir(ROOT)
    binary = os.environ.get("CLANG_TIDY", "clang-tidy")
    if subprocess.run(["sh", "-c", f"command -v {shlex.quote(binary)}"], capture_output=True).returncode != 0:
        fail(f"needs {binary} (apt-get install clang-tidy)")
    database = configure()
    known = {}
    for entry in database:
        entry["path"] = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not entry["path"].startswith(BATCH_DIR):
            known[entry["path"]] = entry

    every = argv[:1] == ["--all"]
    if every:
        argv = argv[1:]
    base = None
    if argv and not os.path.exists(argv[0]):
        base, argv = argv[0], argv[1:]
    if every:
        files = [path for path in known if path.endswith(".cpp")]
    elif argv:
        files = argv
    else:
        files = changed_files(base or change_base())

    entries = []
    for name in files:
        path = os.path.realpath(name)
        relative = os.path.relpath(path, ROOT)
        if not path.endswith(".cpp"):
            print(f"tidy: skipping {relative} (headers are checked through the .cpp files that include them)",
                  file=sys.stderr)
        elif path not in known:
            print(f"tidy: skipping {relative} (not in {os.path.relpath(DB_DIR, ROOT)}/compile_commands.json)",
                  file=sys.stderr)
        else:
            entries.append(known[path])
    if not entries:
        print("tidy: no .cpp files to check.")
        return 0

    units = make_batches(entries)
    shutil.rmtree(BATCH_DIR, ignore_errors=True)
    os.makedirs(BATCH_DIR)
    jobs = os.environ.get("TIDY_JOBS", "")
    jobs = int(jobs) if jobs.isdigit() and int(jobs) > 0 else os.cpu_count() or 1
    print(f"tidy: checking {len(entries)} file(s) in {len(units)} run(s), {jobs} at a time...", file=sys.stderr)
    # Largest batches first, so that the last runs are short.
    order = sorted(units, key=lambda unit: -len(unit["files"]))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        checked = pool.map(lambda unit: check_files(binary, unit["files"], unit["directory"], unit["words"]), order)
        results = dict(zip((id(unit) for unit in order), checked))
    runs = sum(results[id(unit)][1] for unit in units)
    if runs > len(units):
        print(f"tidy: {runs - len(units)} more run(s) for batches that did not compile as one unit.", file=sys.stderr)

    # A header's findings come once for every file that includes it: each is
    # printed once, in the order of the files.
    seen = set()
    report = []
    for unit in units:
        for text in results[id(unit)][0]:
            head = text.split("\n", 1)[0]
            if head not in seen:
                seen.add(head)
                report.append(text)
    if not report:
        print(f"tidy: no findings in {len(entries)} file(s).")
        return 0
    print("\n".join(report))
    counts = {}
    for text in report:
        head = text.split("\n", 1)[0]
        check = re.search(r"\[([^\]]+)\]$", head)
        key = check.group(1) if check else "(compiler error)"
        counts[key] = counts.get(key, 0) + 1
    print("\ntidy: findings by check:")
    for key, count in sorted(counts.items(), key=lambda item: -item[1]):
        print(f"{count:7d} {key}")
    print(f"tidy: {len(report)} finding(s); fix them, or turn a check off in .clang-tidy with the reason above it.",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
