# Sourced by the scripts: the one place that chooses the compiler they build with.
#
# The newest clang the machine has that builds this code (clang++-N with N at least
# toolchain_min_clang), falling back to g++ when there is none; CXX overrides the choice
# (CXX=g++ ./scripts/test.sh). clang builds this code in under half the time GCC takes, with the
# same warnings and tests; the libFuzzer build needs clang and the sanitizer runtime of the same
# version.

# clang 14 has no std::source_location over GCC 12's standard library.
toolchain_min_clang=15
# What install-deps.sh installs on a machine without such a clang: the version the project is
# built and tested with.
toolchain_install_clang=16

# The newest usable clang++-N on PATH, or nothing.
toolchain_clang() {
  local best="" best_version=-1 candidate version
  for candidate in $(compgen -c clang++- | sort -u); do
    version="${candidate#clang++-}"
    [[ "$version" =~ ^[0-9]+$ ]] || continue
    [ "$version" -ge "$toolchain_min_clang" ] || continue
    if [ "$version" -gt "$best_version" ]; then best="$candidate"; best_version="$version"; fi
  done
  echo "$best"
}

# The C++ compiler of a build: CXX, else the newest clang, else g++.
toolchain_cxx() {
  if [ -n "${CXX:-}" ]; then echo "$CXX"; return; fi
  local clang
  clang="$(toolchain_clang)"
  echo "${clang:-g++}"
}

# The Debian packages of that clang and its sanitizer runtime (for a machine without one, those
# of toolchain_install_clang).
toolchain_packages() {
  local clang version
  clang="$(toolchain_clang)"
  version="${clang#clang++-}"
  [ -n "$clang" ] || version="$toolchain_install_clang"
  echo "clang-$version libclang-rt-$version-dev"
}
