#!/usr/bin/env bash
# The style of what a change touches: every C++ file changed since BASE must be as
# clang-format writes it (.clang-format; tables it would split stand between
# "// clang-format off" and "// clang-format on") and clean under the static checks of
# .clang-tidy. BASE is the first argument or TESS_STYLE_BASE, else the merge base with
# main (origin/main in a clone without a local main), or the last commit when the
# checkout is main itself (CI on a clean clone: TESS_STYLE_BASE names the commit it
# checked last, to take in every commit since).
#   tests/style.sh [BASE]        (the first stage of tests/harden.sh)
# The checks read the compile commands of a build folder of their own (build-style,
# configured without the unity build and never built). Changes not yet committed count
# too. Without history to compare with, it says so and checks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/stage_time.sh

for tool in clang-format clang-tidy; do
  command -v "$tool" >/dev/null || { echo "style: $tool is missing (./tess.sh harden installs it)" >&2; exit 1; }
done
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "style: not a git checkout, nothing to compare with"
  exit 0
fi

base=${1:-${TESS_STYLE_BASE:-}}
if [ -z "$base" ]; then
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$ref" || true)
      break
    fi
  done
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify 'HEAD~1^{commit}' || true)
  fi
fi
if [ -z "$base" ]; then
  echo "style: no earlier commit to compare with, nothing checked"
  exit 0
fi

mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' '*.c')
echo "== Style: ${#files[@]} C++ file(s) changed since $(git rev-parse --short "$base")"
[ ${#files[@]} -gt 0 ] || exit 0

status=0
stage_begin
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "style: clang-format would change the files above (clang-format -i FILE...)" >&2
  status=1
fi
stage_end "format of the changed files"

# The compile commands are GCC's: clang leaves the warning options it does not know. The
# files of tests/layers/ are made to fail their compile (the include barrier's tests).
stage_begin
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep -v '^tests/layers/' || true)
if [ ${#sources[@]} -gt 0 ]; then
  dir=${TESS_STYLE_BUILD_DIR:-build-style}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESS_UNITY_BUILD=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${TESS_CMAKE_ARGS:-} >/dev/null
  # Only the findings are shown, not the count of the compiler's own warnings it passed over.
  if ! printf '%s\n' "${sources[@]}" |
    xargs -r -P "$(nproc)" -n 4 clang-tidy -p "$dir" --quiet --extra-arg=-Wno-unknown-warning-option 2>&1 |
    { grep -v -E '^[0-9]+ warnings? generated\.$' || true; }; then
    status=1
  fi
fi
stage_end "static checks of the changed files"
[ $status -eq 0 ] || echo "style: the changed files are not clean (above)" >&2
exit $status
