#!/bin/sh
# SPDX-License-Identifier: Zlib
# Builds a small program against the installed engine twice: once through
# find_package(Veltrix), once through pkg-config; with EXAMPLES_DIR, then every example
# with nothing but the installed engine, as a programmer copying one would. With a
# build folder the engine is first installed from it into a temporary prefix; with ""
# the engine installed on the system (the libveltrix-dev package) is used.
# Usage: consumer_test.sh BUILD_DIR SOURCE_DIR [CXXFLAGS [EXAMPLES_DIR]]   (in a fresh temporary folder)
set -eu
build_dir=$1
source_dir=$2
flags=${3:-}
examples_dir=${4:-}
prefix=$PWD/prefix

if [ -n "$build_dir" ]; then
  cmake --install "$build_dir" --prefix "$prefix" >/dev/null
  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
fi

echo "== find_package(Veltrix)"
cmake -S "$source_dir" -B with-cmake -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build with-cmake >/dev/null
(mkdir -p run-cmake && cd run-cmake && ../with-cmake/consumer)

echo "== pkg-config veltrix"
libdir=$(pkg-config --variable=libdir veltrix)
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 $flags "$source_dir/main.cpp" -o with-pkg-config \
    $(pkg-config --cflags --libs veltrix) -Wl,-rpath,"$libdir"
(mkdir -p run-pkg-config && cd run-pkg-config && ../with-pkg-config)

[ -n "$examples_dir" ] || exit 0
echo "== the examples, against the installed engine alone"
for example in "$examples_dir"/*.cpp; do
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++17 $flags "$example" -o "example-$(basename "$example" .cpp)" \
      $(pkg-config --cflags --libs veltrix) -Wl,-rpath,"$libdir"
done
