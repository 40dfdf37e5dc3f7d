#!/usr/bin/env bash
# Serves the browser build (build/web) on this machine and the local network,
# so a phone on the same network can open it.
#   bash scripts/serve-web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")/../build/web" 2>/dev/null || {
    echo "no build/web: run bash scripts/build-web.sh first" >&2
    exit 1
}
port="${1:-8080}"
echo "on this machine: http://localhost:$port/snipwalk.html"
for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) continue ;; esac
    echo "on a phone on the same network: http://$address:$port/snipwalk.html"
done
exec python3 -m http.server "$port" --bind 0.0.0.0
