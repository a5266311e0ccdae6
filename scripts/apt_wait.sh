# Sourced by the scripts that install Debian packages: apt-get that waits for another apt or
# dpkg run (an unattended upgrade, a second script) to let go of its lock instead of failing.
#   apt_wait update
#   apt_wait install -y --no-install-recommends PACKAGE...
# The first arguments up to "--" may name a command to run it through (sudo): apt_wait sudo -- update

# Seconds to wait for a lock before giving up.
apt_lock_seconds="${BRICKSHOT_APT_LOCK_SECONDS:-600}"

apt_wait() {
  local runner=()
  if [ "$#" -gt 1 ] && [[ " $* " == *" -- "* ]]; then
    while [ "$1" != "--" ]; do runner+=("$1"); shift; done
    shift
  fi
  # apt's own lock timeout covers dpkg's locks (install); the package lists' lock of
  # "apt-get update" it does not, so that one is waited for here.
  local waited=0 log status
  log="$(mktemp)"
  while :; do
    set +e
    "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$apt_lock_seconds" "$@" 2>"$log"
    status=$?
    set -e
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$log" || [ "$waited" -ge "$apt_lock_seconds" ]; then
      cat "$log" >&2
      rm -f "$log"
      return "$status"
    fi
    if [ "$waited" -eq 0 ]; then echo "apt: another apt or dpkg holds its lock; waiting (up to ${apt_lock_seconds} s)" >&2; fi
    sleep 5
    waited=$((waited + 5))
  done
}
