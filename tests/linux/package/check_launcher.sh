#!/usr/bin/env bash
# The installed pieces find each other: the launcher's program is the one
# installed, its icon name has a picture of the right size in every theme
# folder, and the AppStream entry names the installed launcher and program.
# Usage: check_launcher.sh DEB APP_ID
set -uo pipefail

deb="$1" id="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || { echo "FAIL: cannot unpack $deb" >&2; exit 1; }
share="$root/usr/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
[[ -f "$desktop" && -f "$metainfo" ]] || { echo "FAIL: $id.desktop or $id.metainfo.xml not installed" >&2; exit 1; }

key() { grep -E "^$1=" "$desktop" | head -n 1 | cut -d= -f2-; }
exec_line=$(key Exec)
program=${exec_line%% *}
echo "Exec=$exec_line"
[[ "$program" != */* && -x "$root/usr/bin/$program" ]] || fail "Exec's program '$program' is not installed in /usr/bin"

icon=$(key Icon)
echo "Icon=$icon"
mapfile -t pictures < <(find "$share/icons/hicolor" -name "$icon.png" | sort)
((${#pictures[@]})) || fail "no theme picture is named $icon.png"
for png in "${pictures[@]}"; do
  folder=${png#"$share/icons/hicolor/"}
  folder=${folder%%/*}
  # Signature, then IHDR's width, height, bit depth and colour type.
  read -ra head < <(od -An -tu1 -N26 "$png" | tr -s ' \n' '  ')
  size=$((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]))
  height=$((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]))
  [[ "${head[*]:0:8}" == "137 80 78 71 13 10 26 10" ]] || { fail "$folder/$icon.png is not a PNG"; continue; }
  [[ "${size}x$height" == "$folder" ]] || fail "$folder/$icon.png is ${size}x$height"
  ((head[24] == 8 && head[25] == 6)) || fail "$folder/$icon.png is not 8-bit RGBA"
done

launchable=$(grep -oE '<launchable type="desktop-id">[^<]*' "$metainfo" | sed 's/.*>//')
[[ "$launchable" == "$id.desktop" ]] || fail "AppStream launches '$launchable', not the installed $id.desktop"
while read -r binary; do
  [[ -x "$root/usr/bin/$binary" ]] || fail "AppStream provides '$binary', which is not in /usr/bin"
done < <(grep -oE '<binary>[^<]*' "$metainfo" | sed 's/.*>//')

((failures == 0)) && echo "PASS: launcher, icons and AppStream entry of $deb agree"
((failures == 0))
