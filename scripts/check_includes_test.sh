#!/usr/bin/env bash
# Test of check_includes.py on a small tree of its own: the tree as written passes; an include
# planted against the floors, a state header that includes a stage, and a folder missing from the
# floors each make it fail with a line that names the file and the include.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/check_includes.py"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/docs" "$root/src/frame" "$root/src/waves" "$root/src/state" "$root/src/platform"
cat > "$root/docs/architecture.md" <<'DOC'
<!-- floors -->
```
frame/      the driver
waves/      the sea
state/      shared blocks
platform/   record I/O
```
<!-- /floors -->
DOC
printf '#pragma once\n' > "$root/src/platform/table.hpp"
printf '#pragma once\n#include "platform/table.hpp"\n' > "$root/src/state/run_control.hpp"
printf '#pragma once\n#include "state/run_control.hpp"\n' > "$root/src/waves/stokes5.hpp"
printf '#include "waves/stokes5.hpp"\n#include "state/run_control.hpp"\n#include <vector>\n' > "$root/src/frame/app_main.cpp"
printf '#pragma once\n' > "$root/src/frame/app_main.hpp"

fail() { echo "check_includes_test: $*"; exit 1; }
expect_fault() {   # expect_fault <line the check must print>
    local out
    if out=$(python3 "$script" --root "$root"); then fail "a fault went through: $1"; fi
    grep -qxF "$1" <<<"$out" || fail "expected \"$1\", got: $out"
}

python3 "$script" --root "$root" >/dev/null || fail "the downward tree was refused"

# A stage that includes a stage above it.
printf '#include "frame/app_main.hpp"\n' >> "$root/src/waves/stokes5.hpp"
expect_fault 'src/waves/stokes5.hpp:3: includes "frame/app_main.hpp": waves/ may not include frame/'
sed -i '$d' "$root/src/waves/stokes5.hpp"
python3 "$script" --root "$root" >/dev/null || fail "the tree was refused once the include was gone"

# The state floor includes only the platform.
printf '#include "waves/stokes5.hpp"\n' >> "$root/src/state/run_control.hpp"
expect_fault 'src/state/run_control.hpp:3: includes "waves/stokes5.hpp": state/ may not include waves/'
sed -i '$d' "$root/src/state/run_control.hpp"

# The platform includes only itself.
printf '#include "state/run_control.hpp"\n' >> "$root/src/platform/table.hpp"
expect_fault 'src/platform/table.hpp:2: includes "state/run_control.hpp": platform/ may not include state/'
sed -i '$d' "$root/src/platform/table.hpp"

# A folder the floors do not name.
mkdir -p "$root/src/extra"
printf '#pragma once\n' > "$root/src/extra/x.hpp"
expect_fault 'src/extra/: folder not in the floors of docs/architecture.md'
rm -r "$root/src/extra"

python3 "$script" --root "$root" >/dev/null || fail "the restored tree was refused"
echo "check_includes_test: passed"
