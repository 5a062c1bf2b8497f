#!/usr/bin/env python3
"""Writes the game's manual page, gzipped, from what the program itself says.

    package/manpage.py GAME_BINARY OUT.6.gz

SYNOPSIS and OPTIONS are `GAME_BINARY --help`, the version is `GAME_BINARY --version`, so the
page never tells another story than the program. The gzip stream has no name or time in it:
the same binary gives the same bytes.
"""
import gzip
import os
import re
import subprocess
import sys

NAME = "merge-bastion"
SUMMARY = "a merge-and-defend game: buy and merge soldiers, hold the bastion against the waves"
DESCRIPTION = """\
Between fights the player buys soldiers with coins, at a price that rises with every purchase,
and drags a soldier onto an equal one (same kind, level and stars) to merge them into a
stronger one. Then the fight starts: a wave of enemies walks up the road toward the base, the
soldiers fire on their own and a click fires the hero. Win and the next level opens. Worlds
have their own scenery, enemies and a boss at their last level.
.PP
The mouse is the finger; F11 toggles fullscreen. Without options the game opens its window.
With \\fB\\-\\-headless\\fR or \\fB\\-\\-offscreen\\fR it runs with no display, and
\\fB\\-\\-script\\fR or \\fB\\-\\-autoplay\\fR drive it from a file or a bot (see the
scripting guide in the source tree, docs/scripting.md)."""
FILES = """\
.TP
.I PREFIX/share/merge-bastion/
The game's data (levels, worlds, waves, units, sounds, settings.json), found beside the
program's own bin/ folder; \\fB\\-\\-assets\\fR or \\fBMB_ASSETS_DIR\\fR name another.
.TP
.I $XDG_DATA_HOME/merge-bastion/ \\fR(default \\fI~/.local/share/merge-bastion/\\fR)
The player's progress (prefs.db), small files and log.txt; \\fB\\-\\-data\\-dir\\fR names another."""
EXIT = """\
0 when the run ended well; 1 when it failed (no screenshot, a bot that could not play); 2 for a
bad option or script, no display, a missing or damaged assets folder, or a data folder already
in use by another copy of the game."""

# "  --flag ARG   what it does": the argument is in capitals (FILE, N, WxH, KEY=VALUE).
OPTION = re.compile(r"^  (-[-\w]+(?: [A-Z][A-Za-z=]*)?)\s+(\S.*)$")
CONTINUATION = re.compile(r"^\s{4,}(\S.*)$")


def escape(text):
    text = text.replace("\\", "\\e")
    return "\\&" + text if text[:1] in (".", "'") else text


def option_name(text):
    return escape(text).replace("-", "\\-")


def options_section(help_text):
    lines = help_text.splitlines()
    try:
        start = lines.index("Options:") + 1
    except ValueError:
        sys.exit("manpage: the --help text has no 'Options:' line")
    out = []
    for line in lines[start:]:
        if not line.strip():
            continue
        option = OPTION.match(line)
        more = CONTINUATION.match(line)
        if option:
            names, words = option.groups()
            flag, _, argument = names.partition(" ")
            head = "\\fB" + option_name(flag) + "\\fR"
            if argument:
                head += " \\fI" + escape(argument) + "\\fR"
            out += [".TP", head, escape(words)]
        elif more and out:
            out.append(escape(more.group(1)))
        else:
            sys.exit(f"manpage: cannot read the --help line {line!r}")
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: manpage.py GAME_BINARY OUT.6.gz")
    binary, target = sys.argv[1], sys.argv[2]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True, check=True, env=env).stdout
    version = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True, env=env).stdout.split()[-1]
    usage = help_text.splitlines()[0]
    if not usage.startswith("Usage: " + NAME):
        sys.exit(f"manpage: the --help text starts with {usage!r}, not 'Usage: {NAME}'")
    page = [
        f'.TH MERGE\\-BASTION 6 "" "{NAME} {version}" "Games"',
        ".SH NAME",
        f"{NAME} \\- {SUMMARY}",
        ".SH SYNOPSIS",
        f".B {NAME}",
        escape(usage[len("Usage: " + NAME):].strip()),
        ".SH DESCRIPTION",
        DESCRIPTION,
        ".SH OPTIONS",
        *options_section(help_text),
        ".SH FILES",
        FILES,
        ".SH EXIT STATUS",
        EXIT,
    ]
    data = ("\n".join(page) + "\n").encode()
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
            out.write(data)


if __name__ == "__main__":
    main()
