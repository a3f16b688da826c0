#!/usr/bin/env bash
# Checks that every tracked C++ file of src/, tests/, bench/ and tools/ follows .clang-format, and
# names the files that do not (`clang-format -i FILE` mends one). Fails when any differs.
set -euo pipefail
cd "$(dirname "$0")/.."

differing=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                         'tools/*.cpp' 'tools/*.h')

if [ ${#differing[@]} -gt 0 ]; then
  echo "These files do not follow .clang-format (clang-format -i FILE formats them):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "Format: every file follows .clang-format"
