#!/bin/sh
# Runs one sanitizer-built test program. SDL and Mesa dlopen libdbus and the Mesa driver
# and unload them at exit, after which LeakSanitizer can neither name their frames nor
# see what their globals still hold; preloading keeps them mapped, so their reports turn
# into reachable memory or a stack that lsan.supp can name.
here="$(cd "$(dirname "$0")" && pwd)"
preload=""
for lib in /usr/lib/x86_64-linux-gnu/libdbus-1.so.3 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  [ -e "$lib" ] && preload="$preload${preload:+:}$lib"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$@"
