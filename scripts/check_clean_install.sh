#!/usr/bin/env bash
# Installs a built Debian package with apt into a fresh minimal Debian root (debootstrap, no
# build packages in it) and runs the installed program there: --version, a short headless
# autoplay with a dump, and the desktop entry's command headless. Not part of CI: it needs root
# and fetches a base system (about 40 s and 150 MB from the mirror).
#   sudo scripts/check_clean_install.sh build-package/package/brickshot_<version>_<arch>.deb [MIRROR]
# MIRROR defaults to the machine's own Debian mirror (the first URI of its debian.sources, else of
# its sources.list); the suite is the machine's own too.
set -euo pipefail

deb="$(realpath "${1:?usage: check_clean_install.sh DEB [MIRROR]}")"
machine_mirror() {
  { grep -hs '^URIs:' /etc/apt/sources.list.d/debian.sources | awk '{print $2}'
    grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}'; } | grep -v -- '-security' | head -n 1
}
mirror="${2:-$(machine_mirror)}"
[ -n "$mirror" ] || { echo "check_clean_install: no Debian mirror in the machine's apt sources; name one" >&2; exit 1; }
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
step() { echo "check_clean_install: $*"; }
[ "$(id -u)" -eq 0 ] || { echo "check_clean_install: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap

work="$(mktemp -d)"
target="$work/root"
cleanup() {
  for m in dev/pts dev proc; do mountpoint -q "$target/$m" && umount "$target/$m"; done
  rm -rf "$work"
}
trap cleanup EXIT

step "debootstrap $suite from $mirror"
debootstrap --variant=minbase "$suite" "$target" "$mirror" > "$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; exit 1; }
# The same updates as the machine that built the package, whose libraries set the versions.
cat > "$target/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb ${mirror%/debian}/debian-security $suite-security main
EOF
cp /etc/resolv.conf "$target/etc/resolv.conf"
cp "$deb" "$target/tmp/"
mount -t proc proc "$target/proc"
mount --bind /dev "$target/dev"
mount --bind /dev/pts "$target/dev/pts"

inside() { chroot "$target" /usr/bin/env -i PATH=/usr/games:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
             DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 /bin/bash -euo pipefail -c "$1"; }
step "apt-get install ./$(basename "$deb")"
inside "apt-get update -q > /dev/null && apt-get install -y -q ./tmp/$(basename "$deb") | grep -E 'newly installed|Setting up brickshot'"
inside '! dpkg -l | grep -E "^ii +[^ ]+-dev[: ]"' || { echo "check_clean_install: the root holds build packages" >&2; exit 1; }

step "brickshot --version: $(inside 'brickshot --version')"
step "headless autoplay, 600 frames, with a dump"
inside 'cd /root && brickshot --headless --autoplay --frames 600 --data-dir /root/data --dump /root/dump.json > /root/run.log 2>&1 ||
        { cat /root/run.log; exit 1; }
        grep -q "\"frameCount\": 600" /root/dump.json && grep -Eq "\"shotsFired\": [1-9]" /root/dump.json'
exec_line="$(inside "sed -n 's/^Exec=//p' /usr/share/applications/*.desktop | sed 's/ %[a-zA-Z]//g'")"
step "the desktop entry's command, headless: $exec_line"
inside "cd /root && $exec_line --headless --frames 300 --data-dir /root/data2 --dump /root/dump2.json > /root/run2.log 2>&1 ||
        { cat /root/run2.log; exit 1; }
        grep -q '\"frameCount\": 300' /root/dump2.json"
step "passed: $(basename "$deb") installs with apt in a clean $suite root and runs"
