#!/usr/bin/env python3
"""Makes the Debian packages of a Linux build from what it installs:
calculator_<version>_<arch>.deb, the program stripped, with its licence as
the machine-readable copyright file, the changelog and the manual page; and
calculator-dbgsym_<version>_<arch>.deb, the program's symbols in
/usr/lib/debug/.build-id/, found there by the build ID that gdb and the
report's reader look up.

Usage: make_deb.py --config BUILD/packaging.json --out FOLDER
"""
import gzip
import hashlib
import os
import re
import shutil
import subprocess

import common

PACKAGE = "calculator"
MAINTAINER = "Calculator developers <calculator@example.org>"
SUMMARY = "console calculator in 80-bit extended precision"
DESCRIPTION = """\
 Asks for two numbers and an operation (+ - * /) and writes the result
 with three decimals, or in exponent form from 1e36 on. Every conversion
 and every step of the arithmetic runs in the 80-bit extended format, so
 the same input gives the same bytes on every processor. A number that
 cannot be read or an arithmetic fault stops the run with a run-time
 error report and its code as exit status."""
COPYRIGHT_FORMAT = \
    "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def gzip_file(path):
    """Replaces `path` by `path`.gz, compressed at the highest level, with
    no name and no time in the gzip header (as gzip -9n)."""
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                           compresslevel=9, mtime=0) as packed:
            packed.write(data)
    os.remove(path)


def copyright_file(license_path):
    """The licence in Debian's machine-readable copyright format: the
    holder from the licence's copyright line, its text as the Expat
    licence's."""
    with open(license_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    holder_line = next(line for line in lines
                       if line.startswith("Copyright (c) "))
    holder = holder_line[len("Copyright (c) "):]
    body = lines[lines.index(holder_line) + 1:]
    while body and not body[0].strip():
        body.pop(0)
    text = "\n".join(" " + line if line.strip() else " ." for line in body)
    return (f"Format: {COPYRIGHT_FORMAT}\n"
            f"Upstream-Name: {PACKAGE}\n\n"
            f"Files: *\nCopyright: {holder}\nLicense: Expat\n\n"
            f"License: Expat\n{text}\n")


def build_id(config, program):
    """The hexadecimal build ID of the ELF program."""
    notes = subprocess.run([config["readelf"], "-n", "--wide", program],
                           capture_output=True, text=True,
                           check=True).stdout
    found = re.search(r"Build ID: ([0-9a-f]+)", notes)
    if not found:
        raise SystemExit(f"{program} has no build ID: link with --build-id")
    return found.group(1)


def split_symbols(config, program, debug_root):
    """Moves the program's symbols into the debug file named by its build
    ID under `debug_root`, and strips the program (its .comment section
    too, as Debian's own packages are). The loaded code is untouched, so
    the report's addresses stay the same. Returns the build ID."""
    identity = build_id(config, program)
    debug_file = os.path.join(debug_root, "usr", "lib", "debug", ".build-id",
                              identity[:2], identity[2:] + ".debug")
    os.makedirs(os.path.dirname(debug_file))
    subprocess.run([config["objcopy"], "--only-keep-debug", program,
                    debug_file], check=True)
    os.chmod(debug_file, 0o644)
    subprocess.run([config["objcopy"], "--strip-all",
                    "--remove-section=.comment", "--remove-section=.note",
                    program], check=True)
    return identity


def installed_size(root):
    """Installed-Size in KiB, counted as dpkg-gencontrol does: each file
    rounded up to whole KiB, each folder and link one."""
    total = 0
    for relative in common.paths_under(root):
        path = os.path.join(root, relative)
        if os.path.isfile(path) and not os.path.islink(path):
            total += (os.path.getsize(path) + 1023) // 1024
        else:
            total += 1
    return total


def md5sums(root):
    lines = []
    for relative in common.paths_under(root):
        path = os.path.join(root, relative)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                lines.append(f"{hashlib.md5(f.read()).hexdigest()}  "
                             f"{relative}\n")
    return "".join(lines)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def build_package(root, fields, out, epoch):
    """The control files of the tree at `root`, then dpkg-deb: owner root,
    times no later than `epoch` (SOURCE_DATE_EPOCH), one compressor
    thread (the compressed bytes then do not depend on the machine's
    processor count). Returns the package's path."""
    sums = md5sums(root)
    fields["Installed-Size"] = str(installed_size(root))
    control = "".join(f"{name}: {value}\n" for name, value in fields.items())
    write(os.path.join(root, "DEBIAN", "md5sums"), sums)
    write(os.path.join(root, "DEBIAN", "control"), control)
    common.normalise(root, epoch)
    name = f"{fields['Package']}_{fields['Version']}_" \
           f"{fields['Architecture']}.deb"
    path = os.path.join(out, name)
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz",
                    "--threads-max=1", "--build", root, path],
                   check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, SOURCE_DATE_EPOCH=str(epoch)))
    return path


def main():
    config, out, stage, epoch = common.start()
    version = config["version"]
    architecture = config["deb_architecture"]

    # 1. The installed tree under /usr, as cmake --install lays it out.
    root = os.path.join(stage, PACKAGE)
    common.install(config["build"], root, "/usr")
    doc = os.path.join(root, "usr", "share", "doc", PACKAGE)

    # 2. The program's symbols into the debug package's tree, the program
    # stripped.
    debug_root = os.path.join(stage, PACKAGE + "-dbgsym")
    identity = split_symbols(config, os.path.join(root, "usr", "bin", PACKAGE),
                             debug_root)

    # 3. The documents as Debian expects them: the licence as the copyright
    # file, the changelog and the manual page compressed, the overrides of
    # deliberate choices where lintian looks for them.
    license_path = os.path.join(doc, "LICENSE")
    write(os.path.join(doc, "copyright"), copyright_file(license_path))
    os.remove(license_path)
    shutil.copyfile(os.path.join(config["source"], "packaging", "changelog"),
                    os.path.join(doc, "changelog"))
    gzip_file(os.path.join(doc, "changelog"))
    gzip_file(os.path.join(root, "usr", "share", "man", "man1",
                           PACKAGE + ".1"))
    overrides = os.path.join(root, "usr", "share", "lintian", "overrides",
                             PACKAGE)
    os.makedirs(os.path.dirname(overrides))
    shutil.copyfile(os.path.join(config["source"], "packaging",
                                 "lintian-overrides"), overrides)

    # 4. The program's package.
    made = [build_package(root, {
        "Package": PACKAGE,
        "Version": version,
        "Architecture": architecture,
        "Maintainer": MAINTAINER,
        "Section": "math",
        "Priority": "optional",
        "Description": f"{SUMMARY}\n{DESCRIPTION}",
    }, out, epoch)]

    # 5. The symbols' package, whose documents are the program's.
    debug_doc = os.path.join(debug_root, "usr", "share", "doc")
    os.makedirs(debug_doc)
    os.symlink(PACKAGE, os.path.join(debug_doc, PACKAGE + "-dbgsym"))
    made.append(build_package(debug_root, {
        "Package": PACKAGE + "-dbgsym",
        "Source": PACKAGE,
        "Version": version,
        "Auto-Built-Package": "debug-symbols",
        "Architecture": architecture,
        "Maintainer": MAINTAINER,
        "Depends": f"{PACKAGE} (= {version})",
        "Section": "debug",
        "Priority": "optional",
        "Description": f"debug symbols for {PACKAGE}",
        "Build-Ids": identity,
    }, out, epoch))
    shutil.rmtree(stage)
    for path in made:
        print(path)


if __name__ == "__main__":
    main()
