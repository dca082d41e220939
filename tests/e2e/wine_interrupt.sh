#!/bin/sh
# Ctrl+C during text2macro -o under Wine, which hands a SIGINT to the
# program's console handler: the handler takes the file from the writing
# thread, removes the temporary file, and ends the program as the console
# would (STATUS_CONTROL_C_EXIT, whose low byte is 58). The file stays as it
# was and nothing else is left.
# Arguments: WORK_DIR EMULATOR... PROGRAM
set -u
work_dir=$1
shift
rm -rf "$work_dir"
mkdir -p "$work_dir"
cd "$work_dir" || exit 1
printf 'the file as it was\n' > out.macro

# Endless text, so that the run is still writing when the signal comes.
yes | "$@" -o out.macro &
program=$!

# Wait until the temporary file is there and growing, not for a fixed time.
waited=0
until ls -A | grep -q '^\.text2macro-' && [ "$(wc -c < "$(ls -A | grep '^\.text2macro-' | head -n 1)")" -gt 0 ]; do
  waited=$((waited + 1))
  if [ "$waited" -gt 6000 ] || ! kill -0 "$program" 2>/dev/null; then
    echo "no temporary file appeared"
    kill -KILL "$program" 2>/dev/null
    exit 1
  fi
  sleep 0.01
done
kill -INT "$program"
wait "$program"
status=$?

failed=0
if [ "$status" -ne 58 ]; then
  echo "status $status, not 58 (STATUS_CONTROL_C_EXIT)"
  failed=1
fi
if [ "$(cat out.macro)" != "the file as it was" ]; then
  echo "out.macro changed"
  failed=1
fi
if [ "$(ls -A)" != "out.macro" ]; then
  echo "left behind: $(ls -A)"
  failed=1
fi
exit $failed
