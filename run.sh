#!/usr/bin/env bash
# Runs the app: installs what is missing, builds, starts a phone-sized window.
# Its data lives in .run/ under the checkout, never in the user's real app storage.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake --preset app >/dev/null
cmake --build --preset app

storage="$PWD/.run/storage"
mkdir -p "$storage"
app=(./build/app/bin/mirabind --storage "$storage" "$@")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found: running under Xvfb (a virtual screen nobody sees)"
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "${app[@]}"
fi
exec "${app[@]}"
