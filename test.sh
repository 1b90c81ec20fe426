#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the sanitized test build, runs ctest.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$(nproc)" "$@"
