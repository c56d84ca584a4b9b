#!/bin/sh
# talmo --info and --dump leave the loaded space standing at exit on purpose: it must stay
# reachable, so that LeakSanitizer, preloaded into the program, reports nothing of ours.
#   report_leak_test.sh TALMO COMPILER SUPPRESSIONS MODEL...
set -eu
talmo=$1
compiler=$2
suppressions=$3
shift 3
lsan=$("$compiler" -print-file-name=liblsan.so)
if [ ! -e "$lsan" ]; then
    echo "no LeakSanitizer runtime beside $compiler"
    exit 77
fi
for model in "$@"; do
    for mode in --info --dump; do
        LD_PRELOAD=$lsan LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:exitcode=23" \
            "$talmo" "$mode" "$model" >/dev/null
    done
done
