#!/usr/bin/env bash
# Installs (as root) or names (otherwise) the Debian 12 packages needed to build, run and
# test Tavrel. Sourced by run.sh and test.sh.
TAVREL_PACKAGES=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev
  qt6-tools-dev qt6-l10n-tools
  qt6-webengine-dev qt6-webengine-dev-tools
  libbenchmark-dev
  xvfb xauth openbox xdotool imagemagick x11-utils x11-xserver-utils trayer
  fontconfig fonts-dejavu-core fonts-crosextra-carlito qt6-translations-l10n python3
  desktop-file-utils weston kwin-wayland qt6-wayland dpkg-dev fakeroot
  libxcb1-dev libxcb-xfixes0-dev libxcb-shape0-dev libxcb-xkb-dev xcompmgr dbus-daemon
  x11-xkb-utils xfwm4 metacity wmctrl at-spi2-core mutter
  lintian appstream man-db
)

# Only for scripts/fuzz.sh (libFuzzer comes with clang's runtime libraries). The sanitizer run
# needs nothing more: g++ brings its own sanitizer runtimes.
TAVREL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs TAVREL_PACKAGES and any further packages named as arguments.
tavrel_install_deps() {
  local missing=()
  for p in "${TAVREL_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
  else
    echo "Missing Debian packages. Run, as root:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
}
