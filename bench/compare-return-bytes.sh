#!/bin/sh
# Shows that two builds write the same returns, byte for byte: runs the ReturnBytes program of
# each build directory (configured with -DNR4_BENCH=ON) on the same generated data sets and
# compares the digests they print. Exit status 0 when every line agrees.
#
#   bench/compare-return-bytes.sh /path/to/build-before /path/to/build-after
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_BEFORE BUILD_AFTER" >&2
  exit 2
fi
before=$(mktemp)
after=$(mktemp)
trap 'rm -f "$before" "$after"' EXIT
"$1/bench/bench_ReturnBytes" >"$before"
"$2/bench/bench_ReturnBytes" >"$after"
if cmp -s "$before" "$after"; then
  echo "the same bytes for all $(wc -l <"$before") data sets," \
    "$(grep -c 'xml=' "$before") of them written to the end"
else
  diff "$before" "$after"
  exit 1
fi
