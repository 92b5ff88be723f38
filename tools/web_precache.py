#!/usr/bin/env python3
"""Writes SITE/precache.js, the list of files the service worker keeps for the offline start,
and the build's version: a digest of every file's name and content, so any change to the site
gives the cache a new name and the browser installs the worker afresh.

    tools/web_precache.py build/web/site
"""

import hashlib
import json
import sys
from pathlib import Path

# The worker and its list are fetched by the browser itself, never from the cache.
NOT_CACHED = {"sw.js", "precache.js"}


def site_files(site):
    return sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                  if p.is_file() and p.relative_to(site).as_posix() not in NOT_CACHED)


def main():
    if len(sys.argv) != 2 or not Path(sys.argv[1]).is_dir():
        print("usage: tools/web_precache.py SITE_DIR", file=sys.stderr)
        return 2
    site = Path(sys.argv[1])
    files = site_files(site)
    if "index.html" not in files:
        print(f"web_precache: {site} has no index.html", file=sys.stderr)
        return 1
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update(hashlib.sha256((site / name).read_bytes()).digest())
    precache = {"version": digest.hexdigest()[:16], "files": files}
    (site / "precache.js").write_text(
        "// Written by tools/web_precache.py: the files of this build, for sw.js.\n"
        f"self.CLASHLINE_PRECACHE = {json.dumps(precache, indent=1)};\n")
    print(f"precache: {len(files)} files, version {precache['version']}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
