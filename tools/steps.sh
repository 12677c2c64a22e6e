# Sourced by the scripts that talk to a user: a plain line for each step,
# everything the tools say in a log, and on failure which step failed with
# the log's last lines.
#   STEP_LOG   the log file (set before sourcing)

mkdir -p "$(dirname "$STEP_LOG")"

# Runs a command with its output in the log.
quietly() {
  "$@" >>"$STEP_LOG" 2>&1
}

# Says what failed, shows the end of the log and stops.
fail() {
  echo "$1" >&2
  if [ -s "$STEP_LOG" ]; then
    echo "  last lines of $STEP_LOG:" >&2
    tail -n 15 "$STEP_LOG" | sed 's/^/  | /' >&2
  fi
  exit 1
}
