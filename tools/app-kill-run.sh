#!/usr/bin/env bash
# The long kill run: the real app, signed in against the development gateway, SIGKILLed at
# random moments of its first seconds while another device of the same user adds cards; then
# one clean run. Prints the cards lost and the files torn; by hand only (it takes a while).
#   tools/app-kill-run.sh [KILLS=1000] [PARALLEL=1]
# PARALLEL splits the kills over that many independent runs (own gateway, own app storage).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
parallel=${2:-1}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-5}
cmake --preset app >/dev/null && cmake --build --preset app
cmake --preset test >/dev/null && cmake --build --preset test --target stores_tests
work=$(mktemp -d)
# Copies, so that a rebuild during the run changes nothing.
cp build/test/bin/stores_tests "$work/"
# As ctest runs the sanitized tests.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
pids=()
for i in $(seq 1 "$parallel"); do
  share=$(( kills / parallel + (i <= kills % parallel ? 1 : 0) ))
  MIRABIND_APP_KILLS=$share MIRABIND_APP_KILL_SEED=$((20261227 + i)) MIRABIND_APP_BINARY="$PWD/build/app/bin/mirabind" \
    "$work/stores_tests" --gtest_filter='AppKill.*' >"$work/run$i.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
grep -h "^app kill run:" "$work"/run*.log || true
awk '/^app kill run:/ { k += $4; a += $6; l += $10; t += $12; m += $15 }
     END { printf "total: %d kills, %d cards added elsewhere, %d lost, %d torn files, %d moved aside\n", k, a, l, t, m }' \
  "$work"/run*.log
if [ "$status" -ne 0 ]; then
  echo "app-kill-run: a run failed; the logs are in $work" >&2
  grep -h -v '^    #' "$work"/run*.log | grep -B2 -A6 'Failure' >&2 || true
else
  rm -rf "$work"
fi
exit "$status"
