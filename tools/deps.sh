#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by tools/play and tools/test so both work on a fresh machine.
set -euo pipefail

CLASHLINE_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev python3 git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev fonts-dejavu-core
    libdbus-1-dev
    libcpp-httplib-dev libssl-dev
    libpqxx-dev postgresql
)

# The browser build's (tools/web): the compiler (its optimiser runs on node), the header-only
# libraries it takes from Debian and the fonts it packs.
CLASHLINE_WEB_PACKAGES=(
    cmake ninja-build ccache emscripten nodejs nlohmann-json3-dev libspdlog-dev libfmt-dev
    libsdl2-dev libstb-dev fonts-dejavu-core gzip
)

# Installs the named packages, or CLASHLINE_PACKAGES when none are named.
clashline_install_deps() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${CLASHLINE_PACKAGES[@]}")
    local missing=()
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Run this again as root, or have them installed:" >&2
            echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}" >&2
    # env carries DEBIAN_FRONTEND through sudo, which drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The browser tests' (tools/webtest): a real browser, and Node with npm for the script that drives
# it. Node and npm count as present when their commands are, whichever package brought them.
clashline_install_webtest_deps() {
    local wanted=(chromium)
    command -v node >/dev/null 2>&1 || wanted+=(nodejs)
    command -v npm >/dev/null 2>&1 || wanted+=(npm)
    clashline_install_deps "${wanted[@]}"
}

# Configures (first time only) and builds one preset; the build is incremental. Its output goes
# to stderr, so what a tool prints on stdout (tools/sim --json) can be piped.
clashline_build() {
    local preset="$1"
    shift
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    cd "$root"
    if [ ! -f "build/$preset/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset" -j "$(clashline_jobs)" "$@" >&2
}

# One compile job per core, but no more than the free memory holds (about 1 GiB a job with the
# sanitizers), so a small machine or several builds at once never run out of memory.
clashline_jobs() {
    if [ -n "${CLASHLINE_JOBS:-}" ]; then
        echo "$CLASHLINE_JOBS"
        return
    fi
    local cores avail_kib by_memory
    cores="$(nproc)"
    avail_kib="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
    by_memory=$(( ${avail_kib:-0} / 1048576 ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    echo $(( by_memory < cores ? by_memory : cores ))
}
