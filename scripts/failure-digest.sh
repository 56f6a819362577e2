#!/usr/bin/env bash
# Prints what the tests of the last ctest run in the build folder $1 reported as failed: each
# failed test's name with its failure messages, short, so that they close the output where a
# log shown only by its end still shows them.
set -uo pipefail
log="${1:?build folder}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0

awk '
    / Testing: / { name = $3; n = 0; delete lines; next }
    /^<end of output>$/ { inOutput = 0; next }
    /^Output:$/ { inOutput = 1; rule = 1; next }
    inOutput && rule && /^-+$/ { rule = 0; next }
    inOutput { rule = 0; lines[n++] = $0; next }
    /^Test Failed\.|^Test time .*Timeout|^Test Not Run|^\*\*\*Timeout|^Test Timeout/ {
        printf "--- %s\n", name
        shown = 0
        for (i = 0; i < n && shown < 24; ++i)
        {
            if (lines[i] ~ /: Failure$/ || lines[i] ~ /^\[  FAILED  \]/ || lines[i] ~ /(Sanitizer|runtime error|Assertion|Segmentation|Aborted|terminate called)/)
            {
                last = (lines[i] ~ /: Failure$/) ? i + 6 : i
                for (j = i; j <= last && j < n && shown < 24; ++j) { print "    " lines[j]; ++shown }
                i = last
            }
        }
        if (shown == 0)
            for (i = (n > 12 ? n - 12 : 0); i < n; ++i) print "    " lines[i]
    }
' "$log"
