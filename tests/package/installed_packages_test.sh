#!/bin/sh
# SPDX-License-Identifier: Zlib
# Checks the Debian packages once they are installed (run's test command builds and
# installs them first, and removes them after): lintian's verdict, the desktop entry
# and the AppStream data, the game started from its desktop entry, and a program
# built on the installed engine with CMake and with pkg-config.
# Usage: installed_packages_test.sh REPOSITORY   (on an X display)
set -eu
root=$1
in_temp_dir=$root/tests/support/run_in_temp_dir

echo "== lintian"
lintian --fail-on error "$root"/build/package/*.deb

echo "== desktop-file-validate, appstreamcli validate"
desktop-file-validate "$(dpkg -L krummbolt | grep '\.desktop$')"
appstreamcli validate --no-net "$(dpkg -L krummbolt | grep '\.metainfo\.xml$')"

echo "== the game from its desktop entry"
KRUMMBOLT_INSTALLED_PREFIX=/usr "$in_temp_dir" "$root/build/test/tests/installed_game_test"

echo "== a program built on the installed engine"
"$in_temp_dir" "$root/tests/install/consumer_test.sh" "" "$root/tests/install/consumer"
