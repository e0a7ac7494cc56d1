#!/usr/bin/env bash
# The installed viewer started as the desktop starts it for a double-clicked map: the Exec line
# of its map entry with the map's path for %f, from another folder, with empty settings. It
# must find its install folder (recording it for the launcher) and find the map: a map it could
# not find would bring up a message box ("Astrava-Meldung" or "Astrava: Ladefehler"). A missing
# map must bring one up.
set -uo pipefail
build=$1
if [[ -z "${DISPLAY:-}" ]]; then echo "needs an X server"; exit 1; fi
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
prefix="$work/pre fix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; exit 1; }
mkdir -p "$work/elsewhere" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$prefix/share/astrava/Maps/Beispiel.sxmap" "$work/elsewhere/Meine Karte.sxmap"

# The Exec line, its quoted program taken apart as the desktop does (no blanks in the rest).
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/astrava-open.desktop")
program=$(sed -E 's/^"([^"]*)".*/\1/' <<<"$exec_line")
rest=$(sed -E 's/^"[^"]*" ?//' <<<"$exec_line")
[[ "$rest" == "-m %f" ]] || { echo "unexpected Exec line: $exec_line"; exit 1; }

start_viewer() { # map path
  (cd "$work/elsewhere" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" exec "$program" -m "$1") \
    > "$work/viewer.log" 2>&1 &
  pids+=($!)
}
message_box_shown() {
  for _ in $(seq 1 40); do
    xdotool search --name '^Astrava(-Meldung|: Ladefehler)$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

failures=0
start_viewer "$work/elsewhere/Meine Karte.sxmap"
sleep 3
if ! kill -0 "${pids[-1]}" 2>/dev/null; then echo "FAILED: the viewer ended"; cat "$work/viewer.log"; failures=$((failures + 1)); fi
if message_box_shown; then echo "FAILED: the viewer reported a problem"; failures=$((failures + 1)); else echo "ok: map opened without a message"; fi
if grep -qxF "path=$prefix/share/astrava" "$work/config/Velmar/Astrava.conf"; then
  echo "ok: install folder recorded"
else
  echo "FAILED: install folder not recorded"; cat "$work/config/Velmar/Astrava.conf"; failures=$((failures + 1))
fi
kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null

start_viewer "$work/elsewhere/Keine Karte.sxmap"
if message_box_shown; then echo "ok: a missing map is reported"; else echo "FAILED: no message for a missing map"; failures=$((failures + 1)); fi
kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null

echo "$failures failure(s)"
exit $((failures > 0))
