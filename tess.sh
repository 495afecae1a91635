#!/usr/bin/env bash
# Sets up, builds and then runs the game or the tests.
#   ./tess.sh run [game options]   install what is missing, build, make the sample data, play
#   ./tess.sh test                 install what is missing, build, run every test
#   ./tess.sh harden [SECONDS]     the style of the changed files, every test under the
#                                  sanitizers, then each fuzz harness for SECONDS
#                                  (default 30): tests/harden.sh
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'EOF'
usage: ./tess.sh [run|test|harden] [ARGS...]
  run [game options]   install what is missing, build, make the sample data and play
                       (the default; options such as -c go to the game)
  test                 install what is missing, build and run every test
  harden [SECONDS]     the style of the changed files, every test under the
                       sanitizers, then each fuzz harness for SECONDS (default 30)
TESS_BUILD_DIR names the build folder (default build); TESS_CMAKE_ARGS adds CMake
arguments. Packages are installed with apt-get, through sudo when not root.
EOF
}

mode=${1:-run}
[ $# -gt 0 ] && shift
# Asked for help, or not understood: nothing is installed or built.
case "$mode" in
  run|test|harden) ;;
  -h|--help|help) usage; exit 0 ;;
  *) echo "tess.sh: unknown mode '$mode'" >&2; usage >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ pkg-config git ccache
          libsdl2-dev libopenjp2-7-dev libopenjp2-tools libvorbis-dev libogg-dev
          libfreetype-dev fonts-dejavu-core zlib1g-dev
          libgtest-dev libbenchmark-dev libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth xdotool x11-utils openbox python3 locales
          strace)
# The sanitizer builds and the fuzz harnesses are built with clang; the style stage
# checks the changed files with clang-format and clang-tidy.
[ "$mode" = harden ] && packages+=(clang libclang-rt-14-dev clang-format clang-tidy)
# A player on a desktop gets what opens web pages ("-u", the launcher's two pages).
if [ "$mode" = run ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  packages+=(xdg-utils)
fi

. tests/stage_time.sh
stage_begin
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # sudo resets the environment: the setting goes through env to reach apt-get.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

[ "$mode" = run ] || stage_end "packages ($mode)"

if [ "$mode" = harden ]; then
  exec bash tests/harden.sh "$@"
fi

build=${TESS_BUILD_DIR:-build}
jobs=$(nproc)
stage_begin
# Each test program runs as shards of about 25 tests, one process each (tests/CMakeLists.txt).
# Optimised as a release at -O2, without debug information, which would add half again
# to the compile time and which neither a player nor the tests use.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DTESS_TEST_SHARD_SIZE=25 ${TESS_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
[ "$mode" = run ] || stage_end "build"

case "$mode" in
  run)
    exec "$build/bin/tessavar" "$@"
    ;;
  test)
    stage_begin
    status=0
    # Twice as many tests as cores: the program tests spend most of their time waiting
    # for the game's paced frames, and every test passes at that load. The longest
    # (the campaign's run, about 3 minutes of CPU) get a generous limit: on a loaded
    # machine they share the cores with everything else.
    ctest --test-dir "$build" --output-on-failure -j $((2 * jobs)) --timeout 1500 || status=$?
    stage_end "tests"
    exit $status
    ;;
esac
