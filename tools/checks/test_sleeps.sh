#!/usr/bin/env bash
# Fails when a test source sleeps for a fixed time instead of waiting on a condition, naming
# file and line. Tests wait with testsupport::WaitUntil (platform/testsupport), which alone may
# pause between polls. A line that must call Sleep itself (the tests of Sleep and of the clock)
# says why and carries NOLINT(test-sleep).
#   test_sleeps.sh <source folder>
set -euo pipefail
root=${1:?usage: test_sleeps.sh <source folder>}
cd "$root"

mapfile -t folders < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
                            -type d -name tests -print | sort)
[ ${#folders[@]} -gt 0 ] || { echo "no test folders below $root" >&2; exit 2; }

# C and C++ calls, and sleep commands in shell text that tests write out.
pattern='\b(sleep_for|sleep_until|usleep|nanosleep|clock_nanosleep|sleep|Sleep|SleepEx)[[:space:]]*\(|\bsleep[[:space:]]+[0-9.]+'
found=$(grep -rnE "$pattern" --include='*.cpp' --include='*.cc' --include='*.c' --include='*.h' \
          --include='*.hpp' --include='*.sh' --include='*.py' "${folders[@]}" | grep -v 'NOLINT(test-sleep)' || true)
if [ -n "$found" ]; then
  echo "Tests must wait on a condition with a bound, never for a fixed time (testsupport/wait_until.h):"
  sed 's/^\.\///; s/^\([^:]*:[0-9]*\):[[:space:]]*/\1: /' <<<"$found"
  exit 1
fi
echo "no test sleeps for a fixed time (${#folders[@]} test folders checked)"
