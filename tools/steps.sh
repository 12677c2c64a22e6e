# shellcheck shell=bash
# Sourced by the scripts that talk to a user: a plain line for each step,
# everything the tools say in a log, and on failure which step failed with
# the log's last lines.
#   STEP_LOG   the log file (set before sourcing)

mkdir -p "$(dirname "$STEP_LOG")"

# Runs a command with its output in the log.
quietly() {
  "$@" >>"$STEP_LOG" 2>&1
}

# The end of the log, for a step that went wrong.
log_tail() {
  if [ -s "$STEP_LOG" ]; then
    echo "  last lines of $STEP_LOG:" >&2
    tail -n 15 "$STEP_LOG" | sed 's/^/  | /' >&2
  fi
}

# Says what failed, shows the end of the log and stops.
fail() {
  echo "$1" >&2
  log_tail
  exit 1
}
