#!/usr/bin/env bash
# The installed game, as `cmake --install` lays it out under a scratch prefix.
#   install_test.sh layout CMAKE BUILD SOURCE  the layout: the program and its resources (all but KEYS.md, each
#                                              the same as in the tree), the font faces the build made (each the
#                                              same as in BUILD/fonts) in resources/fonts, bin/vaskor, a desktop
#                                              entry whose Exec and Icon resolve, the icons at their sizes; under a plain prefix
#                                              and staged under DESTDIR for a prefix with a space
#   install_test.sh start CMAKE BUILD SOURCE   the installed game started through its desktop entry (on a
#                                              display; exit 77, skipped, without one) opens the menu and quits
#                                              cleanly, reading the resources beside it: with the installed
#                                              achievement list taken away it reports the list missing
set -uo pipefail
mode="$1" cmake="$2" build="$3" source="$4"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# install PREFIX [DESTDIR]: installs the build tree; prints the folder the files landed in.
install() {
  local prefix="$1" destdir="${2:-}"
  if ! DESTDIR="$destdir" "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    echo "FAIL: cmake --install --prefix $prefix did not succeed" >&2
    exit 1
  fi
  echo "$destdir$prefix"
}

# entry_value FILE KEY: the value of KEY in the [Desktop Entry] group.
entry_value() {
  awk -v key="$2" '/^\[/ {group = $0; next} group == "[Desktop Entry]" && index($0, key "=") == 1 {
    print substr($0, length(key) + 2); exit }' "$1"
}

