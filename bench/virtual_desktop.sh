# Sourced by the window benchmarks: a scratch folder, and Xvfb with trayer
# on a free display, all removed on exit. Sets scratch, pids and DISPLAY.
# Usage: start_virtual_desktop NAME
start_virtual_desktop() {
  scratch="$(mktemp -d "/tmp/zarbel-$1-bench-XXXXXX")"
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$scratch"' EXIT
  local display
  for display in $(seq 150 199); do [[ -e /tmp/.X11-unix/X$display ]] || break; done
  Xvfb ":$display" -nolisten tcp -noreset -screen 0 1024x768x24 -dpi 96 >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  trayer --edge top --align right --widthtype request --height 32 --transparent false >/dev/null 2>&1 &
  pids+=($!)
  # The tray's selection is taken once trayer is up.
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -qi trayer && break
    sleep 0.05
  done
}
