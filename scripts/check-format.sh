#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted with the repository's .clang-format, or when
# an include line names one of our headers without its folder ("Vdlnk.h" instead of
# "platform/vdlnk/Vdlnk.h") outside the tests, whose helpers sit beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
bare=$(git ls-files 'app/*' 'meter/*' 'controls/*' 'platform/*' | grep -E '\.(cpp|h)$' \
  | xargs grep -nE '^#include "[^/"]+\.h"' || true)
if [ -n "$bare" ]; then
  echo "Include lines without the header's folder:" >&2
  echo "$bare" >&2
  exit 1
fi
