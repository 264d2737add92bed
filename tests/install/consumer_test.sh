#!/bin/sh
# Installs the engine into a temporary prefix and builds a small program against
# it twice: once through find_package(Veltrix), once through pkg-config; then builds
# every example with nothing but the installed engine, as a programmer copying one would.
# Usage: consumer_test.sh BUILD_DIR SOURCE_DIR EXAMPLES_DIR [CXXFLAGS]   (in a fresh temporary folder)
set -eu
build_dir=$1
source_dir=$2
examples_dir=$3
flags=${4:-}
prefix=$PWD/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

echo "== find_package(Veltrix)"
cmake -S "$source_dir" -B with-cmake -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build with-cmake >/dev/null
(mkdir -p run-cmake && cd run-cmake && ../with-cmake/consumer)

echo "== pkg-config veltrix"
libdir=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --variable=libdir veltrix)
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 $flags "$source_dir/main.cpp" -o with-pkg-config \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs veltrix) -Wl,-rpath,"$libdir"
(mkdir -p run-pkg-config && cd run-pkg-config && ../with-pkg-config)

echo "== the examples, against the installed engine alone"
for example in "$examples_dir"/*.cpp; do
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++17 $flags "$example" -o "example-$(basename "$example" .cpp)" \
      $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs veltrix) -Wl,-rpath,"$libdir"
done
