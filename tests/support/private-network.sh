#!/bin/sh
# Runs a test program in a network namespace of its own, with nothing but a
# loopback interface, when the system lets this user make one: the program
# can then bind the engine's fixed ports without meeting another test run on
# the same machine. The program keeps this user's ids. Where no namespace
# can be made, the program runs as it is.
if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 && unshare -rn true >/dev/null 2>&1; then
  exec unshare -rn sh -c 'u=$1; g=$2; shift 2; ip link set lo up && exec unshare --map-user="$u" --map-group="$g" -- "$@"' \
    sh "$(id -u)" "$(id -g)" "$@"
fi
exec "$@"