# exec_program FILE: the program of the entry's Exec key, its quotes taken off.
exec_program() {
  local exec
  exec="$(entry_value "$1" Exec)"
  if [[ "$exec" == \"* ]]; then
    exec="${exec#\"}"
    echo "${exec%%\"*}"
  else
    echo "${exec%% *}"
  fi
}

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8}'; }

# check_layout ROOT PREFIX: the files under ROOT (PREFIX, or PREFIX staged under a DESTDIR).
check_layout() {
  local root="$1" prefix="$2" home="$1/lib/vaskor"
  [ -f "$home/vaskor" ] && [ -x "$home/vaskor" ] || fail "$home/vaskor is not an executable file"
  [ -L "$root/bin/vaskor" ] && [ "$(realpath "$root/bin/vaskor")" = "$(realpath "$home/vaskor")" ] ||
    fail "$root/bin/vaskor does not link to $home/vaskor"

  # The resources: what the game loads, as in the tree, without the document among them.
  local file
  while IFS= read -r file; do
    if [ "$file" = localization/KEYS.md ]; then
      [ ! -e "$home/resources/$file" ] || fail "the installed resources hold $file"
    else
      cmp -s "$source/resources/$file" "$home/resources/$file" || fail "resources/$file is missing or differs"
    fi
  done < <(cd "$source/resources" && find . -type f | sed 's|^\./||')
  # The faces: every one the build made, and the same file.
  local faces=0
  while IFS= read -r file; do
    faces=$((faces + 1))
    cmp -s "$build/fonts/$file" "$home/resources/fonts/$file" || fail "resources/fonts/$file is missing or differs"
  done < <(cd "$build/fonts" && find . -type f -name '*.ttf' | sed 's|^\./||')
  [ "$faces" -gt 0 ] || fail "the build made no font faces in $build/fonts"
  while IFS= read -r file; do
    if [[ "$file" == fonts/* ]]; then
      [ -f "$build/$file" ] || fail "the installed resources hold $file, which the build did not make"
    else
      [ -f "$source/resources/$file" ] || fail "the installed resources hold $file, which the tree has not"
    fi
  done < <(cd "$home/resources" && find . -type f | sed 's|^\./||')

  # The desktop entry: its group first, the keys a launcher needs, each once; Exec names the installed program by
  # its path under the prefix, Icon a name the hicolor theme of the prefix holds at every size.
  local entry="$root/share/applications/vaskor.desktop"
  if [ ! -f "$entry" ]; then
    fail "no desktop entry at $entry"
    return
  fi
  [ "$(grep -v '^#' "$entry" | grep -v '^$' | head -1)" = "[Desktop Entry]" ] || fail "$entry does not open with [Desktop Entry]"
  local key
  for key in Type Name Exec Icon Categories; do
    [ "$(grep -c "^$key=" "$entry")" = 1 ] || fail "$entry has not exactly one $key"
  done
  [ "$(entry_value "$entry" Type)" = Application ] || fail "$entry: Type is not Application"
  local stray
  stray="$(grep -vE '^(#.*|\[.+\]|[A-Za-z0-9-]+(\[[^]]+\])?=.*|)$' "$entry")"
  [ -z "$stray" ] || fail "$entry: not a key, group or comment: $stray"
  local program
  program="$(exec_program "$entry")"
  [ "$program" = "$prefix/bin/vaskor" ] || fail "$entry: Exec runs '$program', not $prefix/bin/vaskor"
  [ -x "${root%"$prefix"}$program" ] || fail "$entry: Exec's program $program is not installed"
  local icon size
  icon="$(entry_value "$entry" Icon)"
  [[ -n "$icon" && "$icon" != */* ]] || fail "$entry: Icon '$icon' is not a theme icon name"
  for size in 48 192 512; do
    file="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ ! -f "$file" ]; then
      fail "no icon $file"
    elif [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
      fail "$file is not a PNG"
    elif [ "$(png_size "$file")" != "${size}x${size}" ]; then
      fail "$file is $(png_size "$file"), not ${size}x${size}"
    fi
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$icon.svg" 2>/dev/null || fail "no scalable icon $icon.svg"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  fi
}

# start ENTRY DATA: starts the entry's program as a launcher does, on data folder DATA; waits for the menu, then
# quits it as the window manager's close does (SIGTERM). Fails unless it exits cleanly; leaves its log in DATA.
start() {
  local program pid status=-1 waited
  program="$(exec_program "$1")"
  XDG_DATA_HOME="$2" SDL_AUDIODRIVER=dummy SDL_PREFERRED_LOCALES=en_GB ASAN_OPTIONS=detect_leaks=0 "$program" \
    >/dev/null 2>&1 &
  pid=$!
  local log="$2/Tarvo/Vaskor/player.log"
  for waited in $(seq 200); do
    grep -qF "[AchievementManager] Reading achievement list" "$log" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.5  # a few frames of the menu
  grep -qF "[AchievementManager] Reading achievement list" "$log" 2>/dev/null || fail "$program did not open the menu"
  kill -TERM "$pid" 2>/dev/null
  for waited in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "$program did not quit on SIGTERM"
  fi
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "$program exited with $status"
}

case "$mode" in
  layout)
    root="$(install "$scratch/prefix")" || exit 1
    check_layout "$root" "$scratch/prefix"
    # A package build stages the files under DESTDIR; the entry still names the program where it will be.
    root="$(install "/opt/vaskor game" "$scratch/stage")" || exit 1
    check_layout "$root" "/opt/vaskor game"
    ;;
  start)
    if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
      echo "no display (set DISPLAY, e.g. Xvfb, or SDL_VIDEODRIVER=offscreen)"
      exit 77
    fi
    root="$(install "$scratch/prefix")" || exit 1
    entry="$root/share/applications/vaskor.desktop"
    mkdir -p "$scratch/first" "$scratch/without-list"
    start "$entry" "$scratch/first"
    log="$(cat "$scratch/first/Tarvo/Vaskor/player.log" 2>/dev/null)"
    for problem in "[AchievementList]" "[TextManager] Language file" "[FontLibrary]" "[Resources]"; do
      [[ "$log" != *"$problem"* ]] && continue
      fail "the installed game reports a problem with its resources:"
      grep -F "$problem" <<<"$log" >&2
    done
    rm "$root/lib/vaskor/resources/AchievementList.json"
    start "$entry" "$scratch/without-list"
    grep -qF "[AchievementList] The data asset AchievementList is missing" \
      "$scratch/without-list/Tarvo/Vaskor/player.log" 2>/dev/null ||
      fail "with the installed achievement list taken away the game still found one: it does not read the resources beside it"
    ;;
  *)
    echo "usage: install_test.sh layout|start CMAKE BUILD SOURCE" >&2
    exit 2
    ;;
esac
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "ok"
