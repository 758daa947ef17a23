#!/bin/sh
# The release workflow, as far as it can be checked without the hosting
# service: it parses as YAML, runs on tags v*, in a Debian 12 container,
# builds by `make dist` alone with the pushed tag (which dist.sh checks
# against the version), and attaches exactly what `make dist` writes.
#   release-workflow-test.sh WORKFLOW PYTHON
set -eu
exec "$2" - "$1" <<'PY'
import sys, yaml

path = sys.argv[1]
with open(path) as f:
    flow = yaml.safe_load(f)
problems = []
def check(ok, what):
    if not ok:
        problems.append(what)

# YAML 1.1 reads the key "on" as True.
trigger = flow.get("on", flow.get(True)) or {}
check(trigger == {"push": {"tags": ["v*"]}}, f"triggered by {trigger!r}, not by a pushed tag v* alone")
jobs = flow.get("jobs", {})
check(list(jobs) == ["release"], f"jobs {list(jobs)!r}, not one release job")
job = jobs.get("release", {})
check(job.get("container") == "debian:12", f"container {job.get('container')!r}, not debian:12")
steps = job.get("steps", [])
runs = [s["run"].strip() for s in steps if "run" in s]
builds = [s for s in steps if s.get("run", "").strip() == "make dist"]
check(len(builds) == 1, "no single step that runs make dist")
if builds:
    check(builds[0].get("env", {}).get("KAV_RELEASE_TAG") == "${{ github.ref_name }}",
          "make dist is not given the pushed tag as KAV_RELEASE_TAG")
# Nothing else builds: the commands besides make dist only set up git.
others = [r for r in runs if r != "make dist"]
allowed = ("apt-get update -q && apt-get install -y -q git make",
           'git config --global --add safe.directory "$GITHUB_WORKSPACE"')
check(all(r in allowed for r in others), f"commands besides make dist: {others!r}")
uploads = [s for s in steps if str(s.get("uses", "")).startswith("softprops/action-gh-release@")]
check(len(uploads) == 1, "no single step that attaches the files to the release")
if uploads:
    files = uploads[0].get("with", {}).get("files", "").split()
    check(files == ["dist/Kavoster-*.zip", "dist/SHA256SUMS"], f"attaches {files!r}")
    check(uploads[0]["with"].get("fail_on_unmatched_files") is True, "a missing archive would not fail the release")
    check(steps.index(uploads[0]) > steps.index(builds[0]) if builds else False, "attaches before it builds")

for p in problems:
    print(f"FAIL: {path}: {p}")
if not problems:
    print(f"ok: {path}")
sys.exit(1 if problems else 0)
PY
