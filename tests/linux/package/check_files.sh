#!/usr/bin/env bash
# What the package puts on disk: exactly the program, its launcher, its
# AppStream entry, one theme icon per size and Debian's copyright and
# changelog, all under /usr, owned by root, with Debian's modes.
# Usage: check_files.sh DEB APP_ID ICON_SIZE...
set -uo pipefail

deb="$1" id="$2"
shift 2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(./usr/bin/lumivo
          "./usr/share/applications/$id.desktop"
          "./usr/share/metainfo/$id.metainfo.xml"
          ./usr/share/doc/lumivo/copyright
          ./usr/share/doc/lumivo/changelog.gz)
for n in "$@"; do expected+=("./usr/share/icons/hicolor/${n}x$n/apps/$id.png"); done

listing=$(dpkg-deb --contents "$deb") || { echo "FAIL: cannot list $deb" >&2; exit 1; }
echo "$listing"
# mode owner size date time path: paths hold no spaces here.
files=$(awk '$1 ~ /^-/ {print $6}' <<<"$listing" | sort)
[[ "$files" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
  fail "files differ from the expected set:$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files") | grep '^[<>]' | sed 's/^/ /' | tr '\n' ' ')"

while read -r mode owner _ _ _ path; do
  [[ "$path" == ./ || "$path" == ./usr/* ]] || fail "$path lies outside /usr"
  [[ "$owner" == root/root ]] || fail "$path belongs to $owner"
  case "$mode" in
    d*) want=drwxr-xr-x ;;
    -*) want=-rw-r--r--; [[ "$path" == ./usr/bin/* ]] && want=-rwxr-xr-x ;;
    *) fail "$path is neither a file nor a folder ($mode)"; continue ;;
  esac
  [[ "$mode" == "$want" ]] || fail "$path has mode $mode, not $want"
done <<<"$listing"

((failures == 0)) && echo "PASS: $deb installs exactly the expected files"
((failures == 0))
