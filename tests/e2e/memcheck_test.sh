#!/bin/bash
# The real game under valgrind's memcheck for a while of random keys on the X display,
# then closed with left Alt+F4. Fails on any invalid memory access or definite leak
# outside the system's libraries (see memcheck.supp), and when the game does not end
# with exit code 0. The GL driver is Mesa's softpipe, whose code valgrind can follow.
# Usage: memcheck_test.sh GAME STAGE_DIR SECONDS   (in a fresh temporary folder)
set -u
game=$1
stage=$2
seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
cp "$stage"/font.png "$stage"/tlo.png "$stage"/lvl*.txt .

GALLIUM_DRIVER=softpipe LIBGL_ALWAYS_SOFTWARE=1 \
  valgrind --error-exitcode=99 --keep-debuginfo=yes --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --suppressions="$here/memcheck.supp" \
    --log-file=memcheck.log "$game" &
pid=$!

window=""
for _ in $(seq 240); do
  window=$(xdotool search --onlyvisible --name '^Krummbolt v1,41$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  echo "the game's window did not appear" >&2
  kill "$pid"
  exit 1
fi
xdotool mousemove --window "$window" 320 240  # keys typed through XTEST go under the pointer

keys=(Up Down Left Right space x Return)
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  xdotool key "${keys[RANDOM % ${#keys[@]}]}"
  sleep 0.15
done
# The engine reads held keys once per frame, and frames are slow under valgrind.
xdotool keydown alt keydown F4
sleep 3
xdotool keyup F4 keyup alt

for _ in $(seq 120); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not end after left Alt+F4" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
rc=$?
grep -E 'ERROR SUMMARY|definitely lost' memcheck.log >&2
if [ "$rc" -ne 0 ]; then
  echo "exit code $rc; valgrind's report:" >&2
  cat memcheck.log >&2
  exit 1
fi
