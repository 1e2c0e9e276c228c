#!/usr/bin/env bash
# Fails when the plug-in, the host or their platform layers pass an id as a
# bare number where a named one belongs: the parameter an organ sets, the
# editor display it updates by tag, the menu a frame is given. Each family
# of ids is named in the header that holds it (q9param, DisplayTag,
# EditorTag, HostResource...), so that a renumbering is one edit and a
# reader sees what is meant.
set -euo pipefail
cd "$(dirname "$0")/.."

calls='editorSetParameter|setParameter|setParameterAutomated|beginEdit|endEdit|getParameter|setValue|SetMenuId'
if git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench|fuzz|tools)/' |
  xargs grep -nE "(^|[^A-Za-z0-9_])($calls)\([[:space:]]*[0-9]+[[:space:]]*[,)]"; then
  echo "an id written as a number: name it from the header of its family (scripts/check-ids.sh)"
  exit 1
fi
