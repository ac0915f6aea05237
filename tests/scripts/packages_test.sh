#!/usr/bin/env bash
# What the scripts ask a player who is not root to install: scripts/play only what
# building and playing need, scripts/test that and the tests' own packages. Each script
# runs from a copy of the scripts folder, against a package list where only the named
# packages are missing, and stops at the first cmake call.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/project" "$work/bin"
cp -r "$source_root/scripts" "$work/project/"
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo 1000
FAKE
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
shift 2
for package in "$@"; do
    case " $MISSING " in
    *" $package "*) ;;
    *) echo "$package install ok installed" ;;
    esac
done
FAKE
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
exit 42
FAKE
chmod +x "$work/bin/"*

source "$source_root/scripts/lib/packages.sh"
test_packages="${DUDI_TEST_PACKAGES[*]}"

# expect <script> <missing packages> <exit code> <packages the script must name>
expect() {
    local script=$1 missing=$2 code=$3 named=$4 status package
    MISSING=$missing PATH="$work/bin:$PATH" "$work/project/scripts/$script" \
        >"$work/out" 2>&1 </dev/null
    status=$?
    if [ "$status" -ne "$code" ]; then
        echo "FAIL: scripts/$script with [$missing] missing ended with $status, not $code:"
        cat "$work/out"
        failures=$((failures + 1))
    fi
    for package in $named; do
        if ! grep -q -- " $package\b" "$work/out"; then
            echo "FAIL: scripts/$script with [$missing] missing does not name $package:"
            cat "$work/out"
            failures=$((failures + 1))
        fi
    done
}

# Without the tests' packages the game still builds (the fake cmake's 42) ...
expect play "$test_packages libbenchmark-dev" 42 ""
# ... while the tests stop and name each of them.
expect test "$test_packages" 1 "$test_packages"
# Without what the game needs, both stop.
expect play "libsdl2-dev openbox" 1 "libsdl2-dev"
expect test "libsdl2-dev openbox" 1 "libsdl2-dev openbox"
# The benchmarks add Google Benchmark.
expect bench "libbenchmark-dev" 1 "libbenchmark-dev"
# Everything there: each goes on to build.
expect play "" 42 ""
expect test "" 42 ""

[ "$failures" -eq 0 ] && echo "all package checks passed"
exit $((failures > 0))
