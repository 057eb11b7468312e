#!/usr/bin/env bash
# The unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), then every libFuzzer
# target for a bounded time (build-fuzz, clang); any sanitizer report, crash or failed property fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# GCC leaves float-cast-overflow out of "undefined"; it is what catches a non-finite pixel being truncated
san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
export UBSAN_OPTIONS=print_stacktrace=1

bash "$top/scripts/configure.sh" build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDALSCOPE_E2E=OFF \
    -DTIDALSCOPE_BENCH=OFF -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san"
cmake --build "$top/build-asan" -j"$(nproc)"
# the package and lint checks run in the main build; here only code runs under the sanitizers
(cd "$top/build-asan" && ctest --output-on-failure --timeout 600 -j2 -LE "package|lint|script|web")

bash "$top/scripts/configure.sh" build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTIDALSCOPE_TESTS=OFF -DTIDALSCOPE_E2E=OFF -DTIDALSCOPE_BENCH=OFF -DTIDALSCOPE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="${san/address/fuzzer-no-link,address}"
cmake --build "$top/build-fuzz" -j"$(nproc)" --target fuzz_gline fuzz_gcircle fuzz_drwcont fuzz_cellstep
cd "$top/build-fuzz"
ctest --output-on-failure --timeout 300 -j2
# libFuzzer's closing line of each target: how many inputs it ran
awk '/^[0-9]+\/[0-9]+ Test: /{t=$3} /^Done [0-9]+ runs/{print t ": " $0}' Testing/Temporary/LastTest.log
