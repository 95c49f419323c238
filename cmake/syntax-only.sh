#!/bin/sh
# Compiler launcher of the shape checks, which compile with -fsyntax-only:
# the compiler writes no object then, so the build tool would take the step
# for undone and run it again at every build. After a clean parse the
# object named after -o is touched (empty).
"$@" || exit $?
out=
while [ $# -gt 0 ]; do
  if [ "$1" = "-o" ] && [ $# -gt 1 ]; then
    out=$2
  fi
  shift
done
[ -n "$out" ] && : > "$out"
exit 0
