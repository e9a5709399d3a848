# Wine for Lumivo's Windows programs and tests. Source it (bash), then:
#   lumivo_wine_prefix <build dir>   makes <build dir>/wineprefix once, configures
#                                    it, and exports WINEPREFIX, WINEDEBUG and
#                                    WINEDLLOVERRIDES for later wine calls
#   lumivo_wine_run <command...>     runs the command inside a fresh Xvfb with a
#                                    persistent wineserver; returns its exit code
# Sourcing only defines these two functions.

lumivo_wine_prefix() {
  if [[ $# -ne 1 || -z "$1" ]]; then
    echo "lumivo_wine_prefix: usage: lumivo_wine_prefix <build dir>" >&2
    return 2
  fi
  local build
  build="$(mkdir -p "$1" && cd "$1" && pwd)" || return 1
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  # No .NET or Gecko installer prompts while the prefix is made.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # The settings below have a version: a prefix made with older ones gets
  # the new ones added in place.
  local ready="$WINEPREFIX/.lumivo-ready" version=2
  [[ -f "$ready" && "$(cat "$ready")" == "$version" ]] && return 0

  local display_was="${DISPLAY-}"
  unset DISPLAY
  if [[ ! -f "$ready" ]]; then
    echo "lumivo_wine_prefix: creating $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    # Output to /dev/null: Wine's background processes would hold a caller's pipe.
    # A first wineboot has been seen to fail once on a fresh prefix; one retry.
    if ! wineboot -i </dev/null >/dev/null 2>&1; then
      wineserver -k 2>/dev/null
      rm -rf "$WINEPREFIX"
      wineboot -i </dev/null >/dev/null 2>&1 || { echo "lumivo_wine_prefix: wineboot failed" >&2; return 1; }
    fi
  fi
  # Without a window manager: Wine draws frames and gives focus itself, and a
  # dialog does not cost seconds. No crash dialog: a crash must fail a test,
  # not hang it. Direct3D through GDI: with Wine's OpenGL renderer a player
  # drawing into another process's window dies of an X error (BadWindow in
  # ConfigureWindow) as soon as that window is resized or goes full screen.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f </dev/null >/dev/null 2>&1 ||
    { echo "lumivo_wine_prefix: registry set-up failed" >&2; return 1; }
  wineserver -w
  if [[ -n "$display_was" ]]; then export DISPLAY="$display_was"; fi
  # Wine does not pick up the Debian fonts by itself.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  echo "$version" >"$ready"
}

lumivo_wine_run() {
  if [[ $# -lt 1 ]]; then
    echo "lumivo_wine_run: usage: lumivo_wine_run <command...>" >&2
    return 2
  fi
  if [[ -z "${WINEPREFIX-}" ]]; then
    echo "lumivo_wine_run: call lumivo_wine_prefix first" >&2
    return 2
  fi
  # The wineserver and Wine's services start first with their output thrown
  # away; started by ctest they would hold its pipe and stall every test.
  # The wineserver stops before Xvfb does.
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    "$@"
    rc=$?
    wineserver -k
    wineserver -w
    exit $rc
  ' lumivo_wine_run "$@"
}
