# The shell-script tests' one way of telling a check's result; source it.
#
#   ok WHAT              a check passed
#   fail WHAT            a check failed; the run goes on
#   expect WHAT CMD...   runs CMD and tells which of the two it was
#   stop WHAT            a check failed that the rest depends on: ends the run
#   checks_done NAME     the closing count; fails when any check failed

checks_passed=0
checks_failed=0

ok() { echo "ok - $*"; checks_passed=$((checks_passed + 1)); }

fail() { echo "FAIL: $*" >&2; checks_failed=$((checks_failed + 1)); }

expect() {
  local what="$1"
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}

stop() {
  fail "$@"
  checks_done "${checks_name:-$(basename "$0")}" || exit 1
}

checks_done() {
  echo "$1: $checks_passed passed, $checks_failed failed"
  ((checks_failed == 0))
}
