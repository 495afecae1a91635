# Sourced by tess.sh and tests/harden.sh: each stage's wall time, printed as the stage
# ends and, when TESS_STAGE_TIMES names a file (.ci/run sets it), noted there for the
# summary at the end of CI.
#   stage_begin; ...; stage_end NAME
stage_begin() { stage_start=$SECONDS; }
stage_end() { # NAME
  local took=$((SECONDS - stage_start))
  echo "== $1: $took s"
  [ -z "${TESS_STAGE_TIMES:-}" ] || printf '%s %s\n' "$took" "$1" >>"$TESS_STAGE_TIMES"
}
