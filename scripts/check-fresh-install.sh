#!/usr/bin/env bash
# One-off check that the Debian package installs and starts on a bare Debian 12: builds the
# package, lays a minimal bookworm in .fresh/root with debootstrap, installs the package there
# with apt (which must find every dependency by itself), then starts the program from its menu
# entry's Exec line on a virtual X server inside that system and saves a screenshot to
# .fresh/tavrel-fresh.png. Needs root (debootstrap, chroot, mounts) and the network mirror
# apt already uses. Not part of the test command.
#
#   sudo bash scripts/check-fresh-install.sh            # builds build-deb/ first
#   sudo TAVREL_DEB=path/to/tavrel_x_amd64.deb bash scripts/check-fresh-install.sh
#   sudo bash scripts/check-fresh-install.sh --no-install-recommends
# The last form proves that the package's Depends alone are enough to start the program.
set -euo pipefail
apt_options=()
for arg in "$@"; do
  case $arg in
    --no-install-recommends) apt_options+=("$arg") ;;
    *) echo "Unknown option: $arg" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fresh="$here/.fresh"
root="$fresh/root"
log="$fresh/check.log"

[ "$(id -u)" -eq 0 ] || { echo "Run as root (debootstrap, chroot and mounts need it)." >&2; exit 1; }
command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed for the screenshot." >&2; exit 1; }
mkdir -p "$fresh/cache"
: >"$log"

# The mirror apt uses on this machine, else Debian's own.
mirror="${TAVREL_MIRROR:-}"
if [ -z "$mirror" ]; then
  mirror="$(grep -h -E '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
    /etc/apt/sources.list.d/*.list 2>/dev/null | grep -v -e security -e '\[.*\]' |
    sed -E 's/^URIs:[[:space:]]*//; s/^deb[[:space:]]+//; s/[[:space:]].*//' | head -n1 || true)"
  mirror="${mirror:-http://deb.debian.org/debian}"
fi
echo "Mirror: $mirror"

# 1. The package.
deb="${TAVREL_DEB:-}"
if [ -z "$deb" ]; then
  build="$here/build-deb"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)"
  (cd "$build" && rm -f tavrel_*.deb tavrel-annonce_*.deb && cpack -G DEB >/dev/null)
  deb="$(ls "$build"/tavrel_*.deb | head -n1)"
fi
[ -f "$deb" ] || { echo "No package at '$deb'." >&2; exit 1; }
echo "Package: $deb"

# 2. A bare system, laid anew each time so that nothing from an earlier run helps.
mounted=()
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # Whatever the program started in the system ends with it.
  if [ -d "$root/proc" ]; then
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null || true
    done
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
if mountpoint -q "$root/proc" 2>/dev/null || mountpoint -q "$root/dev" 2>/dev/null; then
  echo "Something is still mounted in $root: unmount it first." >&2
  exit 1
fi
rm -rf "$root"
echo "Laying a minimal bookworm in $root (log: $log)"
debootstrap --variant=minbase --cache-dir="$fresh/cache" bookworm "$root" "$mirror" >>"$log" 2>&1
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
for m in proc dev tmp; do
  case $m in
    proc) mount -t proc proc "$root/proc" ;;
    dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
    tmp) mount -t tmpfs tmpfs "$root/tmp" ;;
  esac
  mounted+=("$root/$m")
done
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

# 3. The package and what apt brings with it; the pop-up's package, which it recommends, when
# it lies beside it and recommends are wanted.
cp "$deb" "$root/tmp/"
debs=("/tmp/$(basename "$deb")")
annonce="$(dirname "$deb")/$(basename "$deb" | sed 's/^tavrel_/tavrel-annonce_/')"
if [ ${#apt_options[@]} -eq 0 ] && [ -f "$annonce" ]; then
  cp "$annonce" "$root/tmp/"
  debs+=("/tmp/$(basename "$annonce")")
fi
in_root apt-get update -qq >>"$log" 2>&1
before="$(in_root dpkg-query -W -f='${Package}\n' | sort)"
in_root apt-get install -y "${apt_options[@]}" "${debs[@]}" >>"$log" 2>&1 || {
  echo "apt could not install the package; see $log" >&2
  exit 1
}
after="$(in_root dpkg-query -W -f='${Package}\n' | sort)"
pulled="$(comm -13 <(echo "$before") <(echo "$after"))"
echo "Installed with the package ($(echo "$pulled" | wc -l) packages):"
echo "$pulled" | tr '\n' ' ' | fold -s -w 100
echo

# 4. The program started as the menu starts it, by a plain user, on a virtual screen. Only
# the virtual X server is added to the system, after the package, for this check.
in_root apt-get install -y --no-install-recommends xvfb >>"$log" 2>&1
in_root useradd -m eleve
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/example.quenor.tavrel.desktop" | head -n1)"
exec_line="$(echo "$exec_line" | sed -E 's/ ?%[fFuUdDnNickvm]//g')"
echo "Exec line: $exec_line"
mkdir -p "$root/tmp/fb"
chroot "$root" env -i PATH=/usr/bin:/bin Xvfb :7 -screen 0 1280x800x24 -nolisten tcp \
  -fbdir /tmp/fb >>"$log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "$root/tmp/.X11-unix/X7" ] && break; sleep 0.1; done
[ -e "$root/tmp/.X11-unix/X7" ] || { echo "The virtual X server did not start; see $log" >&2; exit 1; }
chroot --userspec=eleve:eleve "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/eleve \
  DISPLAY=:7 LANG=C.UTF-8 sh -c "cd && exec $exec_line" >>"$log" 2>&1 &
app_pid=$!

# The window is up once the screen shows the mask panel's default blue.
shot="$fresh/tavrel-fresh.png"
seen=""
for _ in $(seq 60); do
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || break
  convert "xwd:$root/tmp/fb/Xvfb_screen0" "png:$shot" 2>/dev/null || continue
  if convert "$shot" -format %c histogram:info:- 2>/dev/null | grep -q -i '#0000FF'; then
    seen=yes
    break
  fi
done
if kill -0 "$app_pid" 2>/dev/null; then running=yes; else running=no; fi
echo "Program still running: $running; window seen on screen: ${seen:-no}; screenshot: $shot"
[ "$running" = yes ] && [ -n "$seen" ] || { echo "FAILED; see $log" >&2; exit 1; }
echo "OK"
