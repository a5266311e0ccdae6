# Sourced by run.sh and test.sh: configure_build DIR CMAKE-ARGS... lays out DIR for Ninja and
# the project's default compiler.
#
# clang builds this code base in under half the time GCC takes (same warnings, same tests); set
# CXX to build with another compiler, e.g. CXX=g++ ./scripts/test.sh.
configure_build() {
  local dir="$1" cxx="${CXX:-clang++-16}"
  shift
  # CMake cannot switch the generator of a configured folder: one laid out by another is redone.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    echo "configure: $dir was configured for another generator; configuring it anew"
    rm -rf "$dir"
  fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" "$@"
}
