#!/usr/bin/env bash
# One entry for a fresh Debian machine:
#   ./run.sh play   install what is missing, build, start the game
#   ./run.sh page   install what is missing, build the web page, serve it on localhost
#   ./run.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev
  libsdl2-mixer-dev timgm6mb-soundfont
  fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
)
# The web pages (libopus-dev: the page's music is compressed while the page is
# built; emscripten brings python3, which serves it).
PAGE_PACKAGES=(emscripten node-acorn nodejs libopus-dev)
# Only the tests need these: the pages and the browser they are tested in; the
# Debian package, its manual pages and the tools that check it.
TEST_PACKAGES=("${PAGE_PACKAGES[@]}" chromium
  dpkg-dev lintian desktop-file-utils appstream help2man)
BUILD_DIR=${KOLMAR_BUILD_DIR:-build}
JOBS=${KOLMAR_JOBS:-$(nproc)}

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

case "${1:-}" in
  play)
    install_missing "${PACKAGES[@]}"
    build
    exec "$BUILD_DIR/kolmar"
    ;;
  page)
    install_missing "${PACKAGES[@]}" "${PAGE_PACKAGES[@]}"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLMAR_BUILD_WEB=ON
    # The pages alone, not the desktop program and its tests.
    cmake --build "$BUILD_DIR" -j "$JOBS" --target kolmar_page_offline
    PORT=${KOLMAR_PORT:-8000}
    echo
    echo "The game:            http://localhost:$PORT/play.html"
    echo "The onlookers' page: http://localhost:$PORT/index.html"
    echo "(served from $BUILD_DIR/page/ to this machine only; Ctrl+C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD_DIR/page"
    ;;
  test)
    install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # npm comes with some Node.js builds and is a package of its own in Debian's.
    command -v npm >/dev/null || install_missing npm
    # The browser test's driver, as locked in tests/web/package-lock.json.
    (cd tests/web && npm ci --no-audit --no-fund)
    build -DKOLMAR_BUILD_WEB=ON -DKOLMAR_TEST_PACKAGE=ON
    export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
    if [ -x tools/ci_extra.sh ]; then tools/ci_extra.sh "$BUILD_DIR"; fi
    ;;
  *)
    echo "usage: $0 play|page|test" >&2
    exit 2
    ;;
esac
