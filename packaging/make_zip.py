#!/usr/bin/env python3
"""Makes the Windows package of a Windows build from what it installs:
calculator-<version>-win32.zip, one folder holding calculator.exe, the
README for Windows users, the licence and the manual as text. Entries in
name order, every time the changelog's date, so the same commit gives the
same bytes.

Usage: make_zip.py --config BUILD/packaging.json --out FOLDER
"""
import argparse
import os
import shutil
import time
import zipfile

import common

# The oldest time a zip entry can hold.
ZIP_EPOCH = (1980, 1, 1, 0, 0, 0)


def start():
    """What the package maker begins with: its arguments (--config, the
    build's packaging.json; --out, the folder for the packages), the build's
    description, the out folder and a staging folder beside it, both
    emptied, and the packages' date. Returns (config, out, stage, epoch)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    config = common.load_config(args.config)
    out = common.fresh(os.path.abspath(args.out))
    stage = common.fresh(out + ".stage")
    return config, out, stage, common.source_date_epoch(config["source"])


def main():
    config, out, stage, epoch = start()
    folder = f"calculator-{config['version']}-win32"

    common.install(config["build"], stage, "/" + folder)
    root = os.path.join(stage, folder)
    common.normalise(root, epoch)

    date_time = max(ZIP_EPOCH, time.gmtime(epoch)[:6])
    path = os.path.join(out, folder + ".zip")
    with zipfile.ZipFile(path, "w") as archive:
        for relative in common.paths_under(root):
            source = os.path.join(root, relative)
            if os.path.isdir(source):
                continue
            entry = zipfile.ZipInfo(f"{folder}/{relative}", date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix: the permissions below count
            entry.external_attr = (os.stat(source).st_mode & 0o777 |
                                   0o100000) << 16
            with open(source, "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    shutil.rmtree(stage)
    print(path)


if __name__ == "__main__":
    main()
