#!/usr/bin/env bash
# Lumivo is offered for exactly the types the desktop gives its files: the
# launcher's MimeType and the AppStream entry's media types must both equal
# what shared-mime-info's glob database names for a file of each extension
# (highest weight, then longest pattern, as the database's readers pick).
# Usage: mime_types.sh FILE.desktop FILE.metainfo.xml EXTENSION...
set -uo pipefail

desktop="$1" metainfo="$2"
shift 2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

globs=()
IFS=: read -ra dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${dirs[@]}"; do
  [[ -r "$dir/mime/globs2" ]] && globs+=("$dir/mime/globs2")
done
((${#globs[@]})) || { echo "FAIL: no mime/globs2 in ${dirs[*]} (package shared-mime-info)" >&2; exit 1; }

# The type the database gives a file name, or nothing.
type_of() {
  local name="$1" best="" best_weight=-1 best_len=-1 weight type glob flags subject
  while IFS=: read -r weight type glob flags; do
    [[ "$weight" =~ ^[0-9]+$ ]] || continue
    # Patterns match regardless of case unless flagged cs.
    subject="${name,,}"
    [[ ",$flags," == *,cs,* ]] && subject="$name"
    # shellcheck disable=SC2053 # the pattern is meant to match as a glob
    [[ "$subject" == $glob ]] || continue
    if ((weight > best_weight || (weight == best_weight && ${#glob} > best_len))); then
      best="$type" best_weight=$weight best_len=${#glob}
    fi
  done < <(cat "${globs[@]}")
  echo "$best"
}

expected=()
for ext in "$@"; do
  type=$(type_of "clip.$ext")
  echo "*.$ext: ${type:-no type}"
  [[ -n "$type" ]] || fail "the MIME database has no type for .$ext"
  expected+=("$type")
done
expected_set=$(printf '%s\n' "${expected[@]}" | sort -u)

desktop_set=$(grep -E '^MimeType=' "$desktop" | cut -d= -f2- | tr ';' '\n' | sed '/^$/d' | sort -u)
metainfo_set=$(grep -oE '<mediatype>[^<]*</mediatype>' "$metainfo" | sed -E 's/<[^>]*>//g' | sort -u)
one_line() { tr '\n' ' ' <<<"$1"; }
echo "launcher: $(one_line "$desktop_set")"
echo "AppStream: $(one_line "$metainfo_set")"
[[ "$desktop_set" == "$expected_set" ]] || fail "the launcher's MimeType should be exactly: $(one_line "$expected_set")"
[[ "$metainfo_set" == "$expected_set" ]] || fail "the AppStream media types should be exactly: $(one_line "$expected_set")"

((failures == 0)) && echo "PASS: both name the types of$(printf ' .%s' "$@")"
((failures == 0))
