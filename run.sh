#!/usr/bin/env bash
# Runs the app: installs what is missing, builds, starts the development gateway and a
# phone-sized window talking to it. All data lives in .run/ under the checkout (git ignores it),
# never in the user's real app storage. Give --gateway URL to talk to another gateway instead.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake --preset app >/dev/null
cmake --build --preset app

storage="$PWD/.run/storage"
mkdir -p "$storage"
app=(./build/app/bin/mirabind --storage "$storage")

own_gateway=1
for arg in "$@"; do
  case "$arg" in --gateway|--gateway=*) own_gateway=0 ;; esac
done

gateway_pid=""
stop_gateway() {
  if [ -n "$gateway_pid" ]; then
    kill "$gateway_pid" 2>/dev/null || true
    wait "$gateway_pid" 2>/dev/null || true
  fi
}
trap stop_gateway EXIT
trap "exit 130" INT TERM

if [ "$own_gateway" -eq 1 ]; then
  mkdir -p .run/gateway
  address_file=.run/gateway/address
  port_file=.run/gateway/port
  # The catalogue the app keeps names its pictures by the gateway's address, so the gateway comes
  # back on the port it had last time; port 0 lets it pick a free one.
  last_port=$(cat "$port_file" 2>/dev/null || true)
  start_gateway() {
    rm -f "$address_file"
    ./build/app/bin/mirabind_devgateway --data "$PWD/.run/gateway" --port "$1" \
      >"$address_file" 2> >(tee -a .run/gateway/gateway.log >&2) &
    gateway_pid=$!
    for _ in $(seq 600); do
      [ -s "$address_file" ] && return 0
      kill -0 "$gateway_pid" 2>/dev/null || { gateway_pid=""; return 1; }
      sleep 0.1
    done
    return 1
  }
  if ! start_gateway "${MIRABIND_GATEWAY_PORT:-${last_port:-0}}"; then
    if [ -z "${MIRABIND_GATEWAY_PORT:-}" ] && [ -n "$last_port" ] && start_gateway 0; then
      echo "run.sh: port $last_port is taken; the gateway moved to another one" >&2
    else
      echo "run.sh: the development gateway did not start" >&2
      exit 1
    fi
  fi
  address=$(head -n 1 "$address_file")
  [ -n "$address" ] || { echo "run.sh: the development gateway gave no address" >&2; exit 1; }
  port=${address##*:}
  if [ "$port" != "$last_port" ]; then
    # Picture addresses kept from the old port would lead nowhere: fetch the catalogue afresh
    # (the collection and the codes stay).
    rm -rf "$storage/json/series.json" "$storage/json/sets"
  fi
  echo "$port" >"$port_file"
  echo "run.sh: development gateway on $address (log: .run/gateway/gateway.log; one-time login codes appear there)"
  app+=(--gateway "$address")
fi
app+=("$@")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found: running under Xvfb (a virtual screen nobody sees)"
  xvfb-run -a -s "-screen 0 1080x1920x24" "${app[@]}"
else
  "${app[@]}"
fi
