#!/usr/bin/env bash
# scripts_test.sh <case> <source dir>: runs one of the scripts of scripts/ from a scratch copy of the tree, with a
# PATH of stand-ins: `id` says a plain user, `dpkg-query` that a package is missing (or that all are there), and
# `sudo`, `apt-get`, `cmake`, `Xvfb` and the game record that they ran. Fails with a line saying what was wrong.
set -uo pipefail
case_name="$1"
source_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/tree"
bin="$scratch/bin"
log="$scratch/calls.log"
mkdir -p "$root/scripts" "$bin"
cp "$source_dir/scripts/install-deps.sh" "$source_dir/scripts/play.sh" "$source_dir/scripts/test.sh" "$root/scripts/"
printf 'libfoo-dev\nlibbar1\n' > "$root/scripts/deps.txt"
: > "$log"

fail() { echo "FAIL ($case_name): $*"; echo "--- output:"; cat "$scratch/out" 2>/dev/null; echo "--- calls:"; cat "$log"; exit 1; }

# The real tools the scripts use; nothing else of the system is on PATH.
for tool in bash grep tr dirname seq sleep nproc cat mkdir rm; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
stub() {   # stub <name> <body>: a command that logs its call, then runs body
  printf '#!%s\necho "%s $*" >> "%s"\n%s\n' "$(command -v bash)" "$1" "$log" "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}
stub id 'echo 1000'
installed=false
dpkg_stub() { if $installed; then stub dpkg-query "echo 'install ok installed'"; else stub dpkg-query 'exit 1'; fi; }
dpkg_stub
stub apt-get 'exit 0'
stub cmake 'exit 0'

run() {   # run <script> [args]: from the copy, with the stand-ins only; output in $scratch/out
  (cd "$scratch" && env -i PATH="$bin" HOME="$scratch" bash "$root/scripts/$1" "${@:2}") > "$scratch/out" 2>&1
}
said() { grep -qF -- "$1" "$scratch/out"; }
called() { grep -q -- "^$1" "$log"; }

case "$case_name" in
  install_without_sudo)
    run install-deps.sh && fail "succeeded without root and without sudo"
    said "sudo is not installed" || fail "does not say that sudo is missing"
    said "run this as root" || fail "does not say what to do"
    said "apt-get update && apt-get install -y --no-install-recommends libfoo-dev libbar1" ||
      fail "does not give the command to run"
    said "command not found" && fail "a bare 'command not found' is still printed"
    called apt-get && fail "ran apt-get without root"
    ;;
  install_sudo_refused)
    stub sudo 'echo "Sorry, user nobody may not run sudo on this host." >&2; exit 1'
    run install-deps.sh && fail "succeeded with a sudo that refuses"
    said "sudo does not let this user run it" || fail "does not say that sudo refused"
    said "apt-get update && apt-get install -y --no-install-recommends libfoo-dev libbar1" ||
      fail "does not give the command to run"
    called apt-get && fail "ran apt-get without root"
    ;;
  install_through_sudo)
    stub sudo '[ "$1" = -v ] && exit 0; "$@"'
    run install-deps.sh || fail "failed with a working sudo"
    called "apt-get install -y -qq --no-install-recommends libfoo-dev libbar1" || fail "did not install through sudo"
    called "sudo apt-get install" || fail "apt-get did not go through sudo"
    ;;
  play_first_run)
    installed=true; dpkg_stub
    run play.sh && fail "started a game that was never built"
    said "the first run builds the game first" || fail "does not say that the first run builds first"
    said "several minutes" || fail "does not say how long it takes"
    called cmake || fail "did not build"
    mkdir -p "$root/build/release/app"
    printf '#!%s\necho "game started"\n' "$(command -v bash)" > "$root/build/release/app/vaskor"
    chmod +x "$root/build/release/app/vaskor"
    run play.sh || fail "did not start the built game"
    said "game started" || fail "did not start the game"
    said "first run" && fail "says 'first run' when the game is built already"
    ;;
  test_xvfb_exits|test_xvfb_never_up)
    installed=true; dpkg_stub
    if [ "$case_name" = test_xvfb_exits ]; then stub Xvfb 'exit 1'; else stub Xvfb 'exec sleep 30'; fi
    start=$SECONDS
    run test.sh && fail "carried on without a display"
    said "the rendered tests need it" || fail "does not say that the Xvfb is not up"
    if [ "$case_name" = test_xvfb_exits ]; then
      said "exited before it was up" || fail "does not say that the Xvfb exited"
    else
      said "was not up within 10 s" || fail "does not say that it waited 10 s"
      [ $((SECONDS - start)) -ge 9 ] || fail "gave up before 10 s"
    fi
    called cmake && fail "went on to build and test without a display"
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok ($case_name)"
