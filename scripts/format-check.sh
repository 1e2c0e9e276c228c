#!/usr/bin/env bash
# Fails when any tracked C++ file differs from the house style in .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 32 -P "$(nproc)" clang-format --dry-run -Werror
