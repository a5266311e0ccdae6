# Sourced by run.sh and test.sh: configure_build DIR CMAKE-ARGS... lays out DIR for Ninja and the
# compiler scripts/toolchain.sh chooses; configure_build_with GENERATOR DIR CMAKE-ARGS... for
# another generator.
source "$(dirname "${BASH_SOURCE[0]}")/toolchain.sh"

configure_build_with() {
  local generator="$1" dir="$2" cxx
  shift 2
  cxx="$(toolchain_cxx)"
  # CMake cannot switch the generator of a configured folder: one laid out by another is redone.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$dir/CMakeCache.txt"; then
    echo "configure: $dir was configured for another generator; configuring it anew"
    rm -rf "$dir"
  fi
  cmake -S "$root" -B "$dir" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" "$@"
}

configure_build() {
  configure_build_with Ninja "$@"
}
