#!/usr/bin/env bash
# public-surface.sh LIBRARY ALLOWED PROGRAM...: fails when the shared library exports a name
# that no line of ALLOWED begins, or when a program holds its own copy of code the library
# holds (a global function or object of the component outside the program's own namespace).
set -euo pipefail
library=$1 allowed=$2
shift 2
prefixes=$(grep -v '^#' "$allowed" | grep -v '^$')
status=0
exported=$(nm -D --defined-only -C "$library" | cut -d' ' -f3- |
    sed -E 's/^(typeinfo name for |typeinfo for |vtable for |non-virtual thunk to |virtual thunk to )//')
[ -n "$exported" ] || { echo "$library exports nothing"; exit 1; }
while IFS= read -r name; do
    ok=0
    while IFS= read -r prefix; do
        if [[ "$name::" == "$prefix"* ]]; then ok=1; break; fi
    done <<< "$prefixes"
    if [ $ok = 0 ]; then echo "exported but not public: $name"; status=1; fi
done <<< "$exported"
for program in "$@"; do
    copies=$(nm -C --defined-only "$program" | awk '$2 ~ /^[TDBR]$/' | cut -d' ' -f3- |
        grep -E '^tessarin::' | grep -vE '^tessarin::(demo|admin)::' || true)
    if [ -n "$copies" ]; then
        echo "$program holds its own copy of library code:"
        echo "$copies" | head -20
        status=1
    fi
done
exit $status
