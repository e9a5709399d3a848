#!/usr/bin/env bash
# The AppStream entry as software centres read it, offline: no errors or
# warnings (infos are shown but pass), and its newest release is the version
# being built, so a release cannot ship last release's entry.
# Usage: validate_metainfo.sh FILE.metainfo.xml VERSION
set -uo pipefail

file="$1" version="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
command -v appstreamcli >/dev/null || { echo "FAIL: appstreamcli missing (package appstream)" >&2; exit 1; }

report=$(appstreamcli validate --no-net --no-color "$file" 2>&1)
status=$?
echo "$report"
((status == 0)) || fail "appstreamcli validate exited with $status"
grep -qE '^W:' <<<"$report" && fail "appstreamcli validate warns"

# AppStream lists releases newest first.
newest=$(grep -oE '<release [^>]*version="[^"]*"' "$file" | head -n 1 | sed -E 's/.*version="([^"]*)"/\1/')
[[ "$newest" == "$version" ]] || fail "the newest release is '$newest', not the version built ($version)"

((failures == 0)) && echo "PASS: $file is valid and names release $version"
((failures == 0))
