#!/usr/bin/env bash
# Installs what is missing, builds the browser version (WebAssembly + WebGL) and serves it on
# http://localhost:8080/ (PORT=N for another port). Ctrl-C stops the server.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh web
# The asset tree is made by the native asset tools, in the same build play.sh uses.
cmake --preset release -DMOLAROO_BUILD_TESTS=OFF -DMOLAROO_BUILD_BENCH=OFF
cmake --build --preset release --target molaroo_assets
scripts/web-build.sh build/release/assets
port=${PORT:-8080}
exec node hosts/web/serve.mjs build/web/site --port "$port"
