#!/usr/bin/env bash
# Installs what Vandrel needs, builds the program, its command-line tool and
# its help only (not the tests), stages them and starts the editor from the
# staged folder (the editor finds its own files through its current folder;
# stage/vandrel-profile finds them beside itself).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
tools/build.sh --program
cd stage
exec ./vandrel
