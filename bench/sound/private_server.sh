# Sourced by the sound tools: starts a private sound server (PulseAudio with a null sink) in a runtime
# folder of its own under $1, exports the environment that leads a program to it, and sets
# server_pid. Returns non-zero, having said why, when the server does not answer.
start_private_server() {
  local work=$1 tool
  for tool in pulseaudio pactl; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian packages pulseaudio, pulseaudio-utils)" >&2; return 2; }
  done
  mkdir -p "$work"/{run,home,config}
  chmod 700 "$work/run"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
  export PULSE_SERVER=unix:$work/run/native QT_QPA_PLATFORM=offscreen
  setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit --log-target=stderr \
    -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
    2>"$work/pulseaudio.log" &
  server_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  { echo "the private sound server did not answer:"; cat "$work/pulseaudio.log"; } >&2
  return 2
}
